// The X11 saver as a program on a private Xvfb display: what reaches the screen, the windows it
// uses, and how it ends.
#include <gtest/gtest.h>
// After the test framework: Xlib defines names such as None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resources/embedded.h"
#include "tests/x11/xvfb_harness.h"

namespace {

// The suite's display has this size and the test desktops are made in the same size, so a pixel of
// a root grab and the desktop pixel it should resemble share one x and y.
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// Pixels run left to right and top to bottom, three bytes each in the order red, green, blue, with
// no padding between rows. WritePng hands the buffer to libpng on that basis. A Width of 0 marks a
// picture not taken yet.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
    // There is no range check, so callers keep x below Width and y below Height. In a picture 640
    // wide, (2, 1) starts at byte (640 + 2) * 3 = 1926. The cast makes the product size_t before
    // it can overflow an int.
    const uint8_t* At(int x, int y) const { return &Rgb[(static_cast<size_t>(y) * Width + x) * 3]; }
};

// A stand-in desktop: broad fields of colour, a gradient and some window-like frames, so that
// both its colours and its shapes can be recognised after the reduction to 256 colours.
Picture MakeDesktop(int width, int height) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &p.Rgb[(static_cast<size_t>(y) * width + x) * 3];
            // The gradient stays inside a byte at both ends. At 640 x 480 red runs from 40 to 40 +
            // 159 = 199, green from 90 to 209 and blue from 200 down to 101, so no colour comes
            // near the black of an empty window.
            px[0] = static_cast<uint8_t>(40 + x * 160 / width);
            px[1] = static_cast<uint8_t>(90 + y * 120 / height);
            px[2] = static_cast<uint8_t>(200 - x * 100 / width);
            // Cells of 160 x 120 alternate like a chessboard, and the first 21 columns and rows of
            // a cell keep the gradient. (100, 60) lies in cell 0 + 0, even, and turns pale; (200,
            // 60) lies in cell 1 + 0, odd, and does not. Cells keep this size in larger pictures.
            bool frame = (x / 160 + y / 120) % 2 == 0 && x % 160 > 20 && y % 120 > 20;
            if (frame) px[0] = 235, px[1] = 235, px[2] = 225;
        }
    return p;
}

// Straight-line distance in RGB, from 0 to about 441. Bytes are promoted to int before the
// subtraction, so a negative difference is squared correctly: differences of 3, -4 and 0 give 5.
double Distance(const uint8_t* a, const uint8_t* b) {
    double r = a[0] - b[0], g = a[1] - b[1], bl = a[2] - b[2];
    return std::sqrt(r * r + g * g + bl * bl);
}

// The condition is tested before the clock, so it runs at least once, and its side effects, such
// as filling a captured variable, remain after the return. The limit is looked at only between
// calls: a slow condition can make the wait longer than the given seconds.
bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The fixtures share this one server and connection through a global, since gtest runs one suite
// after another. A null Connection is the sign that there is no display to test on.
struct XvfbState {
    gw::XvfbServer Server;
    std::string Name;
    Display* Connection = nullptr;
};
XvfbState Xvfb;

