// gridwitch: the saver on X11, in a window of its own, full screen, on the root window or in a
// window that XScreenSaver gives it.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/tileset_file.h"
#include "platform/x11/density.h"

#include "platform/x11/desktop_picture.h"
#include "platform/x11/image_sources.h"
#include "platform/x11/options.h"
#include "platform/x11/settings_file.h"
#include "platform/x11/x11_window.h"
#include "shell/lifecycle.h"
#include "shell/locks.h"
#include "settings/pixel_size.h"
#include "settings/settings.h"
#include "shell/saver_settings.h"
#include "platform/x11/settings_file.h"

namespace gw {
namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    char byte = 1;
    ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
}

void CatchSignals() {
    if (pipe(signalPipe) == 0) {
        fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
        fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

struct ProgramState {
    X11Options Options;
    X11Window Window;
    Atom DeleteWindow;
    bool Started;
    bool RestartWanted;  // the window's size changed since the saver started
    int PointerX, PointerY;
    bool PointerKnown;
};
ProgramState Program;

// Every start-up of this run grows on the plain ground, as Hide Desktop has it.
void GrowOnPlainGround() {
    int slot = SettingSlot(OptionField::HideDesktop);
    SettingsOverrides.Given[slot] = true;
    SettingsOverrides.Values.HideDesktop = 1;
}

// Under XScreenSaver the screen is blanked by now; xscreensaver-getimage knows where the
// user's desktop grab or image folder is. What it would give when the preferences allow
// neither is its test card, which is no desktop to grow a city over.
void ReadDesktopThroughXScreenSaver(Display* display, int width, int height) {
    ImageSources sources = ReadImageSources();
    if ((!sources.Desktop && !sources.Images) ||
        !ReadDesktopWithGetImage(display, Program.Options.DisplayName.c_str(), Program.Window.Id, width, height,
                                 GetImageOptions(sources)))
        GrowOnPlainGround();
}

void ReadDesktop(Display* display, Window root, Visual* visual) {
    const X11Options& o = Program.Options;
    // Over a plain background no desktop is needed, and none is read (getimage would flicker).
    LoadSettings(true);
    if (DialogSettings.HideDesktop) return;
    if (!o.DesktopFile.empty()) {
        if (!ReadDesktopPng(o.DesktopFile))
            std::fprintf(stderr, "gridwitch: cannot read '%s' as a PNG picture\n", o.DesktopFile.c_str());
        return;
    }
    if (o.UnderXScreenSaver) {
        ReadDesktopThroughXScreenSaver(display, X11ScreenWidth, X11ScreenHeight);
        return;
    }
    ReadDesktopFromWindow(display, root, visual, X11ScreenWidth, X11ScreenHeight);
}

// A stored tile-set name that names nothing usable would leave every later start on the
// built-in sprites without a word; --save refuses it instead. False with the reason.
bool TilesetFileUsable(const char* path, std::string& why) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    uint32_t length = 0;
    bool usable = CheckTileSetHeader(file) && FindTileChunk(file, &length);
    std::fclose(file);
    if (!usable) why = "it is not a tile-set file (no TSFF header with a TILE chunk)";
    return usable;
}

// --save: stores the settings given over the stored ones; the exit status.
int SaveSettings() {
    // Only a file that is not there means the defaults; one that cannot be read is kept.
    std::string path = SettingsFilePath(), text, problem;
    if (!path.empty() && ReadSettingsFile(path, text, problem) == SettingsRead::Failed) {
        std::fprintf(stderr, "gridwitch: cannot read the settings file '%s' (%s); nothing saved\n", path.c_str(),
                     problem.c_str());
        return 1;
    }
    LoadSettings(true);
    std::string why;
    const char* tileset = DialogSettings.TilesetName;
    if (SettingsOverrides.Given[SettingSlot(OptionField::TilesetName)] && tileset[0] &&
        !TilesetFileUsable(tileset, why)) {
        std::fprintf(stderr, "gridwitch: not storing the tile-set '%s': %s\n", tileset, why.c_str());
        return 1;
    }
    if (!StoreSettings()) {
        std::fprintf(stderr, "gridwitch: cannot write the settings file '%s': %s\n", path.c_str(),
                     SettingsFileProblem.c_str());
        return 1;
    }
    return 0;
}

// Without a display there is nothing to draw on; the simulator makes the same city as a film.
void SayWhyNoDisplay(const char* displayName) {
    const char* set = std::getenv("DISPLAY");
    if (!displayName && (!set || !*set))
        std::fprintf(stderr,
                     "gridwitch: no X display is set (DISPLAY is empty and no --display given); to watch a city "
                     "without one, make a time-lapse: gridwitch-sim --width 1280 --height 720 --steps 7200 --gif "
                     "city.gif\n");
    else
        std::fprintf(stderr, "gridwitch: cannot open the display '%s'\n", XDisplayName(displayName));
}

Cursor BlankCursor(Display* display, Window window) {
    static char empty[8] = {0};
    Pixmap bits = XCreateBitmapFromData(display, window, empty, 8, 8);
    XColor black;
    std::memset(&black, 0, sizeof black);
    Cursor cursor = XCreatePixmapCursor(display, bits, bits, &black, &black, 0, 0);
    XFreePixmap(display, bits);
    return cursor;
}

bool MakeOwnWindow(Display* display, int screen, bool fullScreen) {
    X11Window& w = Program.Window;
    Window root = RootWindow(display, screen);
    int width = fullScreen ? X11ScreenWidth : (X11ScreenWidth < 1024 ? X11ScreenWidth : 1024);
    int height = fullScreen ? X11ScreenHeight : (X11ScreenHeight < 768 ? X11ScreenHeight : 768);
    XSetWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    attributes.background_pixel = BlackPixel(display, screen);  // until the first frame
    attributes.override_redirect = fullScreen ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | VisibilityChangeMask | KeyPressMask | ButtonPressMask |
                            (fullScreen ? PointerMotionMask : 0);
    w.Id = XCreateWindow(display, root, 0, 0, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    if (!w.Id) return false;
    XStoreName(display, w.Id, "Gridwitch");
    XClassHint hint = {const_cast<char*>("gridwitch"), const_cast<char*>("Gridwitch")};
    XSetClassHint(display, w.Id, &hint);
    Program.DeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, w.Id, &Program.DeleteWindow, 1);
    if (fullScreen) XDefineCursor(display, w.Id, BlankCursor(display, w.Id));
    w.Width = width;
    w.Height = height;
    w.Foreign = false;
    XMapRaised(display, w.Id);
    if (fullScreen) {
        XSync(display, False);
        XGrabKeyboard(display, w.Id, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    }
    return true;
}

bool UseForeignWindow(Display* display, Window id) {
    X11Window& w = Program.Window;
    XWindowAttributes attributes;
    X11WindowGone = false;
    if (!XGetWindowAttributes(display, id, &attributes) || X11WindowGone) return false;
    w.Id = id;
    w.Foreign = true;
    w.Width = attributes.width;
    w.Height = attributes.height;
    // Structure and exposure are events every client may ask for, even on the root.
    XSelectInput(display, id, ExposureMask | StructureNotifyMask | VisibilityChangeMask);
    return true;
}

bool PrepareDrawing(const char* displayName) {
    X11Window& w = Program.Window;
    w.Drawing = XOpenDisplay(displayName);
    if (!w.Drawing) return false;
    KeepX11ConnectionOnIOError(w.Drawing);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(w.Drawing, w.Id, &attributes)) return false;
    w.WindowVisual = attributes.visual;
    w.Depth = attributes.depth;
    if (w.WindowVisual->c_class != TrueColor && w.WindowVisual->c_class != DirectColor) {
        std::fprintf(stderr, "gridwitch: the window's visual is not true-colour; not supported\n");
        return false;
    }
    w.Gc = XCreateGC(w.Drawing, w.Id, 0, nullptr);
    return true;
}

// The pixel size follows the stored setting and, when automatic, the display and the window's
// size at each start: a window made small enough gets single pixels again.
// The density is the monitor's that holds the window's top-left corner: under XScreenSaver each
// monitor has a window (and a saver) of its own.
void ChooseWindowPixelSize() {
    LoadSettings(true);
    X11Window& w = Program.Window;
    Display* display = w.Events;
    const int screen = DefaultScreen(display);
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(display, w.Id, RootWindow(display, screen), 0, 0, &x, &y, &child)) x = y = 0;
    const int dotsPerInch = ReadDisplayDensity(display, screen, x, y);
    const int size = ChoosePixelSize(DialogSettings.PixelSize, dotsPerInch, w.Width, w.Height);
    FrameLockHolder hold;
    w.PixelSize = size;
}

