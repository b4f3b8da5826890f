#include <emscripten.h>

#include "platform/notice.h"
#include "platform/web/web_screen.h"
#include "platform/window.h"

namespace gw {

// The page has one window, the canvas; its size is the frame the page asked for.
bool PlatformClientSize(WindowHandle, int* width, int* height) {
    *width = WebScreen.Width;
    *height = WebScreen.Height;
    return WebScreen.Width > 0 && WebScreen.Height > 0;
}

void PlatformShowFailure(WindowHandle, const char* text, const char* caption) { PlatformShowNotice(caption, text); }

// A page is closed by its user; there is nothing to ask for.
void PlatformRequestClose(WindowHandle) {}
void PlatformUpdateWindow(WindowHandle) {}

// Shown in the page, not in a dialog box that would stop a wallpaper.
void PlatformShowNotice(const char* title, const char* text) {
    EM_ASM({ gridwitchNotice(UTF8ToString($0), UTF8ToString($1)); }, title, text);
}

}  // namespace gw
