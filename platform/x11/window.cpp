#include <X11/Xatom.h>

#include <cstdio>

#include "platform/window.h"
#include "platform/x11/x11_window.h"

namespace gw {

int X11ScreenWidth = 0;
int X11ScreenHeight = 0;
std::atomic<bool> X11WindowGone{false};

namespace {

int OnXError(Display*, XErrorEvent* error) {
    // The window we draw in may be destroyed by its owner at any moment (XScreenSaver does so);
    // the requests already on their way then fail, and the main loop ends quietly.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) X11WindowGone = true;
    return 0;
}

}  // namespace

void InstallX11ErrorHandler() { XSetErrorHandler(OnXError); }

namespace {

// The pixmap a wallpaper setter names in a root property, or 0 when it names none that exists.
Pixmap RootPicture(Display* display, Window root, const char* property) {
    Atom atom = XInternAtom(display, property, True);
    if (atom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = 0;
    if (XGetWindowProperty(display, root, atom, 0, 1, False, XA_PIXMAP, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data) XFree(data);
    Window ignoredRoot;
    int x, y;
    unsigned width, height, border, depth;
    if (pixmap && !XGetGeometry(display, pixmap, &ignoredRoot, &x, &y, &width, &height, &border, &depth)) pixmap = 0;
    return pixmap;
}

}  // namespace

void GiveBackRoot(Display* display, Window root) {
    // Drawing on the root changed its pixels, not its background: clearing shows the background
    // pixel or picture again. Desktops that draw their wallpaper themselves leave it in one of
    // these properties, the root's own background perhaps unset.
    Pixmap picture = RootPicture(display, root, "_XROOTPMAP_ID");
    if (!picture) picture = RootPicture(display, root, "ESETROOT_PMAP_ID");
    if (picture) XSetWindowBackgroundPixmap(display, root, picture);
    XClearWindow(display, root);
    XSync(display, False);
}

bool PlatformClientSize(WindowHandle window, int* width, int* height) {
    if (!window) {
        *width = X11ScreenWidth;
        *height = X11ScreenHeight;
        return X11ScreenWidth > 0;
    }
    auto* x = static_cast<X11Window*>(window);
    *width = x->Width;
    *height = x->Height;
    return true;
}

void PlatformShowFailure(WindowHandle window, const char* text, const char*) {
    if (window) static_cast<X11Window*>(window)->Failed = true;
    std::fprintf(stderr, "gridwitch: %s\n", text);
}

void PlatformRequestClose(WindowHandle window) {
    if (window) static_cast<X11Window*>(window)->CloseRequested = true;
}

void PlatformUpdateWindow(WindowHandle window) {
    if (window) XFlush(static_cast<X11Window*>(window)->Events);
}

}  // namespace gw
