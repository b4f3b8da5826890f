#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

#include "platform/present.h"
#include "platform/x11/x11_window.h"
#include "shell/frame_buffers.h"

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

unsigned long Scale(uint8_t value, unsigned long mask) {
    int bits = Bits(mask);
    unsigned long v = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (v << Shift(mask)) & mask;
}

void BuildPixelTable(X11Window& window, const PresentColours& colours) {
    Visual* v = window.WindowVisual;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* q = colours.Quads[i];
        window.PixelOf[i] = static_cast<uint32_t>(Scale(q[2], v->red_mask) | Scale(q[1], v->green_mask) |
                                                  Scale(q[0], v->blue_mask));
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
    return true;
}

bool MakeImage(X11Window& window, int width, int height) {
    FreeWindowImage(window);
    if (!TryShmImage(window, width, height)) {
        XImage* image = XCreateImage(window.Drawing, window.WindowVisual, window.Depth, ZPixmap, 0, nullptr,
                                     width, height, 32, 0);
        if (!image) return false;
        image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line) * height, 1));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
        window.Image = image;
        window.UsingShm = false;
    }
    window.ImageWidth = width;
    window.ImageHeight = height;
    window.Shown.assign(static_cast<size_t>(width) * height, 0);
    window.ImageValid = false;
    return true;
}

void ConvertRow(X11Window& window, const uint8_t* source, int y, int width) {
    XImage* image = window.Image;
    char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
    const uint32_t* pixelOf = window.PixelOf;
    if (image->bits_per_pixel == 32) {
        auto* out = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x) out[x] = pixelOf[source[x]];
    } else if (image->bits_per_pixel == 16) {
        auto* out = reinterpret_cast<uint16_t*>(row);
        for (int x = 0; x < width; ++x) out[x] = static_cast<uint16_t>(pixelOf[source[x]]);
    } else {
        for (int x = 0; x < width; ++x) XPutPixel(image, x, y, pixelOf[source[x]]);
    }
}

void PutRows(X11Window& window, int first, int last) {
    int width = window.Width < window.ImageWidth ? window.Width : window.ImageWidth;
    int bottom = window.Height < last + 1 ? window.Height : last + 1;
    if (width <= 0 || bottom <= first) return;
    if (window.UsingShm) {
        XShmPutImage(window.Drawing, window.Id, window.Gc, window.Image, 0, first, 0, first, width,
                     bottom - first, False);
        XSync(window.Drawing, False);  // the image may be written again right after this
    } else {
        XPutImage(window.Drawing, window.Id, window.Gc, window.Image, 0, first, 0, first, width, bottom - first);
        XFlush(window.Drawing);
    }
}

}  // namespace

void FreeWindowImage(X11Window& window) {
    if (!window.Image) return;
    if (window.UsingShm) {
        XShmDetach(window.Drawing, &window.Shm);
        XSync(window.Drawing, False);
        shmdt(window.Shm.shmaddr);
        window.Image->data = nullptr;
    }
    XDestroyImage(window.Image);
    window.Image = nullptr;
    window.UsingShm = false;
    window.ImageWidth = window.ImageHeight = 0;
    window.ImageValid = false;
}

void RepaintWindow(X11Window& window) {
    if (window.Image && window.ImageValid) PutRows(window, 0, window.ImageHeight - 1);
}

// Only rows whose indices differ from what the window shows are converted and sent, unless the
// colours changed, which touches every pixel.
void PlatformPresentFrame(WindowHandle handle, const PresentColours& colours) {
    if (!handle || !Buffers.Frame.PixelOrigin) return;
    auto& window = *static_cast<X11Window*>(handle);
    int width = Buffers.W, height = Buffers.H;
    if (width <= 0 || height <= 0) return;
    if ((!window.Image || window.ImageWidth != width || window.ImageHeight != height) &&
        !MakeImage(window, width, height))
        return;
    bool whole = !window.ImageValid;
    if (!window.HaveColours || std::memcmp(&colours, &window.LastColours, sizeof colours) != 0) {
        BuildPixelTable(window, colours);
        window.LastColours = colours;
        window.HaveColours = true;
        whole = true;
    }
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = BufferPixel(Buffers.Frame, FrameOriginX, FrameOriginY + y);
        uint8_t* shown = window.Shown.data() + static_cast<size_t>(y) * width;
        if (!whole && std::memcmp(source, shown, width) == 0) continue;
        std::memcpy(shown, source, width);
        ConvertRow(window, source, y, width);
        if (first < 0) first = y;
        last = y;
    }
    window.ImageValid = true;
    if (first >= 0) PutRows(window, first, last);
}

}  // namespace gw
