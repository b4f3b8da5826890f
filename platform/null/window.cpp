/*
 * Answers size queries from the NullWindow behind the handle, or from fixed screen sizes for
 * nullptr, and records the other calls in that window. Those other calls do nothing for nullptr,
 * as there is no object to count in.
 */
#include "platform/null/null_shell.h"
#include "platform/window.h"
#include "settings/pixel_size.h"

namespace gw {

bool PlatformClientSize(WindowHandle window, int* width, int* height) {
    if (!window) {
        *width = NullScreenWidth;
        *height = NullScreenHeight;
        return true;
    }
    auto* null = static_cast<NullWindow*>(window);
    *width = null->Width;
    *height = null->Height;
    return true;
}

bool PlatformFrameSize(WindowHandle window, int* width, int* height) {
    PlatformClientSize(window, width, height);
    // The null screen has no PixelSize field, so it counts as 1.
    const int size = window ? static_cast<NullWindow*>(window)->PixelSize : 1;
    *width = FrameSide(*width, size);
    *height = FrameSide(*height, size);
    return true;
}

void PlatformShowFailure(WindowHandle window, const char* text, const char* caption) {
    if (!window) return;
    auto* null = static_cast<NullWindow*>(window);
    ++null->Failures;
    // Only the latest text and caption are kept, while Failures counts every call.
    null->FailureText = text;
    null->FailureCaption = caption;
}

void PlatformRequestClose(WindowHandle window) {
    if (window) ++static_cast<NullWindow*>(window)->CloseRequests;
}

void PlatformUpdateWindow(WindowHandle window) {
    if (window) ++static_cast<NullWindow*>(window)->Updates;
}

}  // namespace gw
