// The browser shows full colour: there is no hardware palette to animate, and the colours
// reported as the display's are those a desktop picture is captured in, as on a true-colour X
// display. Without a picture there is no display palette at all, as for gridwitch-sim. The
// palette object is the one all full-colour displays share (platform/fullcolour).
#include <cstring>

#include "assets/desktop_capture.h"
#include "platform/display.h"
#include "platform/web/web_screen.h"

namespace gw {

int PlatformReadDisplayPalette(PaletteEntry* entries, int first, int count) {
    if (!WebPictureInUse() || first < 0 || count <= 0 || first >= 256) return 0;
    PaletteEntry all[256];
    BuildCaptureColours(&WebScreen.Picture, all);
    int n = first + count > 256 ? 256 - first : count;
    std::memcpy(entries, all + first, sizeof(PaletteEntry) * n);
    return n;
}

}  // namespace gw
