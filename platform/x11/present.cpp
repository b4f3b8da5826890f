#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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

// Ten times a second with the colour cycle, so the masks are read once, not per colour.
void BuildPixelTable(X11Window& window, const PresentColours& colours) {
    const Visual* v = window.WindowVisual;
    const Channel red = ChannelOf(v->red_mask), green = ChannelOf(v->green_mask), blue = ChannelOf(v->blue_mask);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* q = colours.Quads[i];
        window.PixelOf[i] = static_cast<uint32_t>(Scale(q[2], red) | Scale(q[1], green) | Scale(q[0], blue));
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

bool IsCycledIndex(int index) { return (index >= 171 && index <= 219) || (index >= 224 && index <= 233); }

int BlockSide(const X11Window& window) { return window.PixelSize > 1 ? window.PixelSize : 1; }

// A block of block x block screen pixels for frame pixel (x, y), for a pixel size above 1.
void StoreBlock(XImage* image, int block, int x, int y, uint32_t value) {
    char* line = image->data + static_cast<size_t>(y) * block * image->bytes_per_line;
    for (int row = 0; row < block; ++row, line += image->bytes_per_line) {
        if (image->bits_per_pixel == 32) {
            uint32_t* out = reinterpret_cast<uint32_t*>(line) + x * block;
            for (int k = 0; k < block; ++k) out[k] = value;
        } else if (image->bits_per_pixel == 16) {
            uint16_t* out = reinterpret_cast<uint16_t*>(line) + x * block;
            for (int k = 0; k < block; ++k) out[k] = static_cast<uint16_t>(value);
        } else {
            for (int k = 0; k < block; ++k) XPutPixel(image, x * block + k, y * block + row, value);
        }
    }
}

// The one place where a frame pixel reaches the image: a block of the window's pixel size a side.
inline void StorePixel(const X11Window& window, int x, int y, uint32_t value) {
    XImage* image = window.Image;
    if (window.ImageBlock > 1) {
        StoreBlock(image, window.ImageBlock, x, y, value);
        return;
    }
    char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
    switch (image->bits_per_pixel) {
        case 32: reinterpret_cast<uint32_t*>(row)[x] = value; break;
        case 16: reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value); break;
        default: XPutPixel(image, x, y, value); break;
    }
}

void ForgetPositions(X11Window& window) {
    for (int i = 0; i < 256; ++i) {
        window.PositionsOf[i].clear();
        window.LeftSince[i].clear();
        window.ExtentOf[i][0] = window.ExtentOf[i][1] = INT32_MAX;
        window.ExtentOf[i][2] = window.ExtentOf[i][3] = -1;
    }
}

void AddPosition(X11Window& window, int index, int x, int y) {
    window.PositionsOf[index].push_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(window.ImageWidth) +
                                        static_cast<uint32_t>(x));
    int* extent = window.ExtentOf[index];
    extent[0] = std::min(extent[0], x), extent[1] = std::min(extent[1], y);
    extent[2] = std::max(extent[2], x + 1), extent[3] = std::max(extent[3], y + 1);
}

// Drops the entries of index whose pixel shows another index now, and the second entry of a
// pixel that left and came back; the box shrinks to what is left.
void TidyPositions(X11Window& window, int index) {
    std::vector<uint32_t>& list = window.PositionsOf[index];
    std::sort(list.begin(), list.end());
    const uint8_t* shown = window.Shown.data();
    const size_t width = static_cast<size_t>(window.ImageWidth);
    std::vector<uint32_t> kept;
    kept.swap(list);
    window.LeftSince[index].clear();
    window.ExtentOf[index][0] = window.ExtentOf[index][1] = INT32_MAX;
    window.ExtentOf[index][2] = window.ExtentOf[index][3] = -1;
    uint32_t previous = UINT32_MAX;
    for (uint32_t p : kept) {
        if (p == previous || shown[p] != index) continue;
        previous = p;
        AddPosition(window, index, static_cast<int>(p % width), static_cast<int>(p / width));
    }
}

// A list tidied when half of it may be stale costs no more than the writes it saves.
bool WorthTidying(const X11Window& window, int index) {
    const size_t left = window.LeftSince[index].size();
    return left > 64 && left * 2 > window.PositionsOf[index].size();
}

// Whether only the colour-cycled entries differ between the two tables.
bool OnlyCycledColoursDiffer(const PresentColours& a, const PresentColours& b) {
    for (int i = 0; i < 256; ++i)
        if (!IsCycledIndex(i) && std::memcmp(a.Quads[i], b.Quads[i], 4) != 0) return false;
    return true;
}

