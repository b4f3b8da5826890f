// The saver's window as the portable shell sees it: an opaque handle and the few things asked of it.
#pragma once

namespace gw {

// A platform window (an HWND on Windows, an X11 window record elsewhere); nullptr means none.
using WindowHandle = void*;

// The window's client size in pixels; the whole screen's when window is nullptr.
// false (and 0 x 0) when the size cannot be had.
bool PlatformClientSize(WindowHandle window, int* width, int* height);

// The frame the city covers in the window: its client size divided by the pixel size that the
// host chose for it (each frame pixel shown as a block of that many screen pixels a side),
// rounded up. false (and 0 x 0) when the size cannot be had.
bool PlatformFrameSize(WindowHandle window, int* width, int* height);

// Tells the user, once, why the saver cannot run (a message box owned by the window, or stderr).
void PlatformShowFailure(WindowHandle window, const char* text, const char* caption);

// Asks for the window to be closed later, from its own message loop (never destroyed in place).
void PlatformRequestClose(WindowHandle window);

// Lets the window handle any pending repaint at once, before the buffers behind it go away.
void PlatformUpdateWindow(WindowHandle window);

}  // namespace gw
