// A true-colour X display has no palette to read or to animate: the saver's colours are its own
// colour table, shown by converting every presented pixel. What it reports as the display's
// palette is the set of colours the desktop is captured in. The palette object is the one all
// full-colour displays share (platform/fullcolour).
#include <cstring>
#include <new>

#include "platform/display.h"
#include "assets/desktop_capture.h"
#include "platform/x11/desktop_picture.h"

namespace gw {

int PlatformReadDisplayPalette(PaletteEntry* entries, int first, int count) {
    if (first < 0 || count <= 0 || first >= 256) return 0;
    PaletteEntry all[256];
    // Without the memory to sort the picture's colours, it is captured in the fixed ones.
    try {
        BuildCaptureColours(&DesktopPicture, all);
    } catch (const std::bad_alloc&) {
        BuildCaptureColours(nullptr, all);
    }
    int n = first + count > 256 ? 256 - first : count;
    std::memcpy(entries, all + first, sizeof(PaletteEntry) * n);
    return n;
}

}  // namespace gw
