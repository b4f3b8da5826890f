// The X11 presenter as it was before the per-index position records: every row a step touched is
// scanned again across the whole width, and a cycle rewrites every cycled pixel. Kept only as
// the benchmarks' baseline.
#include <atomic>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/present.h"
#include "bench/x11/row_scan_present.h"

namespace gw {
namespace rowscan {

namespace {

// Once set this stays set, so every later image in the process uses XPutImage without trying
// shared memory again.
std::atomic<bool> shmRefused{false};
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

// Xlib's error handler serves the whole process, so this one is installed just around the attach.
// Any error that arrives meanwhile counts as a refusal.
int OnAttachError(Display*, XErrorEvent*) {
    shmRefused = true;
    return 0;
}

// Position of the lowest set bit: 0x07E0 gives 5. The test for zero ends the loop for an empty
// mask.
int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

// Length of the run of ones that starts at the lowest set bit: 0xF800 is shifted down to 0x1F and
// gives 5.
int Bits(unsigned long mask) {
    int bits = 0;
    for (mask >>= Shift(mask); mask & 1; mask >>= 1) ++bits;
    return bits;
}

// Fits an 8-bit value to the mask's width and moves it into place. For 200 and mask 0x07E0 there
// are 6 bits, so 200 >> 2 is 50, and 50 << 5 is 0x640.
unsigned long Scale(uint8_t value, unsigned long mask) {
    int bits = Bits(mask);
    unsigned long v = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (v << Shift(mask)) & mask;
}

void BuildPixelTable(RowScanWindow& window, const PresentColours& colours) {
    Visual* v = window.WindowVisual;
    for (int i = 0; i < 256; ++i) {
        // The quads hold blue, green and red in that order, so byte 2 goes to the red mask.
        const uint8_t* q = colours.Quads[i];
        window.PixelOf[i] = static_cast<uint32_t>(Scale(q[2], v->red_mask) | Scale(q[1], v->green_mask) |
                                                  Scale(q[0], v->blue_mask));
    }
}

// Each failure gives back what was made so far and returns false, so that MakeImage can turn to an
// ordinary image.
bool TryShmImage(RowScanWindow& window, int width, int height) {
    Display* d = window.Drawing;
    if (shmRefused || !XShmQueryExtension(d)) return false;
    XImage* image = XShmCreateImage(d, window.WindowVisual, window.Depth, ZPixmap, nullptr, &window.Shm,
                                    width, height);
    if (!image) return false;
    // The size comes from the image's own bytes_per_line, since Xlib may pad the rows.
    window.Shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (window.Shm.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    window.Shm.shmaddr = image->data = static_cast<char*>(shmat(window.Shm.shmid, nullptr, 0));
    window.Shm.readOnly = False;
    if (window.Shm.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(window.Shm.shmid, IPC_RMID, nullptr);
        // XDestroyImage also frees the data it finds, and a shared segment did not come from
        // malloc, so the pointer is cleared first.
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    // A server on another machine cannot attach; the refusal arrives as an error.
    XSync(d, False);
    // The sync above has already brought in the errors of earlier requests, so they still went to
    // the old handler. The sync after the attach waits for the server's answer; without it a
    // refusal could arrive once the old handler is back, and Xlib's default one ends the program.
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

// Replaces the image and every record that depends on its size. ImageValid stays false until a
// present has filled the image, because the zeros in Shown do not describe pixels that were
// converted.
bool MakeImage(RowScanWindow& window, int width, int height) {
    FreeWindowImage(window);
    if (!TryShmImage(window, width, height)) {
        XImage* image = XCreateImage(window.Drawing, window.WindowVisual, window.Depth, ZPixmap, 0, nullptr,
                                     width, height, 32, 0);
        if (!image) return false;
        // XDestroyImage releases this memory with free, so it must come from the malloc family.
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
    window.CycledAt.assign(height, {});
    window.ImageValid = false;
    return true;
}

// Both ranges include their ends; 220 to 223 lie between them and do not cycle. If an index
// outside them changed colour, OnlyCycledColoursDiffer would return false and the whole frame
// would be converted again.
bool IsCycledIndex(int index) { return (index >= 171 && index <= 219) || (index >= 224 && index <= 233); }

// Converts columns left up to, but not including, right. Images of 32 and 16 bits per pixel are
// written directly; XPutPixel handles the other formats more slowly.
void WritePixels(RowScanWindow& window, const uint8_t* source, int y, int left, int right) {
    XImage* image = window.Image;
    char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
    const uint32_t* pixelOf = window.PixelOf;
    if (image->bits_per_pixel == 32) {
        auto* out = reinterpret_cast<uint32_t*>(row);
        for (int x = left; x < right; ++x) out[x] = pixelOf[source[x]];
    } else if (image->bits_per_pixel == 16) {
        auto* out = reinterpret_cast<uint16_t*>(row);
        for (int x = left; x < right; ++x) out[x] = static_cast<uint16_t>(pixelOf[source[x]]);
    } else {
        for (int x = left; x < right; ++x) XPutPixel(image, x, y, pixelOf[source[x]]);
    }
}

// Rewrites the columns recorded for row y in the current colours, so the record must have been
// made for that row by FindCycledColumns.
void WriteCycledPixels(RowScanWindow& window, const uint8_t* shown, int y) {
    XImage* image = window.Image;
    char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
    const uint32_t* pixelOf = window.PixelOf;
    const std::vector<uint16_t>& columns = window.CycledAt[y];
    if (image->bits_per_pixel == 32) {
        auto* out = reinterpret_cast<uint32_t*>(row);
        for (uint16_t x : columns) out[x] = pixelOf[shown[x]];
    } else if (image->bits_per_pixel == 16) {
        auto* out = reinterpret_cast<uint16_t*>(row);
        for (uint16_t x : columns) out[x] = static_cast<uint16_t>(pixelOf[shown[x]]);
    } else {
        for (uint16_t x : columns) XPutPixel(image, x, y, pixelOf[shown[x]]);
    }
}

// Columns are stored in ascending order, and RowScanPresent relies on this when it takes front and
// back as the row's extent. They are 16 bits wide, so the width may not exceed 65535.
void FindCycledColumns(RowScanWindow& window, const uint8_t* shown, int y, int width) {
    std::vector<uint16_t>& columns = window.CycledAt[y];
    columns.clear();
    for (int x = 0; x < width; ++x)
        if (IsCycledIndex(shown[x])) columns.push_back(static_cast<uint16_t>(x));
}

// Whether only the colour-cycled entries differ between the two tables.
bool OnlyCycledColoursDiffer(const PresentColours& a, const PresentColours& b) {
    for (int i = 0; i < 256; ++i)
        if (!IsCycledIndex(i) && std::memcmp(a.Quads[i], b.Quads[i], 4) != 0) return false;
    return true;
}

// Starts inside out, so the first Add sets all four edges and an untouched area is empty. Adding
// 10,5,20,6 and then 2,9,4,10 gives 2,5,20,10.
struct Area {
    int Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;  // right and bottom exclusive
    void Add(int left, int top, int right, int bottom) {
        Left = std::min(Left, left), Top = std::min(Top, top);
        Right = std::max(Right, right), Bottom = std::max(Bottom, bottom);
    }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

void PutArea(RowScanWindow& window, const Area& area) {
    // The window may have another size than the image, so the area is cut to the smaller of the
    // two.
    int right = std::min({area.Right, window.Width, window.ImageWidth});
    int bottom = std::min({area.Bottom, window.Height, window.ImageHeight});
    if (right <= area.Left || bottom <= area.Top) return;
    int width = right - area.Left, height = bottom - area.Top;
    if (window.UsingShm) {
        XShmPutImage(window.Drawing, window.Id, window.Gc, window.Image, area.Left, area.Top, area.Left, area.Top,
                     width, height, False);
        XSync(window.Drawing, False);  // the image may be written again right after this
    } else {
        XPutImage(window.Drawing, window.Id, window.Gc, window.Image, area.Left, area.Top, area.Left, area.Top,
                  width, height);
        // XPutImage has already taken its copy of the pixels, so there is no need to wait for the
        // server here.
        XFlush(window.Drawing);
    }
}

}  // namespace

void FreeWindowImage(RowScanWindow& window) {
    if (!window.Image) return;
    if (window.UsingShm) {
        // The server lets go first, and the sync makes sure of it before the memory is unmapped
        // here.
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

[[maybe_unused]] static void RepaintWindow(RowScanWindow& window) {
    if (!window.Image || !window.ImageValid) return;
    Area all;
    all.Add(0, 0, window.ImageWidth, window.ImageHeight);
    PutArea(window, all);
}

// Only the pixels whose index differs from what the window shows are converted and sent; a colour
// cycle rewrites only the pixels of the cycled indices, unless other colours changed too.
bool RowScanPresent(RowScanWindow& window, const FrameView& frame, const PresentArea& changedArea,
                          const PresentColours& colours) {
    if (!frame.PixelOrigin) return false;
    int width = frame.Width, height = frame.Height;
    if (width <= 0 || height <= 0) return false;
    if ((!window.Image || window.ImageWidth != width || window.ImageHeight != height) &&
        !MakeImage(window, width, height))
        return false;
    // Wider frames cannot have their cycled columns recorded in 16 bits, so they are converted
    // whole every time.
    bool whole = !window.ImageValid || width > 65535;
    bool cycled = false;
    if (!window.HaveColours || std::memcmp(&colours, &window.LastColours, sizeof colours) != 0) {
        if (window.HaveColours && OnlyCycledColoursDiffer(colours, window.LastColours)) cycled = true;
        else whole = true;
        // The table must be new before the loop below, which converts all its pixels through it.
        BuildPixelTable(window, colours);
        window.LastColours = colours;
        window.HaveColours = true;
    }
    // Only the pending area can hold new indices; elsewhere at most the cycled colours moved.
    if (changedArea.Whole) whole = true;
    const Rect pending = changedArea.Area;
    // Frame coordinates become window columns and rows, cut to the window: at width 1920 a right
    // edge of 1925 becomes 1920. An empty area gives equal edges, so no row is compared.
    int compareLeft = std::clamp(pending.left - FrameOriginX, 0, width);
    int compareRight = std::clamp(pending.right - FrameOriginX, 0, width);
    int compareTop = std::clamp(pending.top - FrameOriginY, 0, height);
    int compareBottom = std::clamp(pending.bottom - FrameOriginY, 0, height);
    Area changed;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = ViewPixel(frame, FrameOriginX, FrameOriginY + y);
        uint8_t* shown = window.Shown.data() + static_cast<size_t>(y) * width;
        int left = 0, right = width;
        if (!whole) {
            left = compareLeft;
            right = compareRight;
            // When this is false some pixel between left and right differs, which is what stops
            // the two trimming loops below.
            bool same = y < compareTop || y >= compareBottom || left >= right ||
                        std::memcmp(source + left, shown + left, right - left) == 0;
            if (same) {
                if (cycled && !window.CycledAt[y].empty()) {
                    WriteCycledPixels(window, shown, y);
                    changed.Add(window.CycledAt[y].front(), y, window.CycledAt[y].back() + 1, y + 1);
                }
                continue;
            }
            while (source[left] == shown[left]) ++left;
            while (source[right - 1] == shown[right - 1]) --right;
        }
        // WritePixels reads its indices from shown, so the copy comes first.
        std::memcpy(shown + left, source + left, right - left);
        WritePixels(window, shown, y, left, right);
        // Cycled pixels outside left to right kept their index but need the new colour. The
        // columns are still those of the old row; new cycled pixels lie between left and right,
        // where WritePixels has just written them.
        if (cycled) WriteCycledPixels(window, shown, y);
        if (width <= 65535) FindCycledColumns(window, shown, y, width);
        changed.Add(left, y, right, y + 1);
        if (cycled && !window.CycledAt[y].empty())
            changed.Add(window.CycledAt[y].front(), y, window.CycledAt[y].back() + 1, y + 1);
    }
    window.ImageValid = true;
    if (!changed.Empty()) PutArea(window, changed);
    return true;
}

}  // namespace rowscan
}  // namespace gw