// A plain handle with no destructor: copying it copies only the pid and the path. Each test must
// reap the process and remove the error file itself, through EndSaver or through WaitExit and
// unlink.
struct Saver {
    pid_t Pid = 0;
    std::string ErrorFile;
    // The file is read afresh on each call, so this works while the saver still runs and then
    // gives what has been written so far. A file that cannot be opened reads as empty text.
    std::string Errors() const {
        std::ifstream file(ErrorFile);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

// Runs the saver with its standard error in a file; limitBytes > 0 caps its address space, and a
// user other than 0 runs it as that user (and group) when the tests run as root.
Saver StartSaver(const std::vector<std::string>& args, bool withDisplay = true, long limitBytes = 0,
                 const std::vector<std::pair<std::string, std::string>>& environment = {}, uid_t user = 0) {
    // The counter separates the runs of one test program, and the pid in the name separates test
    // programs that run at the same time.
    static int runs = 0;
    Saver saver;
    saver.ErrorFile = "/tmp/gridwitch-x11-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".err";
    // The child leaves this function only through execv or _exit. A return or a plain exit would
    // run the test framework's remaining code and exit handlers a second time in the copy.
    saver.Pid = fork();
    if (saver.Pid == 0) {
        // Opened before any change of user, so the file belongs to the user of the tests; the
        // descriptor stays usable after setuid even though mode 0600 would keep another user from
        // opening the file.
        int err = open(saver.ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        if (withDisplay) setenv("DISPLAY", Xvfb.Name.c_str(), 1);
        else unsetenv("DISPLAY");
        // A value inherited from the caller's session would otherwise reach the saver. Tests that
        // want the variable pass it in `environment`, which is applied further down.
        unsetenv("XSCREENSAVER_WINDOW");
        setenv("XDG_CONFIG_HOME", "/nonexistent-gridwitch-test", 1);  // defaults, never written
        // Applied after the defaults above, so an entry wins over them: the save tests replace
        // XDG_CONFIG_HOME this way, and the test with its own server replaces DISPLAY.
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change its groups. Status 126 tells a failure here from the 127 of a failed
        // execv; no test expects either.
        if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) _exit(126);
        if (limitBytes > 0) {
            // The hard limit equals the soft one, so an unprivileged saver cannot raise it again.
            // The limit survives execv and therefore covers the program's loading as well as its
            // own allocations.
            rlimit limit = {static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // execv takes pointers to non-const char but does not write to the strings. They point
        // into `args`, which stays alive until the program image is replaced, and the null pointer
        // ends the list.
        std::vector<char*> argv = {const_cast<char*>(GRIDWITCH_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(GRIDWITCH_PROGRAM, argv.data());
        // Reached only when execv fails, for example because the program is not there.
        _exit(127);
    }
    return saver;
}

// The exit status, or -1 when it did not end within the time.
int WaitExit(const Saver& saver, int milliseconds) {
    // waitpid reports 0 while the child runs and its pid once it has ended, which also reaps it.
    // Asked again about a reaped child it returns -1, so the loop ends at once and the untouched
    // status reads as exit 0: only the first answer tells how the saver ended.
    int status = 0;
    auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (waitpid(saver.Pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal is folded into the same number as in a shell: SIGABRT gives 134, SIGKILL
    // 137 and SIGTERM 143. A test that expects 0 or 1 thus fails when the saver is killed or
    // aborts.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// SIGTERM gets five seconds, then SIGKILL follows, so that no saver goes on drawing on the display
// the next test uses. The exit status is dropped and the error file removed: a test that needs
// either must fetch it before this call.
void EndSaver(const Saver& saver) {
    kill(saver.Pid, SIGTERM);
    if (WaitExit(saver, 5000) < 0) {
        kill(saver.Pid, SIGKILL);
        WaitExit(saver, 5000);
    }
    unlink(saver.ErrorFile.c_str());
}

// A grab that fails yields a black picture of the requested size, so callers can index it without
// a check. The rectangle must lie inside the window and on the screen, or the server refuses it.
Picture Grab(Window window, int width, int height) {
    Display* d = Xvfb.Connection;
    // A grab of the root includes the child windows visible on it, which is how the tests see the
    // saver's own window through the root.
    XImage* image = XGetImage(d, window, 0, 0, width, height, AllPlanes, ZPixmap);
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    if (!image) return p;
    Visual* v = DefaultVisual(d, DefaultScreen(d));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* px = &p.Rgb[(static_cast<size_t>(y) * width + x) * 3];
            // The shifts fit a visual with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
            // 7: pixel 0x3a6ea5 becomes 0x3a, 0x6e, 0xa5. ToPixmap packs its pixels in the same
            // layout.
            px[0] = static_cast<uint8_t>((pixel & v->red_mask) >> 16);
            px[1] = static_cast<uint8_t>((pixel & v->green_mask) >> 8);
            px[2] = static_cast<uint8_t>(pixel & v->blue_mask);
        }
    XDestroyImage(image);
    return p;
}

// The picture becomes a pixmap on the server, in the screen's own depth. The caller owns it and
// has to free it with XFreePixmap.
Pixmap ToPixmap(const Picture& picture) {
    Display* d = Xvfb.Connection;
    int screen = DefaultScreen(d);
    Pixmap pixmap = XCreatePixmap(d, RootWindow(d, screen), picture.Width, picture.Height, DefaultDepth(d, screen));
    // Created without data first: with 0 given for the line length, Xlib works out bytes_per_line
    // from the width, the depth and the 32-bit padding, and the buffer below is sized from that.
    XImage* image = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0, nullptr,
                                 picture.Width, picture.Height, 32, 0);
    // The buffer must come from malloc, because XDestroyImage releases it with the C library's
    // free together with the image.
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * picture.Height));
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const uint8_t* px = picture.At(x, y);
            // Red, green and blue of 235, 235, 225 become 0xebebe1. Red is widened before its
            // shift, the other two fit an int.
            XPutPixel(image, x, y, (static_cast<unsigned long>(px[0]) << 16) | (px[1] << 8) | px[2]);
        }
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, picture.Width, picture.Height);
    XFreeGC(d, gc);
    XDestroyImage(image);
    return pixmap;
}

// The picture becomes the root's background, so the server itself repaints it wherever the root is
// cleared or uncovered.
void ShowOnRoot(const Picture& picture) {
    Display* d = Xvfb.Connection;
    Window root = DefaultRootWindow(d);
    Pixmap pixmap = ToPixmap(picture);
    XSetWindowBackgroundPixmap(d, root, pixmap);
    // Setting a background changes nothing on the screen; the clear paints it. After that the
    // pixmap may be freed, since the server keeps what the background needs.
    XClearWindow(d, root);
    XFreePixmap(d, pixmap);
    // The saver uses a connection of its own, and requests on two connections have no fixed order.
    // The sync makes sure the picture is there before a saver starts.
    XSync(d, False);
}

// The path depends only on the process, so a second call in the same test program overwrites the
// first picture. The caller removes the file.
std::string WritePng(const Picture& picture) {
    std::string path = "/tmp/gridwitch-x11-test-" + std::to_string(getpid()) + "-desktop.png";
    png_image image;
    // libpng requires the structure to be zeroed, its opaque pointer included, before the version
    // and the size are filled in.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.Width;
    image.height = picture.Height;
    image.format = PNG_FORMAT_RGB;
    // The first 0 says that the samples are written as they are, the second that the rows follow
    // each other without padding, as they do in Picture.
    png_image_write_to_file(&image, path.c_str(), 0, picture.Rgb.data(), 0, nullptr);
    return path;
}

// Black and without a border, at (30, 20) on the root. The sync makes the window exist on the
// server before its id goes to another process. The caller destroys it.
Window MakeWindow(int width, int height) {
    Display* d = Xvfb.Connection;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 30, 20, width, height, 0, 0, 0);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

// Gives the id in the form passed to the saver's options and environment, for instance 0x200001.
// The longest 64-bit id takes 18 characters and the final zero, well within the buffer.
std::string Hex(Window w) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

// Counts the root's direct children that are viewable. Tests compare the count before and after
// the start of a saver to see whether it mapped a window of its own.
int MappedTopLevels() {
    Display* d = Xvfb.Connection;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    int mapped = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window may be destroyed between the query and this call; the call then returns 0 and
        // the window is not counted.
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) ++mapped;
    }
    // Xlib allocates the list, and leaves it null when the root has no children.
    if (children) XFree(children);
    return mapped;
}

// Share of the area's pixels within `near` of the picture at the same place.
double ShareLike(const Picture& shot, const Picture& desktop, int x0, int y0, int x1, int y1, double near) {
    // The end coordinates are exclusive, and each comparison adds 0 or 1. The pictures may differ
    // in width, because each uses its own in At, but both must cover the area. An empty area gives
    // 0 instead of a division by zero.
    long like = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) like += Distance(shot.At(x, y), desktop.At(x, y)) <= near;
    return all ? static_cast<double>(like) / all : 0;
}

// The city can only be seen once the built-in sprite sets are linked in.
bool HaveSprites() {
    // One missing set is enough for false. ShowsCityOverDesktop then asks only for the likeness to
    // the desktop and not for growth.
    for (int id : {102, 104, 105})
        if (!gw::FindEmbeddedResource(id)) return false;
    return true;
}

// Share of the area's pixels that differ between two pictures: the city growing.
double ShareChanged(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    // The slightest difference in one channel counts, with no tolerance as in ShareLike. A result
    // of exactly 0 therefore means that the two areas are equal byte for byte.
    long changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) changed += Distance(a.At(x, y), b.At(x, y)) > 0;
    return all ? static_cast<double>(changed) / all : 0;
}

