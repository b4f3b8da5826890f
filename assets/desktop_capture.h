// The desktop copy of a full-colour display, the same on every platform: the colours a desktop
// picture is captured in (its own, by a median cut) and the picture reduced into the background
// in those colours. A display with a hardware palette captures through it instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/frame_view.h"
#include "platform/display.h"

namespace gw {

// A picture of the desktop as read from the screen or a file.
struct DesktopRgbPicture {
    int Width;
    int Height;
    std::vector<uint8_t> Rgb;  // Width x Height pixels of red, green, blue, top row first; empty: none
};

// The largest desktop picture read from a file: a side as long as any screen's, and no more
// pixels than an 8K screen's (about 96 MB in red, green and blue), as it is kept for the whole
// run. Wide pictures over several monitors fit; a picture of posters' size is refused.
constexpr int LargestDesktopSide = 16384;
constexpr std::size_t LargestDesktopPixels = std::size_t{1} << 25;

// The display's usual fixed colours at 0..9 and 246..255; at 10..245 the picture's own colours
// by a median cut, or where it has fewer (or picture is nullptr or empty) a 6 x 6 x 6 colour
// cube and twenty greys between the cube's levels.
void BuildCaptureColours(const DesktopRgbPicture* picture, PaletteEntry entries[256]);

// Colours are looked up by 6 bits of red, green and blue (red highest): fine enough to keep the
// close shades of a wallpaper apart.
constexpr int ReductionKeys = 1 << 18;
inline int ReductionKey(int red, int green, int blue) {
    return ((red >> 2) << 12) | ((green >> 2) << 6) | (blue >> 2);
}

// For each key, the index of the nearest of the 256 entries by the saver's colour distance; ties
// to the lowest index.
std::vector<uint8_t> BuildReductionTable(const PaletteEntry entries[256]);

// The picture with each pixelSize x pixelSize block (the last ones at the right and bottom edges
// as large as the picture allows) replaced by one pixel of its mean colour. pixelSize 1: a copy.
DesktopRgbPicture ShrinkDesktopPicture(const DesktopRgbPicture& picture, int pixelSize);

// Fills the visible area of background with the top-left part of the picture shrunk by
// pixelSize, each pixel as the nearest of entries; black (index 0) beyond the picture.
void ReduceDesktopPicture(const DesktopRgbPicture& picture, int pixelSize, const PaletteEntry entries[256],
                          const FrameView& background);

// Mean colour distance (Euclidean over red, green and blue) between the picture shrunk by
// pixelSize and what background shows in colours, over the visible area the picture covers.
double MeanDesktopDistance(const DesktopRgbPicture& picture, int pixelSize, const FrameView& background,
                           const ColourQuad colours[256]);

}  // namespace gw
