#include "platform/null/null_shell.h"
#include "platform/present.h"

namespace gw {

// The null window has no pixels; it only counts what reached it.
bool PlatformPresentFrame(WindowHandle window, const FrameView&, const PresentArea&, const PresentColours&) {
    if (window) ++static_cast<NullWindow*>(window)->Presents;
    return true;
}

}  // namespace gw