// Waits until the area looks like the desktop and, with sprites, until a city grows over it:
// the picture keeps changing while the desktop under it does not.
bool ShowsCityOverDesktop(Window window, int width, int height, const Picture& desktop, int x0, int y0,
                          std::string& seen) {
    // Lives outside the lambda, so each poll is compared with the one before. On the first poll it
    // is empty and the change counts as 0: with sprites, success takes at least two grabs.
    Picture earlier;
    return WaitFor([&] {
        Picture shot = Grab(window, width, height);
        // The tolerance of 40 leaves room for the reduction to 256 colours. A failed grab comes
        // back black, and every desktop colour is further than 40 from black, so it cannot pass
        // for the desktop.
        double like = ShareLike(shot, desktop, x0, y0, width, height, 40);
        double changed = earlier.Width ? ShareChanged(shot, earlier, x0, y0, width, height) : 0;
        // Rewritten on every poll, so after a timeout it holds the last measurements for the
        // test's failure message.
        seen = "like the desktop " + std::to_string(like) + ", changed " + std::to_string(changed);
        earlier = shot;
        // Both must hold in the same poll. On 640 x 480, 307200 pixels, that is more than 153600
        // pixels like the desktop and at least 615 changed since the previous grab.
        return like > 0.5 && (!HaveSprites() || changed > 0.002);
    });
}

// Starts the suite's Xvfb of width x height and connects to it; without it every test skips.
void OpenSuiteXvfb(int width, int height) {
    // A failing ASSERT only returns from this function. Connection is then still null, and that is
    // what each fixture's SetUp looks at.
    ASSERT_TRUE(gw::StartXvfb(Xvfb.Server, width, height)) << "Xvfb did not start";
    Xvfb.Name = Xvfb.Server.Name;
    Xvfb.Connection = XOpenDisplay(Xvfb.Name.c_str());
    ASSERT_NE(Xvfb.Connection, nullptr);
    // A grab of a window that is unmapped for a moment fails; the waits try again.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

void CloseSuiteXvfb() {
    // The connection closes before the server stops: closing still talks to the server, and a lost
    // connection makes Xlib end the whole test program by default.
    if (Xvfb.Connection) XCloseDisplay(Xvfb.Connection);
    // Cleared so that a later suite whose server does not start finds null here and not the closed
    // connection.
    Xvfb.Connection = nullptr;
    gw::StopXvfb(Xvfb.Server);
}

// One server serves a whole suite, and the parameterised fixtures derived from this class each get
// one for theirs. Root background, properties and windows outlive a single test, so tests undo
// what could disturb the next one.
class SaverUnderXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenSuiteXvfb(ScreenWidth, ScreenHeight); }
    static void TearDownTestSuite() { CloseSuiteXvfb(); }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the bodies use the connection
        // without checking it.
        if (!Xvfb.Connection) GTEST_SKIP() << "no Xvfb";
    }
};

TEST_F(SaverUnderXvfb, ItsWindowShowsTheCityOverTheRootPicture) {
    Picture desktop = MakeDesktop(ScreenWidth, ScreenHeight);
    ShowOnRoot(desktop);
    // Counted before the start, so that one more viewable window can only come from the saver.
    int before = MappedTopLevels();
    Saver saver = StartSaver({"--speed", "3"});
    // Its window covers the small screen and starts black: what looks like the desktop now is
    // the saver's copy of it.
    ASSERT_TRUE(WaitFor([&] { return MappedTopLevels() > before; }));
    std::string seen;
    bool shown = ShowsCityOverDesktop(DefaultRootWindow(Xvfb.Connection), ScreenWidth, ScreenHeight, desktop,
                                      0, 0, seen);
    // The saver is ended before the verdict is given, so a failed expectation leaves no process
    // behind.
    EndSaver(saver);
    EXPECT_TRUE(shown) << seen;
}

// The comparison goes place for place: the 320 x 240 window is held against the top left quarter
// of the 640 x 480 picture, not against a scaled copy.
TEST_F(SaverUnderXvfb, DrawsIntoAGivenWindowWithoutMappingItsOwn) {
    Picture desktop = MakeDesktop(ScreenWidth, ScreenHeight);
    std::string png = WritePng(desktop);
    Window target = MakeWindow(320, 240);
    int before = MappedTopLevels();
    Saver saver = StartSaver({"-window-id", Hex(target), "--desktop", png, "--speed", "3"});
    std::string seen;
    bool drawn = ShowsCityOverDesktop(target, 320, 240, desktop, 0, 0, seen);
    // Counted while the saver still runs. The target was mapped before the first count and is in
    // both numbers, so equality means that no further window appeared.
    int during = MappedTopLevels();
    EndSaver(saver);
    EXPECT_TRUE(drawn) << seen;
    EXPECT_EQ(during, before);
    XDestroyWindow(Xvfb.Connection, target);
    XSync(Xvfb.Connection, False);
    unlink(png.c_str());
}

TEST_F(SaverUnderXvfb, AResizedWindowGetsACityOfItsNewSize) {
    Picture desktop = MakeDesktop(ScreenWidth, ScreenHeight);
    std::string png = WritePng(desktop);
    Window target = MakeWindow(200, 150);
    Saver saver = StartSaver({"-window-id", Hex(target), "--desktop", png, "--speed", "3"});
    std::string seen;
    ASSERT_TRUE(ShowsCityOverDesktop(target, 200, 150, desktop, 0, 0, seen)) << seen;
    // At (30, 20) the enlarged window ends at (510, 380), still inside the screen, as Grab needs.
    // The check below looks only at the new corner from (200, 150), 280 x 210 pixels, so the old
    // picture cannot make it pass.
    XResizeWindow(Xvfb.Connection, target, 480, 360);
    XSync(Xvfb.Connection, False);
    // The part that was not there before (black until then) fills with the desktop and, over
    // it, the new city.
    bool filled = ShowsCityOverDesktop(target, 480, 360, desktop, 200, 150, seen);
    EndSaver(saver);
    EXPECT_TRUE(filled) << seen;
    XDestroyWindow(Xvfb.Connection, target);
    XSync(Xvfb.Connection, False);
    unlink(png.c_str());
}

