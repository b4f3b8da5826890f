#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/present.h"
#include "platform/x11/x11_window.h"

namespace gw {

namespace {

std::atomic<bool> shmRefused{false};
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

int OnAttachError(Display*, XErrorEvent*) {
    shmRefused = true;
    return 0;
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

int Bits(unsigned long mask) {
    int bits = 0;
    for (mask >>= Shift(mask); mask & 1; mask >>= 1) ++bits;
    return bits;
}

// A colour channel of the visual: where its bits lie in a pixel value and how many there are.
struct Channel {
    unsigned long Mask;
    int Shift;
    int Bits;
};

Channel ChannelOf(unsigned long mask) { return {mask, Shift(mask), Bits(mask)}; }

unsigned long Scale(uint8_t value, const Channel& c) {
    unsigned long v = c.Bits >= 8 ? static_cast<unsigned long>(value) << (c.Bits - 8) : value >> (8 - c.Bits);
    return (v << c.Shift) & c.Mask;
}

// Values for an image whose byte order is not the host's are stored swapped, so that the
// portable writer can store them as host integers.
const int HostByteOrder = [] {
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first ? LSBFirst : MSBFirst;
}();

uint32_t InImageOrder(const XImage* image, uint32_t value) {
    if (image->byte_order == HostByteOrder) return value;
    if (image->bits_per_pixel == 16) return static_cast<uint32_t>(__builtin_bswap16(static_cast<uint16_t>(value)));
    if (image->bits_per_pixel == 32) return __builtin_bswap32(value);
    return value;  // XPutPixel orders the bytes itself
}

// Ten times a second with the colour cycle, so the masks are read once, not per colour.
void BuildPixelTable(X11Window& window, const PresentColours& colours) {
    const Visual* v = window.WindowVisual;
    const Channel red = ChannelOf(v->red_mask), green = ChannelOf(v->green_mask), blue = ChannelOf(v->blue_mask);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* q = colours.Quads[i];
        window.PixelOf[i] =
            InImageOrder(window.Image, static_cast<uint32_t>(Scale(q[2], red) | Scale(q[1], green) | Scale(q[0], blue)));
    }
}

bool TryShmImage(X11Window& window, int width, int height) {
    Display* d = window.Drawing;
    if (shmRefused || !XShmQueryExtension(d)) return false;
    XImage* image = XShmCreateImage(d, window.WindowVisual, window.Depth, ZPixmap, nullptr, &window.Shm,
                                    width, height);
    if (!image) return false;
    window.Shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (window.Shm.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    window.Shm.shmaddr = image->data = static_cast<char*>(shmat(window.Shm.shmid, nullptr, 0));
    window.Shm.readOnly = False;
    if (window.Shm.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(window.Shm.shmid, IPC_RMID, nullptr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    // A server on another machine cannot attach; the refusal arrives as an error.
    XSync(d, False);
    previousHandler = XSetErrorHandler(OnAttachError);
    XShmAttach(d, &window.Shm);
    XSync(d, False);
    XSetErrorHandler(previousHandler);
    shmctl(window.Shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (shmRefused) {
        shmdt(window.Shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    window.Image = image;
    window.UsingShm = true;
    window.PutsInFlight = 0;
    window.ShmCompletionType = XShmGetEventBase(d) + ShmCompletion;
    return true;
}

// Waits until the server has read the image for every put sent, so that it may be written. The
// completions have almost always arrived by the next frame; when one has not, one round trip
// makes sure, since the server handles requests in order.
void AwaitPuts(X11Window& window) {
    if (!window.PutsInFlight || X11ConnectionLost) return;
    XEvent event;
    while (window.PutsInFlight > 0 && XCheckTypedEvent(window.Drawing, window.ShmCompletionType, &event))
        --window.PutsInFlight;
    if (window.PutsInFlight > 0) {
        XSync(window.Drawing, False);
        while (XCheckTypedEvent(window.Drawing, window.ShmCompletionType, &event)) {}
    }
    window.PutsInFlight = 0;
}

int BlockSide(const X11Window& window) { return window.PixelSize > 1 ? window.PixelSize : 1; }

// The portable writer stores 16- and 32-bit pixels itself; other formats take XPutPixel.
bool WritesDirectly(const XImage* image) { return image->bits_per_pixel == 16 || image->bits_per_pixel == 32; }

// For an image of another format: every frame pixel through XPutPixel, as blocks of the pixel size.
void PutPixelsWhole(X11Window& window, const FrameView& frame) {
    XImage* image = window.Image;
    const int block = window.ImageBlock;
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* source = ViewPixel(frame, FrameOriginX, FrameOriginY + y);
        for (int x = 0; x < frame.Width; ++x)
            for (int row = 0; row < block; ++row)
                for (int k = 0; k < block; ++k)
                    XPutPixel(image, x * block + k, y * block + row, window.PixelOf[source[x]]);
    }
}

// The image is the frame enlarged by the window's pixel size; ImageWidth and ImageHeight, like
// Shown, count frame pixels.
bool MakeImage(X11Window& window, int width, int height) {
    FreeWindowImage(window);
    const int block = BlockSide(window);
    if (!TryShmImage(window, width * block, height * block)) {
        XImage* image = XCreateImage(window.Drawing, window.WindowVisual, window.Depth, ZPixmap, 0, nullptr,
                                     width * block, height * block, 32, 0);
        if (!image) return false;
        image->data =
            static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line) * height * block, 1));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
        window.Image = image;
        window.UsingShm = false;
    }
    window.ImageWidth = width;
    window.ImageHeight = height;
    window.ImageBlock = block;
    window.HaveColours = false;  // the values depend on the image's byte order
    XImage* image = window.Image;
    if (WritesDirectly(image)) {
        const ImageTarget target = {reinterpret_cast<uint8_t*>(image->data), image->bytes_per_line,
                                    image->bits_per_pixel / 8, block};
        if (!ResetShownImage(window.Shown, target, width, height)) {
            FreeWindowImage(window);
            return false;
        }
    }
    window.ImageValid = false;
    return true;
}

using Area = ShownArea;

// Sends the blocks of the frame pixels in frameArea (frame pixels) that lie in the window.
void PutArea(X11Window& window, const Area& frameArea) {
    const int block = window.ImageBlock > 1 ? window.ImageBlock : 1;
    Area area;
    area.Add(frameArea.Left * block, frameArea.Top * block, frameArea.Right * block, frameArea.Bottom * block);
    int right = std::min({area.Right, window.Width, window.ImageWidth * block});
    int bottom = std::min({area.Bottom, window.Height, window.ImageHeight * block});
    if (right <= area.Left || bottom <= area.Top) return;
    int width = right - area.Left, height = bottom - area.Top;
    if (window.UsingShm) {
        XShmPutImage(window.Drawing, window.Id, window.Gc, window.Image, area.Left, area.Top, area.Left, area.Top,
                     width, height, True);
        ++window.PutsInFlight;
    } else {
        XPutImage(window.Drawing, window.Id, window.Gc, window.Image, area.Left, area.Top, area.Left, area.Top,
                  width, height);
    }
    XFlush(window.Drawing);
}

}  // namespace

void FreeWindowImage(X11Window& window) {
    if (!window.Image) return;
    if (window.UsingShm) {
        // On a cut connection a request that waits for the server may never return.
        if (!X11ConnectionLost) {
            AwaitPuts(window);
            XShmDetach(window.Drawing, &window.Shm);
            XSync(window.Drawing, False);
        }
        window.PutsInFlight = 0;
        shmdt(window.Shm.shmaddr);
        window.Image->data = nullptr;
    }
    XDestroyImage(window.Image);
    window.Image = nullptr;
    window.UsingShm = false;
    window.ImageWidth = window.ImageHeight = 0;
    window.ImageBlock = 0;
    window.ImageValid = false;
    FreeShownImage(window.Shown);
}

void RepaintWindow(X11Window& window) {
    if (!window.Image || !window.ImageValid || X11ConnectionLost) return;
    Area all;
    all.Add(0, 0, window.ImageWidth, window.ImageHeight);
    PutArea(window, all);
}

namespace {

// Only the pixels whose index differs from what the window shows are converted and sent; a colour
// cycle rewrites only the pixels of the indices whose colour moved, unless other colours changed.
bool PresentChangedPixels(X11Window& window, const FrameView& frame, const PresentArea& changedArea,
                          const PresentColours& colours) {
    // Nothing can reach a screen through a cut connection; taking the frame keeps it from being
    // handed again until the main thread has stopped the workers.
    if (X11ConnectionLost) return true;
    if (window.Hidden) return false;
    AwaitPuts(window);
    int width = frame.Width, height = frame.Height;
    if (width <= 0 || height <= 0) return false;
    if ((!window.Image || window.ImageWidth != width || window.ImageHeight != height ||
         window.ImageBlock != BlockSide(window)) &&
        !MakeImage(window, width, height))
        return false;
    if (!window.HaveColours || std::memcmp(&colours, &window.LastColours, sizeof colours) != 0) {
        BuildPixelTable(window, colours);
        window.LastColours = colours;
        window.HaveColours = true;
    }
    Area sent;
    if (!WritesDirectly(window.Image)) {
        PutPixelsWhole(window, frame);
        sent.Add(0, 0, width, height);
    } else {
        if (!window.ImageValid) window.Shown.Valid = false;
        if (!UpdateShownImage(window.Shown, frame, changedArea, window.PixelOf, sent)) {
            window.ImageValid = false;
            return false;
        }
    }
    window.ImageValid = true;
    if (!sent.Empty()) PutArea(window, sent);
    return true;
}

}  // namespace

// A frame that cannot be converted for want of memory is not taken: its area stays pending, and
// the next try converts the whole frame afresh.
bool PlatformPresentFrame(WindowHandle handle, const FrameView& frame, const PresentArea& changedArea,
                          const PresentColours& colours) {
    if (!handle || !frame.PixelOrigin) return false;
    return PresentChangedPixels(*static_cast<X11Window*>(handle), frame, changedArea, colours);
}

}  // namespace gw
