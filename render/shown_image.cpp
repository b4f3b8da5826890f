#include "render/shown_image.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gw {

void ShownArea::Add(int left, int top, int right, int bottom) {
    Left = std::min(Left, left), Top = std::min(Top, top);
    Right = std::max(Right, right), Bottom = std::max(Bottom, bottom);
}

bool IsCycledIndex(int index) { return (index >= 171 && index <= 219) || (index >= 224 && index <= 233); }

namespace {

// A block of block x block image pixels for frame pixel (x, y), for a block above 1.
void StoreBlock(const ImageTarget& target, int x, int y, uint32_t value) {
    const int block = target.Block;
    uint8_t* line = target.Pixels + static_cast<ptrdiff_t>(y) * block * target.BytesPerLine;
    for (int row = 0; row < block; ++row, line += target.BytesPerLine) {
        if (target.BytesPerPixel == 4) {
            uint32_t* out = reinterpret_cast<uint32_t*>(line) + x * block;
            for (int k = 0; k < block; ++k) out[k] = value;
        } else {
            uint16_t* out = reinterpret_cast<uint16_t*>(line) + x * block;
            for (int k = 0; k < block; ++k) out[k] = static_cast<uint16_t>(value);
        }
    }
}

// The one place where a frame pixel reaches the image.
inline void StorePixel(const ImageTarget& target, int x, int y, uint32_t value) {
    if (target.Block > 1) {
        StoreBlock(target, x, y, value);
        return;
    }
    uint8_t* row = target.Pixels + static_cast<ptrdiff_t>(y) * target.BytesPerLine;
    if (target.BytesPerPixel == 4)
        reinterpret_cast<uint32_t*>(row)[x] = value;
    else
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
}

void ForgetPositions(ShownImage& image) {
    for (int i = 0; i < 256; ++i) {
        image.PositionsOf[i].clear();
        image.LeftSince[i].clear();
        image.ExtentOf[i][0] = image.ExtentOf[i][1] = INT32_MAX;
        image.ExtentOf[i][2] = image.ExtentOf[i][3] = -1;
    }
}

// Lets go of every list, so that memory is there again for the next try.
void DropPositions(ShownImage& image) {
    for (std::vector<uint32_t>& list : image.PositionsOf) std::vector<uint32_t>().swap(list);
    for (std::vector<uint32_t>& list : image.LeftSince) std::vector<uint32_t>().swap(list);
    ForgetPositions(image);
}

void AddPosition(ShownImage& image, int index, int x, int y) {
    image.PositionsOf[index].push_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(image.Width) +
                                       static_cast<uint32_t>(x));
    int* extent = image.ExtentOf[index];
    extent[0] = std::min(extent[0], x), extent[1] = std::min(extent[1], y);
    extent[2] = std::max(extent[2], x + 1), extent[3] = std::max(extent[3], y + 1);
}

// Drops the entries of index whose pixel shows another index now, and the second entry of a
// pixel that left and came back; the box shrinks to what is left.
void TidyPositions(ShownImage& image, int index) {
    std::vector<uint32_t>& list = image.PositionsOf[index];
    std::sort(list.begin(), list.end());
    const uint8_t* shown = image.Indices.data();
    const size_t width = static_cast<size_t>(image.Width);
    std::vector<uint32_t> kept;
    kept.swap(list);
    image.LeftSince[index].clear();
    image.ExtentOf[index][0] = image.ExtentOf[index][1] = INT32_MAX;
    image.ExtentOf[index][2] = image.ExtentOf[index][3] = -1;
    uint32_t previous = UINT32_MAX;
    for (uint32_t p : kept) {
        if (p == previous || shown[p] != index) continue;
        previous = p;
        AddPosition(image, index, static_cast<int>(p % width), static_cast<int>(p / width));
    }
}

// A list tidied when half of it may be stale costs no more than the writes it saves.
bool WorthTidying(const ShownImage& image, int index) {
    const size_t left = image.LeftSince[index].size();
    return left > 64 && left * 2 > image.PositionsOf[index].size();
}