TEST_F(SaverUnderXvfb, UnderXScreenSaverTheDesktopComesThroughGetImage) {
    const char* getImage = "/usr/libexec/xscreensaver/xscreensaver-getimage";
    if (access(getImage, X_OK) != 0) GTEST_SKIP() << "xscreensaver-getimage is not installed";
    // A home whose XScreenSaver preferences allow a desktop grab.
    char home[] = "/tmp/gridwitch-x11-home-XXXXXX";
    // mkdtemp replaces the six X in place, which is why the name is a writable array and not a
    // string literal.
    ASSERT_NE(mkdtemp(home), nullptr);
    std::ofstream(std::string(home) + "/.xscreensaver")
        << "grabDesktopImages: True\nchooseRandomImages: False\ngrabVideoFrames: False\n";
    Picture desktop = MakeDesktop(ScreenWidth, ScreenHeight);
    ShowOnRoot(desktop);
    // XScreenSaver's own window covers the screen, black, before the hack starts.
    Window blank = XCreateSimpleWindow(Xvfb.Connection, DefaultRootWindow(Xvfb.Connection), 0, 0, ScreenWidth,
                                       ScreenHeight, 0, 0, 0);
    XMapWindow(Xvfb.Connection, blank);
    XSync(Xvfb.Connection, False);
    // The variable names the blank window, and the check grabs that window: the saver has to draw
    // there although it is started with --root. HOME leads to the preferences written above.
    Saver saver = StartSaver({"--root", "--speed", "3"}, true, 0, {{"XSCREENSAVER_WINDOW", Hex(blank)}, {"HOME", home}});
    std::string seen;
    bool shown = ShowsCityOverDesktop(blank, ScreenWidth, ScreenHeight, desktop, 0, 0, seen);
    EndSaver(saver);
    EXPECT_TRUE(shown) << seen;
    XDestroyWindow(Xvfb.Connection, blank);
    XSync(Xvfb.Connection, False);
    std::system((std::string("rm -rf '") + home + "'").c_str());
}

// How a desktop may have put its picture on the root.
enum class RootDesktop { BackgroundPicture, BackgroundColour, PropertyOnly };

// The name becomes the last part of the test's name, so it must be unique among the cases and
// consist of letters, digits and underscores.
struct RootCase {
    const char* name;
    RootDesktop kind;
};

class RootGivenBack : public SaverUnderXvfb, public ::testing::WithParamInterface<RootCase> {};

// Puts the desktop on the root as the case's kind of desktop does; the pixmap it names in
// _XROOTPMAP_ID (or 0) stays with this connection until freed.
Pixmap PutDesktopOnRoot(RootDesktop kind, const Picture& desktop) {
    Display* d = Xvfb.Connection;
    Window root = DefaultRootWindow(d);
    Atom property = XInternAtom(d, "_XROOTPMAP_ID", False);
    // Every kind starts without the property, so one left by an earlier case cannot lead the saver
    // to another desktop's pixmap.
    XDeleteProperty(d, root, property);
    if (kind == RootDesktop::BackgroundPicture) {
        ShowOnRoot(desktop);
        return 0;
    }
    if (kind == RootDesktop::BackgroundColour) {
        // A plain colour has no pixmap behind it, neither as background nor in the property, so
        // there is nothing for the caller to free.
        XSetWindowBackground(d, root, 0x3a6ea5);
        XClearWindow(d, root);
        XSync(d, False);
        return 0;
    }
    // The root's own background is unset; the picture is drawn on it and named in the property.
    Pixmap pixmap = ToPixmap(desktop);
    // 0 is None: the server then has nothing to repaint the root with, and clearing it would leave
    // the old pixels standing. The picture exists only as drawn pixels and in the named pixmap.
    XSetWindowBackgroundPixmap(d, root, 0);
    GC gc = XCreateGC(d, root, 0, nullptr);
    XCopyArea(d, pixmap, root, gc, 0, 0, desktop.Width, desktop.Height, 0, 0);
    XFreeGC(d, gc);
    // Xlib takes data of format 32 as an array of long, whatever the size of long. A Pixmap is an
    // unsigned long, so its address can be passed as it is.
    XChangeProperty(d, root, property, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap), 1);
    XSync(d, False);
    return pixmap;
}

TEST_P(RootGivenBack, AfterTheSaverTheRootShowsWhatItShowedBefore) {
    Display* d = Xvfb.Connection;
    Window root = DefaultRootWindow(d);
    Picture desktop = MakeDesktop(ScreenWidth, ScreenHeight);
    Pixmap named = PutDesktopOnRoot(GetParam().kind, desktop);
    // Taken from the screen and not from the made picture, so the later comparison holds for the
    // plain colour as well.
    Picture before = Grab(root, ScreenWidth, ScreenHeight);
    Saver saver = StartSaver({"--root", "--speed", "3"});
    // The city must have changed the root before the end can give anything back.
    bool grown = WaitFor([&] { return ShareChanged(Grab(root, ScreenWidth, ScreenHeight), before, 0, 0, ScreenWidth,
                                                   ScreenHeight) > 0.01; });
    // Signalled here and not through EndSaver, because that drops the exit status. The EndSaver
    // further down removes the error file, after Errors has been read, and ends a saver that did
    // not stop.
    kill(saver.Pid, SIGTERM);
    EXPECT_EQ(WaitExit(saver, 5000), 0) << saver.Errors();
    EndSaver(saver);
    EXPECT_TRUE(grown);
    Picture after = Grab(root, ScreenWidth, ScreenHeight);
    // Nothing is tolerated: a single differing pixel out of 307200 fails the case.
    EXPECT_EQ(ShareChanged(after, before, 0, 0, ScreenWidth, ScreenHeight), 0.0);
    // The property goes before the pixmap it names, so it never refers to a freed one.
    XDeleteProperty(d, root, XInternAtom(d, "_XROOTPMAP_ID", False));
    if (named) XFreePixmap(d, named);
    XSync(d, False);
}

INSTANTIATE_TEST_SUITE_P(Desktops, RootGivenBack,
                         ::testing::Values(RootCase{"BackgroundPicture", RootDesktop::BackgroundPicture},
                                           RootCase{"BackgroundColour", RootDesktop::BackgroundColour},
                                           RootCase{"PictureNamedInXRootPmapId", RootDesktop::PropertyOnly}),
                         [](const ::testing::TestParamInfo<RootCase>& info) { return info.param.name; });

