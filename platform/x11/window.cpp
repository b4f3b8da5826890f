#include <cstdio>

#include "platform/window.h"
#include "settings/pixel_size.h"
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

bool PlatformFrameSize(WindowHandle window, int* width, int* height) {
    bool known = PlatformClientSize(window, width, height);
    const int size = window ? static_cast<X11Window*>(window)->PixelSize : 1;
    *width = FrameSide(*width, size);
    *height = FrameSide(*height, size);
    return known;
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
