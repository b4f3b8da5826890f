#include "platform/capture.h"

#include "assets/palette.h"
#include "platform/web/web_screen.h"

namespace gw {

// The page has no desktop of its own to read: the picture the user gave stands in for it, taken
// at device-pixel size, so each frame pixel gets the mean of its block.
void PlatformCaptureDesktop(WindowHandle, const FrameView& background) {
    if (!background.PixelOrigin || !WebPictureInUse()) return;
    ReduceDesktopPicture(WebScreen.Picture, WebScreen.PixelSize, Palettes.SystemPaletteCopy.Entries, background);
}

}  // namespace gw
