/*
 * Chooses 256 colours for a desktop picture and redraws the picture in them. BuildCaptureColours
 * fills the entries, and ReduceDesktopPicture then shrinks the picture and looks up each pixel in
 * the table that BuildReductionTable makes from those entries. The median cut sorts pixels into
 * bins by the same ReductionKey that the lookup uses. MeanDesktopDistance measures the result
 * afterwards, so it needs the same pixelSize and the colours that the entries stand for. No state
 * is kept between calls.
 */
#include "assets/desktop_capture.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

// Written as 0xRRGGBB; the first ten go to entries 0..9 and the last ten to 246..255.
constexpr uint32_t FixedColours[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA4C8F0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

constexpr int FreeEntries = 236;  // 10..245

PaletteEntry FromRgb(uint32_t rgb) {
    return PaletteEntry{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                        static_cast<uint8_t>(rgb), 0};
}

// A squared distance that weighs green 4, red 2 and blue 1. The largest value, 7 * 255 * 255 =
// 455175, fits easily.
uint32_t Distance(int red, int green, int blue, const PaletteEntry& e) {
    int b = blue - e.Blue, g = green - e.Green, r = red - e.Red;
    return static_cast<uint32_t>(b * b + 4 * g * g + 2 * r * r);
}

// The cube takes 216 entries, 10..225, and the greys the last twenty, 226..245, which together
// make up FreeEntries.
void FillCube(PaletteEntry entries[256]) {
    int at = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries[at++] = PaletteEntry{static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                             static_cast<uint8_t>(b * 51), 0};
    // Desktops are full of greys; the cube alone has six.
    for (int i = 0; i < 20; ++i) {
        // The levels run 12, 24, 36 and so on up to 242; none is a multiple of 51, so no grey of
        // the cube is repeated.
        uint8_t level = static_cast<uint8_t>((i + 1) * 255 / 21);
        entries[at++] = PaletteEntry{level, level, level, 0};
    }
}

// The picture's colours in bins of the reduction keys, with the exact sums of what fell into each.
struct ColourBin {
    uint32_t Count;
    // The sums need 64 bits: 255 times the 1 << 25 pixels of the largest picture does not fit in
    // 32.
    uint64_t Red, Green, Blue;
};

// Count is the number of pixels in the box, not of its keys. A bin's key is in one box at a time,
// since a split divides the list.
struct Box {
    std::vector<int> Keys;  // non-empty bins
    uint64_t Count = 0;
};

// Channel 0 is red, 1 green and 2 blue, each as the 6-bit value stored in the key.
int Channel(int key, int channel) { return (key >> (12 - 6 * channel)) & 63; }

// Splits the box along its widest channel at the median pixel; false when it holds one bin.
bool SplitBox(Box& box, Box& other, const std::vector<ColourBin>& bins) {
    if (box.Keys.size() < 2) return false;
    int widest = 0, widestRange = -1;
    for (int channel = 0; channel < 3; ++channel) {
        int low = 63, high = 0;
        for (int key : box.Keys) low = std::min(low, Channel(key, channel)), high = std::max(high, Channel(key, channel));
        if (high - low > widestRange) widestRange = high - low, widest = channel;
    }
    // Equal channel values are ordered by key, because std::sort does not keep the order of equals
    // and the cut could otherwise differ between libraries.
    std::sort(box.Keys.begin(), box.Keys.end(), [widest](int a, int b) {
        return Channel(a, widest) != Channel(b, widest) ? Channel(a, widest) < Channel(b, widest) : a < b;
    });
    // Bins go to the lower half while their pixels stay within half of the box. Counts of 5, 3 and
    // 2 give half = 5, so only the first bin stays. With 8, 1 and 1 the first bin alone passes the
    // half and cut would be 0, so it is raised to 1. As the loop stops before the last key, both
    // halves get at least one.
    uint64_t half = box.Count / 2, seen = 0;
    std::size_t cut = 0;
    while (cut + 1 < box.Keys.size() && seen + bins[box.Keys[cut]].Count <= half) seen += bins[box.Keys[cut++]].Count;
    if (cut == 0) cut = 1;
    other.Keys.assign(box.Keys.begin() + cut, box.Keys.end());
    box.Keys.resize(cut);
    box.Count = other.Count = 0;
    for (int key : box.Keys) box.Count += bins[key].Count;
    for (int key : other.Keys) other.Count += bins[key].Count;
    return true;
}

// A median cut of the picture into at most FreeEntries colours; how many it made.
int FillFromPicture(const DesktopRgbPicture& picture, PaletteEntry entries[256]) {
    // Returning before any write leaves the colour cube in place.
    if (picture.Rgb.empty()) return 0;
    std::vector<ColourBin> bins(ReductionKeys, ColourBin{0, 0, 0, 0});
    for (std::size_t i = 0; i + 2 < picture.Rgb.size(); i += 3) {
        const uint8_t* p = &picture.Rgb[i];
        ColourBin& bin = bins[ReductionKey(p[0], p[1], p[2])];
        ++bin.Count;
        bin.Red += p[0], bin.Green += p[1], bin.Blue += p[2];
    }
    std::vector<Box> boxes(1);
    for (int key = 0; key < ReductionKeys; ++key)
        if (bins[key].Count) boxes[0].Keys.push_back(key), boxes[0].Count += bins[key].Count;
    // Each pass adds one box until the free entries are used up or each box holds a single bin. A
    // picture with five distinct keys ends with five boxes, in entries 10..14.
    while (static_cast<int>(boxes.size()) < FreeEntries) {
        // The box with the most pixels that can still be split.
        int best = -1;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (boxes[i].Keys.size() > 1 && (best < 0 || boxes[i].Count > boxes[best].Count)) best = i;
        if (best < 0) break;
        Box other;
        // The chosen box has at least two keys, so the split succeeds and its result needs no
        // test. The new half is appended only afterwards, as push_back may move the boxes that the
        // reference points into.
        SplitBox(boxes[best], other, bins);
        boxes.push_back(std::move(other));
    }
    int at = 10;
    for (const Box& box : boxes) {
        uint64_t red = 0, green = 0, blue = 0;
        // Averaging the exact sums, not the middles of the bins, gives a box of one single colour
        // exactly that colour.
        for (int key : box.Keys) red += bins[key].Red, green += bins[key].Green, blue += bins[key].Blue;
        entries[at++] = PaletteEntry{static_cast<uint8_t>(red / box.Count), static_cast<uint8_t>(green / box.Count),
                                     static_cast<uint8_t>(blue / box.Count), 0};
    }
    return static_cast<int>(boxes.size());
}

// The mean of the block of the picture whose top-left pixel is (x, y), cut at its edges.
void BlockMean(const DesktopRgbPicture& picture, int x, int y, int size, uint8_t out[3]) {
    // (x, y) must lie inside the picture, or the block is empty and the mean divides by zero.
    // ShrunkSide ensures this for ShrinkDesktopPicture.
    const int right = std::min(picture.Width, x + size), bottom = std::min(picture.Height, y + size);
    uint32_t sums[3] = {0, 0, 0};
    for (int row = y; row < bottom; ++row) {
        const uint8_t* p = &picture.Rgb[(static_cast<std::size_t>(row) * picture.Width + x) * 3];
        for (int column = x; column < right; ++column, p += 3) sums[0] += p[0], sums[1] += p[1], sums[2] += p[2];
    }
    const uint32_t count = static_cast<uint32_t>((right - x) * (bottom - y));
    // Adding half the count rounds to the nearest level instead of down.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((sums[c] + count / 2) / count);
}

// Rounds up so that a partial block gets a pixel too: a side of 10 with pixelSize 4 gives 3, the
// last block starting at 8 and being 2 wide.
int ShrunkSide(int side, int pixelSize) { return (side + pixelSize - 1) / pixelSize; }

}  // namespace

