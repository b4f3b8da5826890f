// The X11 side of the saver's window: two connections (one for events on the main thread, one
// for drawing, used only under the FrameLock), the window and the image it is shown through.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/present.h"

namespace gw {

struct X11Window {
    Display* Events;   // the main thread's connection
    Display* Drawing;  // the presenting threads' connection
    Window Id;
    bool Foreign;      // the root or a window given to us: never mapped or destroyed here
    int Width;         // as last configured
    int Height;
    int PixelSize;     // screen pixels a side for each frame pixel; set by the host before a start
    Visual* WindowVisual;
    int Depth;
    GC Gc;
    XImage* Image;     // the converted frame, ImageWidth x ImageHeight blocks of ImageBlock pixels a side
    XShmSegmentInfo Shm;
    bool UsingShm;
    int ImageWidth;
    int ImageHeight;
    int ImageBlock;
    uint32_t PixelOf[256];      // the window's pixel value for each palette index
    PresentColours LastColours;
    bool HaveColours;
    std::vector<uint8_t> Shown;  // the indices the image holds now, W x H
    // Per row, the columns that hold a colour-cycled index: a colour cycle touches only these.
    std::vector<std::vector<uint16_t>> CycledAt;
    bool ImageValid;             // the image holds a whole converted frame
    std::atomic<bool> CloseRequested;
    std::atomic<bool> Failed;    // start-up could not build what the saver needs
};

// The screen's size, for the window nullptr.
extern int X11ScreenWidth;
extern int X11ScreenHeight;
// Set by the error handler when a window or drawable we use went away.
extern std::atomic<bool> X11WindowGone;

// Puts the whole image to the window again (after an expose); call under the FrameLock.
void RepaintWindow(X11Window& window);
// Frees the image and its shared memory; call under the FrameLock or before any thread runs.
void FreeWindowImage(X11Window& window);
// Installs the error handler that keeps a vanished window from ending the program.
void InstallX11ErrorHandler();

}  // namespace gw
