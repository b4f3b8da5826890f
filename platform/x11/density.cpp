/*
 * Finds the screen's dots per inch from the sources X offers, trying the next one whenever a
 * source yields 0 for unknown. The user's Xft.dpi resource comes first, then the RandR monitor at
 * the given point, then the size of the whole X screen.
 */
#include "platform/x11/density.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace gw {

namespace {

// Below this a reported width is no real screen's (a 10 inch one is 220 mm wide).
constexpr int SmallestScreenMillimetres = 60;

int RandrDensity(Display* display, int screen, int x, int y) {
    int events = 0, errors = 0;
    if (!XRRQueryExtension(display, &events, &errors)) return 0;
    int major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5, so an older server is treated as having no answer.
    if (!XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5)) return 0;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (!monitors) return 0;
    // A point outside all monitors falls back to the first one listed; -1 marks an empty list.
    int chosen = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) {
            chosen = i;
            break;
        }
    }
    int density = chosen >= 0 ? DensityFromSize(monitors[chosen].width, monitors[chosen].mwidth) : 0;
    XRRFreeMonitors(monitors);
    return density;
}

}  // namespace

int DensityFromResources(const char* resources) {
    if (!resources || !*resources) return 0;
    // Xrm must be initialised before its other calls; the flag keeps that to one time even when
    // threads arrive together.
    static std::once_flag initialised;
    std::call_once(initialised, [] { XrmInitialize(); });
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value = {0, nullptr};
    int density = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        double dpi = std::strtod(value.addr, &end);
        // Text without a leading number, values of zero or below and absurdly large ones count as
        // unknown. The value's text belongs to the database, so it is parsed before the database
        // is destroyed.
        if (end != value.addr && dpi > 0 && dpi < 10000) density = static_cast<int>(std::lround(dpi));
    }
    XrmDestroyDatabase(database);
    return density;
}

// With 25.4 mm to the inch, 1920 pixels over 509 mm give 95.8, rounded to 96. The width check also
// keeps a reported 0 mm out of the division.
int DensityFromSize(int pixels, int millimetres) {
    if (pixels <= 0 || millimetres < SmallestScreenMillimetres) return 0;
    return static_cast<int>(std::lround(pixels * 25.4 / millimetres));
}

int ReadDisplayDensity(Display* display, int screen, int x, int y) {
    if (int density = DensityFromResources(XResourceManagerString(display))) return density;
    if (int density = RandrDensity(display, screen, x, y)) return density;
    // The last resort, because an X screen may span several monitors and its width then describes
    // none of them. This too can return 0, which callers must handle.
    return DensityFromSize(DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}

}  // namespace gw