void BuildCaptureColours(const DesktopRgbPicture* picture, PaletteEntry entries[256]) {
    for (int i = 0; i < 10; ++i) entries[i] = FromRgb(FixedColours[i]);
    for (int i = 0; i < 10; ++i) entries[246 + i] = FromRgb(FixedColours[10 + i]);
    FillCube(entries);
    // The picture's own colours where it has them; the cube stays in the entries left over.
    if (picture) FillFromPicture(*picture, entries);
}

std::vector<uint8_t> BuildReductionTable(const PaletteEntry entries[256]) {
    std::vector<uint8_t> table(ReductionKeys);
    for (int key = 0; key < ReductionKeys; ++key) {
        // The middle of the 4 x 4 x 4 cell that the key stands for.
        int red = ((key >> 12) & 63) * 4 + 2, green = ((key >> 6) & 63) * 4 + 2, blue = (key & 63) * 4 + 2;
        int best = 0;
        uint32_t bestDistance = Distance(red, green, blue, entries[0]);
        // An exact match ends the search early, and the strict comparison below keeps the lowest
        // index on ties. White has key 63, 63, 63 with its middle at 254, so the white entry is at
        // distance 1 + 4 + 2 = 7.
        for (int i = 1; i < 256 && bestDistance; ++i) {
            uint32_t d = Distance(red, green, blue, entries[i]);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        table[key] = static_cast<uint8_t>(best);
    }
    return table;
}

DesktopRgbPicture ShrinkDesktopPicture(const DesktopRgbPicture& picture, int pixelSize) {
    if (pixelSize <= 1 || picture.Rgb.empty()) return picture;
    DesktopRgbPicture shrunk = {ShrunkSide(picture.Width, pixelSize), ShrunkSide(picture.Height, pixelSize), {}};
    shrunk.Rgb.resize(static_cast<std::size_t>(shrunk.Width) * shrunk.Height * 3);
    uint8_t* out = shrunk.Rgb.data();
    for (int y = 0; y < shrunk.Height; ++y)
        for (int x = 0; x < shrunk.Width; ++x, out += 3) BlockMean(picture, x * pixelSize, y * pixelSize, pixelSize, out);
    return shrunk;
}

void ReduceDesktopPicture(const DesktopRgbPicture& picture, int pixelSize, const PaletteEntry entries[256],
                          const FrameView& background) {
    if (!background.PixelOrigin) return;
    // A copy of the whole screen is large; the common case reads the picture as it is.
    DesktopRgbPicture shrunk;
    // source points at the caller's picture or at the local shrunk copy, which therefore has to be
    // declared outside the if block.
    const DesktopRgbPicture* source = &picture;
    if (pixelSize > 1) {
        shrunk = ShrinkDesktopPicture(picture, pixelSize);
        source = &shrunk;
    }
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    for (int y = 0; y < background.Height; ++y) {
        uint8_t* row = ViewPixel(background, FrameOriginX, FrameOriginY + y);
        for (int x = 0; x < background.Width; ++x) {
            if (x >= source->Width || y >= source->Height || source->Rgb.empty()) {
                row[x] = 0;
                continue;
            }
            const uint8_t* p = &source->Rgb[(static_cast<std::size_t>(y) * source->Width + x) * 3];
            row[x] = nearest[ReductionKey(p[0], p[1], p[2])];
        }
    }
}

double MeanDesktopDistance(const DesktopRgbPicture& picture, int pixelSize, const FrameView& background,
                           const ColourQuad colours[256]) {
    // A result of 0 means either an exact match or that there was nothing to compare.
    if (!background.PixelOrigin || picture.Rgb.empty()) return 0;
    const DesktopRgbPicture shrunk = ShrinkDesktopPicture(picture, pixelSize);
    double total = 0;
    long count = 0;
    for (int y = 0; y < background.Height && y < shrunk.Height; ++y) {
        const uint8_t* row = ViewPixel(background, FrameOriginX, FrameOriginY + y);
        for (int x = 0; x < background.Width && x < shrunk.Width; ++x) {
            const uint8_t* p = &shrunk.Rgb[(static_cast<std::size_t>(y) * shrunk.Width + x) * 3];
            const ColourQuad& q = colours[row[x]];
            // Plain differences without the channel weights of Distance, so the two measures
            // cannot be compared with each other.
            double dr = p[0] - q.Red, dg = p[1] - q.Green, db = p[2] - q.Blue;
            total += std::sqrt(dr * dr + dg * dg + db * db);
            ++count;
        }
    }
    return count ? total / count : 0;
}

}  // namespace gw
