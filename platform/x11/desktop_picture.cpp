/*
 * Fills the one shared DesktopPicture from a PNG file, from the pixels of a drawable, or from a
 * pixmap that a child process paints; this last way ends in the second, which reads the pixmap
 * back. The PNG and drawable readers empty the picture first and store a new one only when it is
 * complete, so their failures leave it empty. The two functions at the end only use the picture,
 * so a reader has to run before they have anything to work on.
 */
#include "platform/x11/desktop_picture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "assets/palette.h"
#include "png/png_file.h"

extern char** environ;

namespace gw {

DesktopPictureState DesktopPicture = {0, 0, {}};

namespace {

constexpr int LargestPictureSide = 16384;

// The test for a zero mask ends the loop, which would otherwise never meet a set bit. 0xF800 gives
// 11.
int MaskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

// Counts the unbroken run of ones from the lowest set bit: 0xF800 moves down to 0x1F and gives 5.
int MaskBits(unsigned long mask) {
    int bits = 0;
    for (mask >>= MaskShift(mask); mask & 1; mask >>= 1) ++bits;
    return bits;
}

// Brings a channel of any width to 0..255. Wide ones drop low bits (10 bits: 1023 >> 2 = 255),
// narrow ones are stretched so that full stays full (5 bits: 31 * 255 / 31 = 255, 16 gives 131). A
// zero mask has to return early, as its 0 bits would make the divisor 0.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int bits = MaskBits(mask);
    unsigned long value = (pixel & mask) >> MaskShift(mask);
    return static_cast<uint8_t>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
}

std::string FindGetImage() {
    static const char* const places[] = {"/usr/libexec/xscreensaver/xscreensaver-getimage",
                                         "/usr/lib/xscreensaver/xscreensaver-getimage",
                                         "/usr/bin/xscreensaver-getimage"};
    for (const char* place : places)
        if (access(place, X_OK) == 0) return place;
    return "";
}

}  // namespace

bool ReadDesktopPng(const std::string& path) {
    DesktopPicture = {0, 0, {}};
    const PngLimits limits = {LargestPictureSide, LargestPictureSide,
                              std::size_t{LargestPictureSide} * LargestPictureSide * 3};
    PngPicture picture;
    std::string error;
    if (!ReadPng(path, limits, PngLayout::Rgb, picture, error)) return false;
    DesktopPicture = {picture.Width, picture.Height, std::move(picture.Pixels)};
    return true;
}

bool ReadDesktopFromWindow(Display* display, Drawable drawable, Visual* visual, int width, int height) {
    DesktopPicture = {0, 0, {}};
    // In the other visual classes a pixel holds colour-map indices, so its masks alone would not
    // give the colour.
    if (width <= 0 || height <= 0 || !visual || visual->c_class != TrueColor) return false;
    XImage* image = XGetImage(display, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            *out++ = Channel(pixel, visual->red_mask);
            *out++ = Channel(pixel, visual->green_mask);
            *out++ = Channel(pixel, visual->blue_mask);
        }
    XDestroyImage(image);
    DesktopPicture = {width, height, std::move(rgb)};
    return true;
}

bool ReadDesktopWithGetImage(Display* display, const char* displayName, Window window, int width, int height,
                             const std::vector<std::string>& sourceOptions) {
    std::string program = FindGetImage();
    if (program.empty() || width <= 0 || height <= 0) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Pixmap pixmap = XCreatePixmap(display, window, width, height, attributes.depth);
    // The child has its own connection, so the server must have created the pixmap before the
    // child names it.
    XSync(display, False);
    char windowId[32], pixmapId[32];
    std::snprintf(windowId, sizeof windowId, "0x%lx", window);
    std::snprintf(pixmapId, sizeof pixmapId, "0x%lx", pixmap);
    // Run directly, never through a shell: the ids are ours, the display name the user's.
    std::vector<const char*> args = {program.c_str()};
    // Without a name the child finds the display through the environment it inherits.
    if (displayName && *displayName) args.push_back("--display"), args.push_back(displayName);
    for (const std::string& option : sourceOptions) args.push_back(option.c_str());
    args.push_back(windowId);
    args.push_back(pixmapId);
    args.push_back(nullptr);
    pid_t child = 0;
    bool ok = posix_spawn(&child, program.c_str(), nullptr, nullptr, const_cast<char* const*>(args.data()),
                          environ) == 0;
    if (ok) {
        // It may load a picture from disk; give it a while, but never hang the start-up on it.
        int status = 0;
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // WNOHANG returns 0 while the child still runs, so this looks every 20 ms for up to 10
        // seconds. After the kill, the blocking wait collects the child so that no zombie stays,
        // and the status of -1 counts as a failure below.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ok = status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A pixmap has no visual of its own; it was made with the window's depth, so the window's
    // visual describes its pixels.
    if (ok) ok = ReadDesktopFromWindow(display, pixmap, attributes.visual, width, height);
    XFreePixmap(display, pixmap);
    XSync(display, False);
    return ok;
}

void ReduceDesktopIntoBackground(const FrameView& background, int pixelSize) {
    ReduceDesktopPicture(DesktopPicture, pixelSize, Palettes.SystemPaletteCopy.Entries, background);
}

double MeanRemapDistance(const FrameView& background) {
    return MeanDesktopDistance(DesktopPicture, 1, background, ColourTable);
}

}  // namespace gw