void StartOrRestart() {
    bool first = !Program.Started;
    Program.RestartWanted = false;
    Program.Started = true;
    ChooseWindowPixelSize();
    StartSaverOn(&Program.Window);
    // The tile set is read at the first start only; what kept it out is told once.
    if (first && ActiveSettings.TilesetName[0] && TileSetLoad.Problem)
        std::fprintf(stderr, "gridwitch: the tile-set file '%s' %s; the built-in tiles are used\n",
                     ActiveSettings.TilesetName, TileSetLoad.Problem);
}

bool EndsFullScreen(const XEvent& event) {
    if (Program.Options.Mode != WindowMode::FullScreen) return false;
    if (event.type == KeyPress || event.type == ButtonPress) return true;
    if (event.type != MotionNotify) return false;
    int x = event.xmotion.x_root, y = event.xmotion.y_root;
    if (!Program.PointerKnown) {
        Program.PointerKnown = true;
        Program.PointerX = x;
        Program.PointerY = y;
        return false;
    }
    return std::abs(x - Program.PointerX) + std::abs(y - Program.PointerY) > 4;
}

// true while the program should go on.
bool HandleEvent(const XEvent& event) {
    X11Window& w = Program.Window;
    switch (event.type) {
        case Expose:
            if (!Program.Started) {
                StartOrRestart();
            } else if (event.xexpose.count == 0) {
                FrameLockHolder hold;
                RepaintWindow(w);
            }
            return true;
        case ConfigureNotify:
            if (event.xconfigure.window == w.Id &&
                (event.xconfigure.width != w.Width || event.xconfigure.height != w.Height)) {
                {
                    // The presenting threads read the size under the FrameLock.
                    FrameLockHolder hold;
                    w.Width = event.xconfigure.width;
                    w.Height = event.xconfigure.height;
                }
                if (Program.Started) Program.RestartWanted = true;
            }
            return true;
        case DestroyNotify:
            return event.xdestroywindow.window != w.Id;
        case UnmapNotify:
            if (event.xunmap.window == w.Id) w.Hidden = true;
            return true;
        case MapNotify:
            if (event.xmap.window == w.Id) w.Hidden = false;
            return true;
        case VisibilityNotify:
            // The city goes on growing while nothing of it can be seen; only its drawing stops.
            if (event.xvisibility.window == w.Id) w.Hidden = event.xvisibility.state == VisibilityFullyObscured;
            return true;
        case ClientMessage:
            return !(static_cast<Atom>(event.xclient.data.l[0]) == Program.DeleteWindow);
        case KeyPress: {
            if (EndsFullScreen(event)) return false;
            KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
            return !(key == XK_q || key == XK_Escape);
        }
        default:
            return !EndsFullScreen(event);
    }
}

