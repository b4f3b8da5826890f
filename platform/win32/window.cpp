/*
 * Answers the portable shell's window requests with Win32 calls, casting the opaque handle back to
 * an HWND. Sizes come from the client area, and the frame size is derived from them with the pixel
 * size kept in Host.
 */
#include <windows.h>

#include "platform/window.h"
#include "platform/win32/host.h"
#include "settings/pixel_size.h"

namespace gw {

namespace {
HWND AsWindow(WindowHandle window) { return static_cast<HWND>(window); }
}  // namespace

bool PlatformClientSize(WindowHandle window, int* width, int* height) {
    *width = 0;
    *height = 0;
    RECT client;
    if (!GetClientRect(window ? AsWindow(window) : GetDesktopWindow(), &client)) return false;
    *width = client.right - client.left;
    *height = client.bottom - client.top;
    return true;
}

bool PlatformFrameSize(WindowHandle window, int* width, int* height) {
    bool known = PlatformClientSize(window, width, height);
    // EraseWindow sets Host.PixelSize just before it starts the saver, so a frame size asked for
    // earlier would use a stale value. Without a window the screen is measured in single pixels.
    const int size = window ? Host.PixelSize : 1;
    *width = FrameSide(*width, size);
    *height = FrameSide(*height, size);
    return known;
}

void PlatformShowFailure(WindowHandle window, const char* text, const char* caption) {
    MessageBoxA(AsWindow(window), text, caption, MB_OK);
}

void PlatformRequestClose(WindowHandle window) { PostMessageA(AsWindow(window), WM_CLOSE, 0, 0); }

// UpdateWindow calls the window procedure directly, so any painting is finished on return.
// ScreenSaverProc takes the palette and frame locks while it paints.
void PlatformUpdateWindow(WindowHandle window) {
    if (window) UpdateWindow(AsWindow(window));
}

}  // namespace gw
