#include <X11/Xatom.h>
#include <unistd.h>

#include <cstdio>

#include "platform/window.h"
#include "settings/pixel_size.h"
#include "platform/x11/x11_window.h"

namespace gw {

int X11ScreenWidth = 0;
int X11ScreenHeight = 0;
std::atomic<bool> X11WindowGone{false};
std::atomic<bool> X11ConnectionLost{false};

namespace {

int OnXError(Display*, XErrorEvent* error) {
    // The window we draw in may be destroyed by its owner at any moment (XScreenSaver does so);
    // the requests already on their way then fail, and the main loop ends quietly.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) X11WindowGone = true;
    return 0;
}

int wakeDescriptor = -1;

// Called on whichever thread found a connection cut (the server gone, the client killed). Xlib
// would call exit() after it, on that thread, while the other threads still draw: the statics
// would be destroyed under them. The main loop is woken instead and stops the workers first.
int OnXIOError(Display*) {
    X11ConnectionLost = true;
#ifdef GRIDWITCH_HAVE_IO_ERROR_EXIT_HANDLER
    if (wakeDescriptor >= 0) {
        char byte = 1;
        ssize_t ignored = write(wakeDescriptor, &byte, 1);
        (void)ignored;
    }
    return 0;
#else
    // Without a way to keep Xlib from calling exit(), leave at once: _exit runs no destructors,
    // so nothing the workers use is freed under them.
    static const char line[] = "gridwitch: the connection to the X server was lost\n";
    ssize_t ignored = write(2, line, sizeof line - 1);
    (void)ignored;
    _exit(1);
#endif
}

#ifdef GRIDWITCH_HAVE_IO_ERROR_EXIT_HANDLER
// Returning keeps the process alive; every later request on the dead connection returns at once.
void OnXIOErrorExit(Display*, void*) {}
#endif

}  // namespace

void InstallX11ErrorHandler(int wakeFd) {
    wakeDescriptor = wakeFd;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}

void KeepX11ConnectionOnIOError(Display* display) {
#ifdef GRIDWITCH_HAVE_IO_ERROR_EXIT_HANDLER
    XSetIOErrorExitHandler(display, OnXIOErrorExit, nullptr);
#else
    (void)display;
#endif
}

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