// Converts every pixel and lists the cycled ones afresh.
void ConvertWholeFrame(ShownImage& image, const FrameView& frame) {
    ForgetPositions(image);
    const int width = image.Width;
    for (int y = 0; y < image.Height; ++y) {
        const uint8_t* source = ViewPixel(frame, FrameOriginX, FrameOriginY + y);
        uint8_t* shown = image.Indices.data() + static_cast<size_t>(y) * width;
        std::memcpy(shown, source, width);
        for (int x = 0; x < width; ++x) {
            StorePixel(image.Target, x, y, image.PixelOf[shown[x]]);
            if (IsCycledIndex(shown[x])) AddPosition(image, shown[x], x, y);
        }
    }
}

// Brings the image to the frame inside box where the indices differ from what it shows, and
// grows written by what it wrote.
void ConvertChangedPixels(ShownImage& image, const FrameView& frame, const ShownArea& box, ShownArea& written) {
    const int width = image.Width;
    for (int y = box.Top; y < box.Bottom; ++y) {
        const uint8_t* source = ViewPixel(frame, FrameOriginX, FrameOriginY + y);
        uint8_t* shown = image.Indices.data() + static_cast<size_t>(y) * width;
        if (std::memcmp(source + box.Left, shown + box.Left, box.Right - box.Left) == 0) continue;
        int left = box.Left, right = box.Right;
        while (source[left] == shown[left]) ++left;
        while (source[right - 1] == shown[right - 1]) --right;
        for (int x = left; x < right; ++x) {
            const uint8_t was = shown[x], now = source[x];
            if (was == now) continue;
            if (IsCycledIndex(was)) image.LeftSince[was].push_back(static_cast<uint32_t>(y * width + x));
            if (IsCycledIndex(now)) AddPosition(image, now, x, y);
            shown[x] = now;
            StorePixel(image.Target, x, y, image.PixelOf[now]);
        }
        written.Add(left, y, right, y + 1);
    }
    // An index whose colour stays still for long must not gather leavers without end.
    for (int index = 0; index < 256; ++index)
        if (IsCycledIndex(index) && WorthTidying(image, index)) TidyPositions(image, index);
}

// Rewrites the pixels of every index whose value moved, and grows written by where they lie.
// The moved indices' positions lie all over the screen, one list each: taking them list by list
// sweeps the whole image once per index. They are taken instead in bands of rows, every list's
// positions of a band together, so each band of the image is written while it is in the cache.
// The lists are mostly in row order (a tidy sorts them); a position added out of order is
// simply taken in a later band.
constexpr int RewriteBandRows = 16;

void RewriteMovedIndices(ShownImage& image, const bool (&moved)[256], ShownArea& written) {
    const uint8_t* shown = image.Indices.data();
    const size_t width = static_cast<size_t>(image.Width);
    const ImageTarget& target = image.Target;
    // An image of one 32-bit pixel a frame pixel, rows packed, is the frame's own layout: a
    // position is then the offset of its pixel in the image too.
    uint32_t* direct = target.Block <= 1 && target.BytesPerPixel == 4 &&
                               target.BytesPerLine == static_cast<ptrdiff_t>(width * 4)
                           ? reinterpret_cast<uint32_t*>(target.Pixels)
                           : nullptr;
    int indices[256];
    size_t next[256];
    int count = 0;
    for (int index = 0; index < 256; ++index) {
        if (!moved[index]) continue;
        if (WorthTidying(image, index)) TidyPositions(image, index);
        const int* extent = image.ExtentOf[index];
        if (extent[2] > extent[0]) written.Add(extent[0], extent[1], extent[2], extent[3]);
        indices[count] = index;
        next[count] = 0;
        ++count;
    }
    for (int bandEnd = RewriteBandRows;; bandEnd += RewriteBandRows) {
        const bool last = bandEnd >= image.Height;
        const uint32_t limit = last ? UINT32_MAX : static_cast<uint32_t>(bandEnd * width);
        for (int k = 0; k < count; ++k) {
            const int index = indices[k];
            const std::vector<uint32_t>& positions = image.PositionsOf[index];
            const uint32_t pixel = image.PixelOf[index];
            size_t i = next[k];
            if (direct) {
                for (; i < positions.size() && positions[i] < limit; ++i) direct[positions[i]] = pixel;
            } else {
                for (; i < positions.size() && positions[i] < limit; ++i)
                    StorePixel(target, static_cast<int>(positions[i] % width), static_cast<int>(positions[i] / width),
                               pixel);
            }
            next[k] = i;
        }
        if (last) break;
    }
    // Every stale entry of a list is a pixel that left its index since the tidy: those few are
    // put back to what they show once all lists are written.
    for (int k = 0; k < count; ++k)
        for (uint32_t p : image.LeftSince[indices[k]]) {
            const uint32_t now = image.PixelOf[shown[p]];
            if (direct)
                direct[p] = now;
            else
                StorePixel(target, static_cast<int>(p % width), static_cast<int>(p / width), now);
        }
}