// Converts every pixel and lists the cycled ones afresh.
void ConvertWholeFrame(X11Window& window, const FrameView& frame) {
    ForgetPositions(window);
    const int width = frame.Width;
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* source = ViewPixel(frame, FrameOriginX, FrameOriginY + y);
        uint8_t* shown = window.Shown.data() + static_cast<size_t>(y) * width;
        std::memcpy(shown, source, width);
        for (int x = 0; x < width; ++x) {
            StorePixel(window, x, y, window.PixelOf[shown[x]]);
            if (IsCycledIndex(shown[x])) AddPosition(window, shown[x], x, y);
        }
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
    try {
        window.Shown.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        FreeWindowImage(window);
        return false;
    }
    ForgetPositions(window);
    window.ImageValid = false;
    return true;
}

struct Area {
    int Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;  // right and bottom exclusive
    void Add(int left, int top, int right, int bottom) {
        Left = std::min(Left, left), Top = std::min(Top, top);
        Right = std::max(Right, right), Bottom = std::max(Bottom, bottom);
    }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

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
        XFlush(window.Drawing);
        ++window.PutsInFlight;
    } else {
        XPutImage(window.Drawing, window.Id, window.Gc, window.Image, area.Left, area.Top, area.Left, area.Top,
                  width, height);
        XFlush(window.Drawing);
    }
}

// Brings the image to the frame inside box (window pixels) where the indices differ from what it
// shows, and grows sent by what it wrote.
void ConvertChangedPixels(X11Window& window, const FrameView& frame, const Area& box, Area& sent) {
    const int width = frame.Width;
    for (int y = box.Top; y < box.Bottom; ++y) {
        const uint8_t* source = ViewPixel(frame, FrameOriginX, FrameOriginY + y);
        uint8_t* shown = window.Shown.data() + static_cast<size_t>(y) * width;
        if (std::memcmp(source + box.Left, shown + box.Left, box.Right - box.Left) == 0) continue;
        int left = box.Left, right = box.Right;
        while (source[left] == shown[left]) ++left;
        while (source[right - 1] == shown[right - 1]) --right;
        for (int x = left; x < right; ++x) {
            const uint8_t was = shown[x], now = source[x];
            if (was == now) continue;
            if (IsCycledIndex(was)) window.LeftSince[was].push_back(static_cast<uint32_t>(y * width + x));
            if (IsCycledIndex(now)) AddPosition(window, now, x, y);
            shown[x] = now;
            StorePixel(window, x, y, window.PixelOf[now]);
        }
        sent.Add(left, y, right, y + 1);
    }
    // An index whose colour stays still for long must not gather leavers without end.
    for (int index = 0; index < 256; ++index)
        if (IsCycledIndex(index) && WorthTidying(window, index)) TidyPositions(window, index);
}

// Rewrites the pixels of every index whose colour moved, and grows sent by where they lie.
// The moved indices' positions lie all over the screen, one list each: taking them list by list
// sweeps the whole image once per index. They are taken instead in bands of rows, every list's
// positions of a band together, so each band of the image is written while it is in the cache.
// The lists are mostly in row order (a tidy sorts them); a position added out of order is
// simply taken in a later band.
constexpr int RewriteBandRows = 16;

