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
#include "render/shown_image.h"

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
    // Shared-memory puts the server may still be reading from the image: each ends with a
    // completion event, so a put costs no round trip and the image waits only when written again.
    int PutsInFlight;
    int ShmCompletionType;
    int ImageWidth;
    int ImageHeight;
    int ImageBlock;
    uint32_t PixelOf[256];      // the image's pixel value for each palette index in LastColours
    PresentColours LastColours;
    bool HaveColours;            // PixelOf is built for LastColours and this image
    // The indices the image shows and where the cycled ones lie, for a 16- or 32-bit image;
    // other images are converted whole through XPutPixel.
    ShownImage Shown;
    bool ImageValid;             // the image holds a whole converted frame
    // Unmapped or wholly covered: frames are not taken (the shell keeps their changed area for
    // the first one after the window shows again), so nothing is drawn that cannot be seen.
    std::atomic<bool> Hidden;
    std::atomic<bool> CloseRequested;
    std::atomic<bool> Failed;    // start-up could not build what the saver needs
};

// The screen's size, for the window nullptr.
extern int X11ScreenWidth;
extern int X11ScreenHeight;
// Set by the error handler when a window or drawable we use went away.
extern std::atomic<bool> X11WindowGone;
// Set when a connection to the server was cut; nothing more can be drawn or read.
extern std::atomic<bool> X11ConnectionLost;

// Puts the whole image to the window again (after an expose); call under the FrameLock.
void RepaintWindow(X11Window& window);
// Frees the image and its shared memory; call under the FrameLock or before any thread runs.
void FreeWindowImage(X11Window& window);
// Installs the error handlers: a vanished window does not end the program, and a cut connection
// sets X11ConnectionLost and writes a byte to wakeFd (-1: none) for the main loop to notice.
void InstallX11ErrorHandler(int wakeFd);
// Keeps Xlib from ending the process when this connection is cut (where Xlib allows it).
void KeepX11ConnectionOnIOError(Display* display);
// Shows the root's own background (or the wallpaper a desktop named for it) where the city was.
void GiveBackRoot(Display* display, Window root);

}  // namespace gw