// Takes the new values; true in moved for each index whose value changed. false when one that
// no list follows changed, so that only a whole conversion brings the image up to date.
bool TakePixels(ShownImage& image, const uint32_t (&pixels)[256], bool (&moved)[256], bool& anyMoved) {
    bool listed = true;
    for (int i = 0; i < 256; ++i) {
        moved[i] = pixels[i] != image.PixelOf[i];
        anyMoved |= moved[i];
        if (moved[i] && !IsCycledIndex(i)) listed = false;
    }
    std::memcpy(image.PixelOf, pixels, sizeof image.PixelOf);
    return listed;
}

ShownArea PendingBox(const PresentArea& changed, int width, int height) {
    ShownArea box;
    const Rect pending = changed.Area;
    if (changed.Whole)
        box.Add(0, 0, width, height);
    else
        box.Add(std::clamp(pending.left - FrameOriginX, 0, width), std::clamp(pending.top - FrameOriginY, 0, height),
                std::clamp(pending.right - FrameOriginX, 0, width), std::clamp(pending.bottom - FrameOriginY, 0, height));
    return box;
}

void Update(ShownImage& image, const FrameView& frame, const PresentArea& changed, const uint32_t (&pixels)[256],
            ShownArea& written) {
    bool moved[256] = {};
    bool anyMoved = false;
    // A position is the pixel's offset in the frame, kept in 32 bits.
    const bool fits = static_cast<uint64_t>(image.Width) * image.Height < UINT32_MAX;
    const bool listed = TakePixels(image, pixels, moved, anyMoved);
    if (!image.Valid || !listed || !fits) {
        image.Valid = false;
        ConvertWholeFrame(image, frame);
        written.Add(0, 0, image.Width, image.Height);
    } else {
        // Only the pending area can hold new indices; elsewhere at most the cycled values moved.
        const ShownArea box = PendingBox(changed, image.Width, image.Height);
        if (!box.Empty()) ConvertChangedPixels(image, frame, box, written);
        if (anyMoved) RewriteMovedIndices(image, moved, written);
    }
    image.Valid = true;
}

}  // namespace

bool ResetShownImage(ShownImage& image, const ImageTarget& target, int width, int height) {
    image.Target = target;
    image.Width = width;
    image.Height = height;
    image.Valid = false;
    ForgetPositions(image);
    try {
        image.Indices.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        FreeShownImage(image);
        return false;
    }
    return true;
}

void FreeShownImage(ShownImage& image) {
    std::vector<uint8_t>().swap(image.Indices);
    DropPositions(image);
    image.Target = {};
    image.Width = image.Height = 0;
    image.Valid = false;
}

bool UpdateShownImage(ShownImage& image, const FrameView& frame, const PresentArea& changed,
                      const uint32_t (&pixels)[256], ShownArea& written) {
    if (image.Indices.size() != static_cast<size_t>(image.Width) * image.Height || image.Width <= 0 ||
        frame.Width != image.Width || frame.Height != image.Height)
        return false;
    try {
        Update(image, frame, changed, pixels, written);
        return true;
    } catch (const std::bad_alloc&) {
        image.Valid = false;
        DropPositions(image);
        return false;
    }
}

}  // namespace gw