void RewriteMovedIndices(X11Window& window, const bool (&moved)[256], Area& sent) {
    const uint8_t* shown = window.Shown.data();
    const size_t width = static_cast<size_t>(window.ImageWidth);
    // An image of one 32-bit pixel a frame pixel, rows packed, is the frame's own layout: a
    // position is then the offset of its pixel in the image too.
    const XImage* image = window.Image;
    uint32_t* direct = window.ImageBlock <= 1 && image->bits_per_pixel == 32 &&
                               static_cast<size_t>(image->bytes_per_line) == width * 4
                           ? reinterpret_cast<uint32_t*>(image->data)
                           : nullptr;
    int indices[256];
    size_t next[256];
    int count = 0;
    for (int index = 0; index < 256; ++index) {
        if (!moved[index]) continue;
        if (WorthTidying(window, index)) TidyPositions(window, index);
        const int* extent = window.ExtentOf[index];
        if (extent[2] > extent[0]) sent.Add(extent[0], extent[1], extent[2], extent[3]);
        indices[count] = index;
        next[count] = 0;
        ++count;
    }
    for (int bandEnd = RewriteBandRows;; bandEnd += RewriteBandRows) {
        const bool last = bandEnd >= window.ImageHeight;
        const uint32_t limit = last ? UINT32_MAX : static_cast<uint32_t>(bandEnd * width);
        for (int k = 0; k < count; ++k) {
            const int index = indices[k];
            const std::vector<uint32_t>& positions = window.PositionsOf[index];
            const uint32_t pixel = window.PixelOf[index];
            size_t i = next[k];
            if (direct) {
                for (; i < positions.size() && positions[i] < limit; ++i) direct[positions[i]] = pixel;
            } else {
                for (; i < positions.size() && positions[i] < limit; ++i)
                    StorePixel(window, static_cast<int>(positions[i] % width), static_cast<int>(positions[i] / width),
                               pixel);
            }
            next[k] = i;
        }
        if (last) break;
    }
    // Every stale entry of a list is a pixel that left its index since the tidy: those few are
    // put back to what they show once all lists are written.
    for (int k = 0; k < count; ++k)
        for (uint32_t p : window.LeftSince[indices[k]]) {
            const uint32_t now = window.PixelOf[shown[p]];
            if (direct)
                direct[p] = now;
            else
                StorePixel(window, static_cast<int>(p % width), static_cast<int>(p / width), now);
        }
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
    ForgetPositions(window);
}

void RepaintWindow(X11Window& window) {
    if (!window.Image || !window.ImageValid || X11ConnectionLost) return;
    Area all;
    all.Add(0, 0, window.ImageWidth, window.ImageHeight);
    PutArea(window, all);
}

namespace {

// Lets go of every list of cycled pixels, so that memory is there again for the next try.
void DropPositions(X11Window& window) {
    for (std::vector<uint32_t>& list : window.PositionsOf) std::vector<uint32_t>().swap(list);
    ForgetPositions(window);
}

bool PresentChangedPixels(X11Window& window, const FrameView& frame, const PresentArea& changedArea,
                          const PresentColours& colours);

}  // namespace

// A frame that cannot be converted for want of memory is not taken: its area stays pending, and
// the next try converts the whole frame afresh.
bool PlatformPresentFrame(WindowHandle handle, const FrameView& frame, const PresentArea& changedArea,
                          const PresentColours& colours) {
    if (!handle || !frame.PixelOrigin) return false;
    auto& window = *static_cast<X11Window*>(handle);
    try {
        return PresentChangedPixels(window, frame, changedArea, colours);
    } catch (const std::bad_alloc&) {
        window.ImageValid = false;
        DropPositions(window);
        return false;
    }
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
    // A position is the pixel's offset in the frame, kept in 32 bits.
    bool convertAll = !window.ImageValid || static_cast<uint64_t>(width) * height >= UINT32_MAX;
    bool moved[256] = {};
    bool anyMoved = false;
    if (!window.HaveColours || std::memcmp(&colours, &window.LastColours, sizeof colours) != 0) {
        if (window.HaveColours && OnlyCycledColoursDiffer(colours, window.LastColours)) {
            for (int i = 0; i < 256; ++i)
                anyMoved |= moved[i] = std::memcmp(colours.Quads[i], window.LastColours.Quads[i], 4) != 0;
        } else {
            convertAll = true;
        }
        BuildPixelTable(window, colours);
        window.LastColours = colours;
        window.HaveColours = true;
    }
    Area sent;
    if (convertAll) {
        ConvertWholeFrame(window, frame);
        sent.Add(0, 0, width, height);
    } else {
        // Only the pending area can hold new indices (all of the frame when it is not known);
        // elsewhere at most the cycled colours moved.
        Area box;
        const Rect pending = changedArea.Area;
        if (changedArea.Whole)
            box.Add(0, 0, width, height);
        else
            box.Add(std::clamp(pending.left - FrameOriginX, 0, width), std::clamp(pending.top - FrameOriginY, 0, height),
                    std::clamp(pending.right - FrameOriginX, 0, width),
                    std::clamp(pending.bottom - FrameOriginY, 0, height));
        if (!box.Empty()) ConvertChangedPixels(window, frame, box, sent);
        if (anyMoved) RewriteMovedIndices(window, moved, sent);
    }
    window.ImageValid = true;
    if (!sent.Empty()) PutArea(window, sent);
    return true;
}

}  // namespace

}  // namespace gw
