// The frame as a window shows it, kept in a full-colour image that a presenter sends from: the
// indices the image holds and, for each colour-cycled index, where it holds them. A step converts
// only the pixels whose index differs from what is shown; a colour cycle rewrites only the pixels
// of the indices whose colour moved. The platform owns the image's memory and says what pixel
// value each index has in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/frame_view.h"
#include "platform/present.h"

namespace gw {

// An image of 2 or 4 bytes a pixel that shows each frame pixel as a Block x Block square.
struct ImageTarget {
    uint8_t* Pixels;       // the top-left pixel
    ptrdiff_t BytesPerLine;
    int BytesPerPixel;     // 2 or 4; values are stored as host-order integers of that size
    int Block;             // image pixels a side for each frame pixel; 1 or more
};

// A box of frame pixels, right and bottom exclusive.
struct ShownArea {
    int Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
    void Add(int left, int top, int right, int bottom);
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

struct ShownImage {
    ImageTarget Target;
    int Width;   // frame pixels
    int Height;
    std::vector<uint8_t> Indices;  // the indices the image holds now, Width x Height
    uint32_t PixelOf[256];         // the value each index has in the image
    // For each colour-cycled index, where the image shows it (y * Width + x, sorted after each
    // tidy). Pixels that changed index since stay listed until the next tidy; LeftSince names them.
    std::vector<uint32_t> PositionsOf[256];
    std::vector<uint32_t> LeftSince[256];
    int ExtentOf[256][4];  // a box around each list's positions: left, top, right, bottom
    bool Valid;            // the image holds the whole frame in PixelOf's values
};

bool IsCycledIndex(int index);

// Points the record at a new image of width x height frame pixels; what it held is forgotten and
// the next update converts the whole frame. false when there is no memory for the record.
bool ResetShownImage(ShownImage& image, const ImageTarget& target, int width, int height);
// Lets go of the record's memory; the next update needs a reset first.
void FreeShownImage(ShownImage& image);

// Brings the image to frame (of the record's size) with pixels as each index's value, where
// changed says the frame may hold new indices; everywhere else at most the values moved.
// written grows by the frame pixels whose image pixels were written. false, with the record made
// invalid, when memory ran out: the next update converts the whole frame again.
bool UpdateShownImage(ShownImage& image, const FrameView& frame, const PresentArea& changed,
                      const uint32_t (&pixels)[256], ShownArea& written);

}  // namespace gw