int RunEventLoop(Display* display) {
    X11Window& w = Program.Window;
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (!HandleEvent(event)) return 0;
        }
        // Size changes come in bursts while a window is dragged; start again once they stop.
        if (Program.RestartWanted) StartOrRestart();
        if (X11ConnectionLost) return 1;
        if (w.CloseRequested) return w.Failed ? 1 : 0;
        if (X11WindowGone) return 0;
        // A cut connection also wakes this poll through the pipe; it is told apart above.
        if (poll(waits, 2, 250) > 0 && (waits[1].revents & POLLIN) && !X11ConnectionLost) return 0;
    }
}

}  // namespace
}  // namespace gw

int main(int argc, char** argv) {
    using namespace gw;
    std::string error;
    if (!ParseOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), Program.Options, error)) {
        std::fprintf(stderr, "gridwitch: %s\n", error.c_str());
        return 2;
    }
    const X11Options& options = Program.Options;
    if (options.Help) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (options.Save) return SaveSettings();
    XInitThreads();
    const char* displayName = options.DisplayName.empty() ? nullptr : options.DisplayName.c_str();
    Display* display = XOpenDisplay(displayName);
    if (!display) {
        SayWhyNoDisplay(displayName);
        return 1;
    }
    CatchSignals();
    InstallX11ErrorHandler(signalPipe[1]);
    KeepX11ConnectionOnIOError(display);
    int screen = DefaultScreen(display);
    X11ScreenWidth = DisplayWidth(display, screen);
    X11ScreenHeight = DisplayHeight(display, screen);
    Program.Window.Events = display;
    Program.Window.PixelSize = 1;
    Window root = RootWindow(display, screen);

    bool ready = false;
    switch (options.Mode) {
        case WindowMode::OwnWindow:
        case WindowMode::FullScreen:
            // Read the desktop before the window covers it.
            ReadDesktop(display, root, DefaultVisual(display, screen));
            ready = MakeOwnWindow(display, screen, options.Mode == WindowMode::FullScreen);
            break;
        case WindowMode::Root:
            ReadDesktop(display, root, DefaultVisual(display, screen));
            ready = UseForeignWindow(display, root);
            break;
        case WindowMode::GivenWindow:
            ready = UseForeignWindow(display, options.WindowId);
            if (!ready) {
                std::fprintf(stderr, "gridwitch: no window 0x%lx\n", options.WindowId);
                return 1;
            }
            ReadDesktop(display, root, DefaultVisual(display, screen));
            break;
    }
    if (!ready || !PrepareDrawing(displayName)) {
        if (X11ConnectionLost) std::fprintf(stderr, "gridwitch: the connection to the X server was lost\n");
        else if (ready) std::fprintf(stderr, "gridwitch: cannot draw into the window\n");
        return 1;
    }
    XSync(display, False);
    // A window that is already on the screen sends no first expose.
    if (Program.Window.Foreign) StartOrRestart();
    int status = RunEventLoop(display);
    // The workers end before anything they draw with is let go, the connections included; on a
    // cut connection every request below returns at once.
    StopSaverOn(&Program.Window);
    if (X11ConnectionLost) {
        std::fprintf(stderr, "gridwitch: the connection to the X server was lost\n");
    } else if (options.Mode == WindowMode::Root) {
        // The last frames on the drawing connection land first, then the root is cleared.
        XSync(Program.Window.Drawing, False);
        GiveBackRoot(display, root);
    }
    FreeWindowImage(Program.Window);
    // A dead connection is left as it is: Xlib may wait for ever in a request on it.
    if (X11ConnectionLost) return status;
    if (Program.Window.Gc) XFreeGC(Program.Window.Drawing, Program.Window.Gc);
    XCloseDisplay(Program.Window.Drawing);
    if (!Program.Window.Foreign) XDestroyWindow(display, Program.Window.Id);
    XCloseDisplay(display);
    return status;
}