// The parameter is the signal number to send.
class EndingSignal : public SaverUnderXvfb, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, EndsCleanlyWithinASecond) {
    Window target = MakeWindow(160, 120);
    Saver saver = StartSaver({"-window-id", Hex(target), "--speed", "3"});
    // Let it get going: the workers must be running when the signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    auto sent = std::chrono::steady_clock::now();
    kill(saver.Pid, GetParam());
    // The wait is longer than the second allowed, so a slow end is reported with its real status
    // and time; only a saver that hangs gives -1.
    int status = WaitExit(saver, 5000);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    EXPECT_EQ(status, 0);
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(saver.Errors(), "");
    // Only a saver that is still running needs ending; after any other status it has been reaped
    // already.
    if (status < 0) EndSaver(saver);
    unlink(saver.ErrorFile.c_str());
    XDestroyWindow(Xvfb.Connection, target);
    XSync(Xvfb.Connection, False);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Builds the test's name. The choice knows just the two signals
                             // listed above, so a third would need a name of its own here.
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST_F(SaverUnderXvfb, TheWindowGoingAwayEndsItQuietly) {
    Window target = MakeWindow(160, 120);
    Saver saver = StartSaver({"-window-id", Hex(target), "--speed", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The saver's connection stays intact and only its target disappears. That counts as a normal
    // end, status 0 and no message, unlike the lost connections tested below.
    XDestroyWindow(Xvfb.Connection, target);
    XSync(Xvfb.Connection, False);
    int status = WaitExit(saver, 5000);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(saver.Errors(), "");
    if (status < 0) EndSaver(saver);
    unlink(saver.ErrorFile.c_str());
}

// The saver's own top-level window, found by its name; 0 while there is none.
Window FindSaverWindow() {
    Display* d = Xvfb.Connection;
    Window root, parent, *children = nullptr, found = 0;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        // Windows without a name, or destroyed since the query, are passed over. Xlib allocates
        // the name, so it is freed whether it matches or not; the loop ends at the first match.
        if (XFetchName(d, children[i], &name) && name) {
            if (std::strcmp(name, "Gridwitch") == 0) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// A cut connection (a window manager's force-close, xkill, the server going away) must not
// let Xlib end the process under the drawing thread: one line and status 1, every time.
TEST_F(SaverUnderXvfb, ItsConnectionKilledIsOneLineAndStatusOne) {
    // Five runs with waits of 300, 400, 500, 600 and 700 ms, so that the cut meets the drawing at
    // different moments.
    for (int run = 0; run < 5; ++run) {
        Saver saver = StartSaver({"--speed", "3", "--zoom", "1"});
        Window window = 0;
        // The lambda stores the window it finds in the outer variable, so after the wait `window`
        // holds the id that the kill below needs.
        ASSERT_TRUE(WaitFor([&] { return (window = FindSaverWindow()) != 0; }, 10)) << saver.Errors();
        // Presenting must be under way when the connection goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + 100 * run));
        // Given a window, the server closes the connection of the client that created it. The
        // test's own connection is not touched.
        XKillClient(Xvfb.Connection, window);
        XSync(Xvfb.Connection, False);
        int status = WaitExit(saver, 5000);
        std::string errors = saver.Errors();
        EXPECT_EQ(status, 1) << "run " << run << ": " << errors;
        // Counting line ends also catches a message printed twice, for instance once by each
        // thread that notices the loss.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("connection to the X server was lost"), std::string::npos) << errors;
        if (status < 0) EndSaver(saver);
        unlink(saver.ErrorFile.c_str());
    }
}

TEST_F(SaverUnderXvfb, TheServerGoingAwayIsOneLineAndStatusOne) {
    // Both connections die at once, the drawing one mid-frame.
    gw::XvfbServer own;
    ASSERT_TRUE(gw::StartXvfb(own, 320, 240));
    // The DISPLAY given here replaces the suite's, since the environment is applied after the
    // default.
    Saver saver = StartSaver({"--speed", "3"}, true, 0, {{"DISPLAY", own.Name}});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    gw::StopXvfb(own);
    int status = WaitExit(saver, 5000);
    std::string errors = saver.Errors();
    EXPECT_EQ(status, 1) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("connection to the X server was lost"), std::string::npos) << errors;
    if (status < 0) EndSaver(saver);
    unlink(saver.ErrorFile.c_str());
}

TEST_F(SaverUnderXvfb, AnUnknownWindowIsOneLineAndStatusOne) {
    // An id that no window is expected to have; the message must repeat it as it was given.
    Saver saver = StartSaver({"-window-id", "0x7ffffff"});
    EXPECT_EQ(WaitExit(saver, 5000), 1);
    std::string errors = saver.Errors();
    EXPECT_NE(errors.find("0x7ffffff"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    unlink(saver.ErrorFile.c_str());
}

TEST_F(SaverUnderXvfb, WithoutMemoryForTheCityItSaysSoAndEndsWithOne) {
    // Far larger than the address space it is given: the buffers cannot be had.
    Window target = MakeWindow(16000, 16000);
    // 400 << 20 is 419430400 bytes, while the window has 256000000 pixels: one buffer of four
    // bytes per pixel would already take more than twice the cap.
    Saver saver = StartSaver({"-window-id", Hex(target)}, true, 400l << 20);
    int status = WaitExit(saver, 10000);
    EXPECT_EQ(status, 1);
    EXPECT_NE(saver.Errors().find("didn't have enough memory to create her masterpiece"), std::string::npos)
        << saver.Errors();
    if (status < 0) EndSaver(saver);
    unlink(saver.ErrorFile.c_str());
    XDestroyWindow(Xvfb.Connection, target);
    XSync(Xvfb.Connection, False);
}

// A missing file gives empty text, as in Errors, so a test can poll for a file that another
// process has yet to write.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(SaverUnderXvfb, SaveStoresTheGivenValuesOverTheStoredOnes) {
    char config[] = "/tmp/gridwitch-x11-config-XXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    const std::string file = std::string(config) + "/gridwitch/settings";
    // Started without a display: saving must work where no X server can be reached.
    Saver first = StartSaver({"--speed", "1", "--zoom", "0", "--save"}, false, 0, {{"XDG_CONFIG_HOME", config}});
    EXPECT_EQ(WaitExit(first, 5000), 0) << first.Errors();
    std::string text = ReadText(file);
    EXPECT_NE(text.find("Speed=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Zoom=0\n"), std::string::npos) << text;
    // This value was not given, so its presence shows that a save writes the defaults too.
    EXPECT_NE(text.find("Disaster=1\n"), std::string::npos) << text;

    // A later save keeps what it is not given. The smallest tile-set file: header, empty TILE chunk.
    const std::string tileset = std::string(config) + "/t.tsf";
    // The length of 20 is stated because the text contains zero bytes; without it the string would
    // end after TSFF. The 0x0c counts the 12 bytes after the first eight: TWFG, TILE and the
    // chunk's length of 0.
    std::ofstream(tileset, std::ios::binary) << std::string("TSFF\0\0\0\x0cTWFGTILE\0\0\0\0", 20);
    Saver second = StartSaver({"--disasters", "0", "--tileset", tileset, "--save"}, false, 0,
                              {{"XDG_CONFIG_HOME", config}});
    EXPECT_EQ(WaitExit(second, 5000), 0) << second.Errors();
    text = ReadText(file);
    EXPECT_NE(text.find("Speed=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Disaster=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Tileset Name=" + tileset + "\n"), std::string::npos) << text;

    // A tile-set that is not there, or not a tile-set, is refused with its reason; nothing of
    // that save is stored.
    const std::string notATileset = std::string(config) + "/notes.txt";
    std::ofstream(notATileset) << "TSFX some notes, not tiles\n";
    struct Refusal {
        std::string path;
        const char* reason;
    };
    for (const Refusal& r : {Refusal{std::string(config) + "/missing.tsf", "No such file"},
                             Refusal{notATileset, "not a tile-set file"}}) {
        // The valid --speed 3 is there on purpose: if a refused save stored even that, the
        // comparison of the whole file below would find it.
        Saver refused = StartSaver({"--speed", "3", "--tileset", r.path, "--save"}, false, 0,
                                   {{"XDG_CONFIG_HOME", config}});
        EXPECT_EQ(WaitExit(refused, 5000), 1) << r.path;
        std::string errors = refused.Errors();
        EXPECT_NE(errors.find(r.reason), std::string::npos) << errors;
        EXPECT_NE(errors.find(r.path), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(ReadText(file), text);
        unlink(refused.ErrorFile.c_str());
    }
    unlink(first.ErrorFile.c_str());
    unlink(second.ErrorFile.c_str());
    std::system((std::string("rm -rf '") + config + "'").c_str());
}

// Only a missing file means the defaults: a stored file that cannot be read is never written
// over, and the message names the file and the reason.
TEST_F(SaverUnderXvfb, SaveKeepsASettingsFileItCannotRead) {
    // Each case builds its obstacle inside a folder that already exists and is empty. `reason` is
    // a part of the system's or the saver's wording that the message must contain.
    const struct {
        const char* what;
        std::function<void(const std::string& folder)> make;  // folder: $XDG_CONFIG_HOME/gridwitch
        bool asNobody;
        const char* reason;
    } cases[] = {
        {"a folder in its place", [](const std::string& f) { mkdir((f + "/settings").c_str(), 0700); }, false,
         "directory"},
        {"a FIFO in its place", [](const std::string& f) { mkfifo((f + "/settings").c_str(), 0600); }, false,
         "not a regular file"},
        {"a file where its folder should be",
         [](const std::string& f) {
             // The folder was made by the loop below and has to go before a file can take its
             // name.
             rmdir(f.c_str());
             std::ofstream(f) << "Speed=0\n";
         },
         false, "Not a directory"},
        {"a file it may not read",
         [](const std::string& f) {
             std::ofstream(f + "/settings") << "Speed=0\n";
             // Mode 0 does not stop root, so under root the saver runs as user 65534. Folder and
             // file are given to that user: it can then enter the folder, and the file's mode
             // alone stands in its way.
             chmod((f + "/settings").c_str(), 0);
             chown((f + "/settings").c_str(), 65534, 65534);
             chown(f.c_str(), 65534, 65534);
         },
         true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This case needs the change of user, so an ordinary user who cannot write to / passes it
        // over.
        if (c.asNobody && geteuid() != 0 && access("/", W_OK) != 0) continue;
        char config[] = "/tmp/gridwitch-x11-config-XXXXXX";
        ASSERT_NE(mkdtemp(config), nullptr);
        // mkdtemp makes the folder with mode 0700, which would stop user 65534 before it reaches
        // the settings.
        chmod(config, 0755);
        const std::string folder = std::string(config) + "/gridwitch", file = folder + "/settings";
        mkdir(folder.c_str(), 0700);
        c.make(folder);
        struct stat before;
        // Where a file stands in the folder's place, the settings path cannot be looked up, and
        // that file is examined instead. lstat looks at the entry itself and does not open it, so
        // the FIFO cannot block the test.
        ASSERT_EQ(lstat(file.c_str(), &before) == 0 ? 0 : lstat(folder.c_str(), &before), 0);
        Saver saver = StartSaver({"--speed", "1", "--save"}, false, 0, {{"XDG_CONFIG_HOME", config}},
                                 c.asNobody && geteuid() == 0 ? 65534 : 0);
        // Opening a FIFO for reading normally blocks until someone writes to it; a saver caught in
        // that would show here as -1.
        int status = WaitExit(saver, 5000);
        EXPECT_EQ(status, 1);
        if (status < 0) EndSaver(saver);
        std::string errors = saver.Errors();
        EXPECT_NE(errors.find("'" + file + "'"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        struct stat after;
        ASSERT_EQ(lstat(file.c_str(), &after) == 0 ? 0 : lstat(folder.c_str(), &after), 0);
        // The same inode means that the entry was not replaced by a new file; mode and size show
        // that it was not altered or cut in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        unlink(saver.ErrorFile.c_str());
        std::system((std::string("rm -rf '") + config + "'").c_str());
    }
}

TEST_F(SaverUnderXvfb, SaveWritesThroughALinkAndSaysWhyAWriteFailed) {
    char config[] = "/tmp/gridwitch-x11-config-XXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    const std::string folder = std::string(config) + "/gridwitch", store = std::string(config) + "/dotfiles";
    mkdir(folder.c_str(), 0700);
    mkdir(store.c_str(), 0700);
    std::ofstream(store + "/settings") << "Speed=0\nZoom=0\n";
    // A relative target is resolved from the folder of the link, so it leads from gridwitch up to
    // the common parent and down into dotfiles.
    ASSERT_EQ(symlink("../dotfiles/settings", (folder + "/settings").c_str()), 0);
    Saver saver = StartSaver({"--speed", "1", "--save"}, false, 0, {{"XDG_CONFIG_HOME", config}});
    EXPECT_EQ(WaitExit(saver, 5000), 0) << saver.Errors();
    struct stat info;
    ASSERT_EQ(lstat((folder + "/settings").c_str(), &info), 0);
    // A save that renames a new file over the path would turn the link into a plain file; it has
    // to be a link still, with the new values in its target.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    std::string text = ReadText(store + "/settings");
    EXPECT_NE(text.find("Speed=1\n"), std::string::npos) << text;
    // Zoom was not given, so it can only come from the old text: the stored values are read
    // through the link as well.
    EXPECT_NE(text.find("Zoom=0\n"), std::string::npos) << text;
    unlink(saver.ErrorFile.c_str());
    std::system((std::string("rm -rf '") + config + "'").c_str());

    // No folder can be made under /proc, not even by root.
    Saver refused = StartSaver({"--save"}, false, 0, {{"XDG_CONFIG_HOME", "/proc/self/fdinfo"}});
    EXPECT_EQ(WaitExit(refused, 5000), 1);
    std::string errors = refused.Errors();
    // The expected text stops after the colon, because the reason that follows comes from the
    // system and may differ.
    EXPECT_NE(errors.find("cannot write the settings file '/proc/self/fdinfo/gridwitch/settings': "),
              std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    unlink(refused.ErrorFile.c_str());
}

// `mentions` is a part of the message and not the whole of it; `status` is the exit status
// expected.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    bool withDisplay;
    int status;
    const char* mentions;
};

class CommandLine : public SaverUnderXvfb, public ::testing::WithParamInterface<CommandCase> {};

// These runs are expected to end by themselves, so no signal is sent, and everything on standard
// error has to be one single line.
TEST_P(CommandLine, EndsAtOnceWithOneLine) {
    const CommandCase& c = GetParam();
    Saver saver = StartSaver(c.args, c.withDisplay);
    EXPECT_EQ(WaitExit(saver, 5000), c.status);
    std::string errors = saver.Errors();
    EXPECT_NE(errors.find(c.mentions), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    unlink(saver.ErrorFile.c_str());
}

// Options that cannot be accepted end with 2, a display that cannot be had ends with 1. The two
// cases without a display run the same command and look for two different parts of its one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandCase{"UnknownOption", {"--colour", "red"}, true, 2, "--colour"},
                      CommandCase{"BadSpeed", {"--speed", "9"}, true, 2, "9"},
                      CommandCase{"NoDisplaySaysSoAndPointsToTheTimeLapse", {}, false, 1,
                                  "no X display is set (DISPLAY is empty"},
                      CommandCase{"NoDisplayTheTimeLapseCommand", {}, false, 1, "gridwitch-sim --width"},
                      CommandCase{"AnUnreachableDisplayIsNamed", {"--display", ":32767"}, false, 1,
                                  "cannot open the display ':32767'"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// On a screen twice the smallest frame, each frame pixel may take a block of 2 x 2.
constexpr int LargeScreenWidth = 1280;
constexpr int LargeScreenHeight = 960;

// A suite with a larger server, through the same global as the others. The resource string sits on
// the root and outlives a test, so it is cleared before and after each one.
class PixelSizeUnderXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenSuiteXvfb(LargeScreenWidth, LargeScreenHeight); }
    static void TearDownTestSuite() { CloseSuiteXvfb(); }
    void SetUp() override {
        if (!Xvfb.Connection) GTEST_SKIP() << "no Xvfb";
        SetResources("");
    }
    void TearDown() override {
        // gtest calls TearDown even after a skip in SetUp, hence the check for a connection.
        if (Xvfb.Connection) SetResources("");
    }
    // What xrdb would load: the resource-manager string on the root window.
    static void SetResources(const std::string& text) {
        Display* d = Xvfb.Connection;
        Atom property = XInternAtom(d, "RESOURCE_MANAGER", False);
        // Empty text removes the property altogether, so the saver finds a display for which no
        // resources were ever loaded.
        if (text.empty())
            XDeleteProperty(d, DefaultRootWindow(d), property);
        else
            XChangeProperty(d, DefaultRootWindow(d), property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        // Xlib fetches this string when a program opens the display, so it must have arrived
        // before the saver starts.
        XSync(d, False);
    }
};

// Share of the aligned blocks of side `block` whose pixels are not all one colour.
double ShareOfMixedBlocks(const Picture& shot, int block) {
    // Each pixel is compared with the top left one of its block, and the search in a block stops
    // at the first difference. Blocks that would reach over the right or lower edge are left out.
    // A 1280 x 960 grab holds 640 x 480 = 307200 blocks of side 2.
    long mixed = 0, all = 0;
    for (int y = 0; y + block <= shot.Height; y += block)
        for (int x = 0; x + block <= shot.Width; x += block, ++all) {
            bool same = true;
            for (int dy = 0; dy < block && same; ++dy)
                for (int dx = 0; dx < block && same; ++dx)
                    same = std::memcmp(shot.At(x, y), shot.At(x + dx, y + dy), 3) == 0;
            mixed += !same;
        }
    return all ? static_cast<double>(mixed) / all : 0;
}

struct PixelSizeCase {
    const char* name;
    std::vector<std::string> args;
    const char* resources;
    bool blocks;  // every frame pixel a block of 2 x 2
};

class PixelSizeShown : public PixelSizeUnderXvfb, public ::testing::WithParamInterface<PixelSizeCase> {};

TEST_P(PixelSizeShown, EveryFramePixelIsABlockOrASinglePixel) {
    const PixelSizeCase& c = GetParam();
    SetResources(c.resources);
    Picture desktop = MakeDesktop(LargeScreenWidth, LargeScreenHeight);
    std::string png = WritePng(desktop);
    std::vector<std::string> args = {"--fullscreen", "--desktop", png, "--speed", "3", "--zoom", "0"};
    // The options of the case follow the common ones; cases that add none leave the choice of
    // pixel size to the saver.
    args.insert(args.end(), c.args.begin(), c.args.end());
    Saver saver = StartSaver(args);
    std::string seen;
    // The city over the desktop copy, then a second look once it has grown a while.
    bool shown = ShowsCityOverDesktop(DefaultRootWindow(Xvfb.Connection), LargeScreenWidth, LargeScreenHeight,
                                      desktop, 0, 0, seen);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Picture shot = Grab(DefaultRootWindow(Xvfb.Connection), LargeScreenWidth, LargeScreenHeight);
    EndSaver(saver);
    unlink(png.c_str());
    // Asserted only after the saver and the file are gone, because a failing ASSERT leaves the
    // test at once.
    ASSERT_TRUE(shown) << seen;
    // With blocks not one of the 307200 may be mixed. With single pixels more than 3072 must be,
    // which the city's fine detail brings about.
    double mixed = ShareOfMixedBlocks(shot, 2);
    if (c.blocks)
        EXPECT_EQ(mixed, 0) << "blocks of 2 x 2 whose pixels differ";
    else
        EXPECT_GT(mixed, 0.01) << "single pixels show as blocks";
}

// The automatic choice changes between 120 and 144 dpi. The cases also show that size 0 means
// automatic, that a chosen 1 wins over 192 dpi, and that a tab or a space may follow the colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelSizeShown,
    ::testing::Values(PixelSizeCase{"ChosenTwo", {"--pixel-size", "2"}, "", true},
                      PixelSizeCase{"AutomaticAt192Dpi", {}, "Xft.dpi:\t192\n", true},
                      PixelSizeCase{"AutomaticAt144Dpi", {"--pixel-size", "0"}, "Xft.dpi: 144\n", true},
                      PixelSizeCase{"AutomaticAt120Dpi", {}, "Xft.dpi:\t120\n", false},
                      PixelSizeCase{"ChosenOneOverTheDisplay", {"--pixel-size", "1"}, "Xft.dpi:\t192\n", false}),
    [](const ::testing::TestParamInfo<PixelSizeCase>& info) { return info.param.name; });

}  // namespace

// A desktop picture the saver cannot hold, at every cap on its memory: never an abort, never
// a core; the reading tells which file and why in one line, and a city that cannot start says
// so in the one failure line.
TEST_F(SaverUnderXvfb, ADesktopPictureUnderAnyMemoryCapEndsInWordsNotAnAbort) {
    // At three bytes a pixel the decoded picture takes 3840 * 2160 * 3 = 24883200 bytes. The
    // smallest cap, 16 << 20 = 16777216, lies below that and the largest, 67108864, well above, so
    // the shortage can strike at different stages.
    const std::string file = WritePng(MakeDesktop(3840, 2160));
    const std::string readLine = "gridwitch: cannot read '" + file + "' as a PNG picture: there is not enough memory";
    for (long megabytes : {16, 20, 24, 28, 32, 40, 48, 64}) {
        Saver saver = StartSaver({"--desktop", file, "--speed", "3"}, true, megabytes << 20);
        // Still running after 1.5 seconds means that the saver got going, with or without the
        // picture, and it must then obey SIGTERM with status 0. Ending by itself is accepted only
        // with status 1.
        int status = WaitExit(saver, 1500);
        if (status < 0) {
            kill(saver.Pid, SIGTERM);
            status = WaitExit(saver, 5000);
            EXPECT_EQ(status, 0) << megabytes << " MB";
        } else {
            EXPECT_EQ(status, 1) << megabytes << " MB: " << saver.Errors();
        }
        std::istringstream lines(saver.Errors());
        int read = 0, failed = 0;
        for (std::string line; std::getline(lines, line);) {
            // rfind from position 0 tests whether the line begins with the text, so the rest of it
            // is free. A line of neither kind fails the test, such as a runtime's message about an
            // uncaught exception.
            if (line.rfind(readLine, 0) == 0) ++read;
            else if (line.find("didn't have enough memory to create her masterpiece") != std::string::npos) ++failed;
            else ADD_FAILURE() << megabytes << " MB: " << line;
        }
        EXPECT_LE(read, 1) << megabytes << " MB";
        // The failure line and status 1 belong together: neither may appear without the other,
        // while an unreadable picture alone does not end the saver.
        EXPECT_EQ(failed, status == 1 ? 1 : 0) << megabytes << " MB: " << saver.Errors();
        if (status < 0) EndSaver(saver);
        unlink(saver.ErrorFile.c_str());
    }
    unlink(file.c_str());
}

// A small file of a huge picture is refused by its size before its pixels are decoded, so the
// saver runs in far less memory than the picture would take.
TEST_F(SaverUnderXvfb, ADesktopPictureLargerThanAnyScreenIsRefusedByItsSize) {
    Picture huge{8192, 8192, {}};
    // The pixels take 8192 * 8192 * 3 = 201326592 bytes, twice the 100663296 allowed. With one
    // value throughout they compress to a small file.
    huge.Rgb.assign(static_cast<size_t>(huge.Width) * huge.Height * 3, 90);
    const std::string file = WritePng(huge);
    huge.Rgb = {};
    // The cap of 150 << 20 = 157286400 bytes is less than the decoded picture, so the saver could
    // not hold it if it tried to decode it.
    Saver saver = StartSaver({"--desktop", file, "--speed", "3"}, true, 150l << 20);
    int status = WaitExit(saver, 1500);
    if (status < 0) {
        kill(saver.Pid, SIGTERM);
        status = WaitExit(saver, 5000);
    }
    EXPECT_EQ(status, 0);
    // The whole of standard error is compared, so any further line fails the test too. Status 0
    // shows that the saver went on without the picture until it was stopped.
    EXPECT_EQ(saver.Errors(), "gridwitch: cannot read '" + file +
                                  "' as a PNG picture: its 8192 x 8192 pixels take more than the 100663296 bytes "
                                  "allowed\n");
    if (status < 0) EndSaver(saver);
    unlink(saver.ErrorFile.c_str());
    unlink(file.c_str());
}

// xscreensaver-getimage may take its time over a folder of pictures; a stop meanwhile ends the
// saver at once, and the slow helper with it.
TEST_F(SaverUnderXvfb, SigtermWhileGetImageRunsEndsItWithinASecond) {
    char home[] = "/tmp/gridwitch-x11-home-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    std::ofstream(std::string(home) + "/.xscreensaver")
        << "grabDesktopImages: True\nchooseRandomImages: False\ngrabVideoFrames: False\n";
    const std::string started = std::string(home) + "/started";
    const std::string helper = std::string(home) + "/xscreensaver-getimage";
    // The script notes its own pid and then becomes sleep through exec, which keeps the pid. The
    // number in the file is therefore that of the process that really waits for 30 seconds.
    std::ofstream(helper) << "#!/bin/sh\necho $$ > '" << started << "'\nexec sleep 30\n";
    chmod(helper.c_str(), 0755);
    Window blank = MakeWindow(160, 120);
    const char* path = std::getenv("PATH");
    Saver saver = StartSaver({"--root"}, true, 0,
                             {{"XSCREENSAVER_WINDOW", Hex(blank)},
                              {"HOME", home},
                              {"PATH", std::string(home) + ":" + (path ? path : "/usr/bin:/bin")}});
    std::string helperPid;
    // More than one character means a digit and the line end, so the pid has been written and the
    // helper is running when the signal is sent.
    ASSERT_TRUE(WaitFor([&] { return (helperPid = ReadText(started)).size() > 1; }, 10)) << saver.Errors();
    auto sent = std::chrono::steady_clock::now();
    kill(saver.Pid, SIGTERM);
    int status = WaitExit(saver, 5000);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    EXPECT_EQ(status, 0) << saver.Errors();
    EXPECT_LT(took.count(), 1000);
    EXPECT_EQ(saver.Errors(), "");
    const pid_t child = static_cast<pid_t>(std::stol(helperPid));
    // Signal 0 only asks whether the process exists. A dead child that nobody has reaped still
    // counts as existing, so the helper must be both ended and collected within two seconds.
    EXPECT_TRUE(WaitFor([&] { return kill(child, 0) != 0; }, 2)) << "the helper still runs";
    if (status < 0) EndSaver(saver);
    unlink(saver.ErrorFile.c_str());
    XDestroyWindow(Xvfb.Connection, blank);
    XSync(Xvfb.Connection, False);
    std::system((std::string("rm -rf '") + home + "'").c_str());
}
