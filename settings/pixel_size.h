// How many screen pixels a side each frame pixel takes: the art is drawn for about 96 dots per
// inch, and on a denser display the city is grown on a smaller frame that is shown enlarged.
#pragma once

namespace gw {

// The art's own density: a scale of 100%.
constexpr int ArtDotsPerInch = 96;
// The smallest frame that an automatic pixel size may leave.
constexpr int SmallestAutomaticFrameWidth = 640;
constexpr int SmallestAutomaticFrameHeight = 480;

// The display's scale (dotsPerInch / 96) rounded to the nearest whole number, halves up, and
// never below 1: 100% and 125% give 1, 150% and 200% give 2, 250% and 300% give 3.
int PixelSizeForDensity(int dotsPerInch);

// The largest pixel size up to `wanted` (at least 1) whose frame on a screen of width x height
// is still at least 640 x 480; 1 when even that is smaller.
int CapPixelSizeForScreen(int wanted, int width, int height);

// The pixel size to use: a chosen one (1..4) as it is; 0 or anything else the display's own,
// from its density and capped for the screen, and no larger than a user could choose.
int ChoosePixelSize(int setting, int dotsPerInch, int width, int height);

// The frame's side for a screen side: every screen pixel lies in one frame pixel.
inline int FrameSide(int screenSide, int pixelSize) {
    return pixelSize <= 1 ? screenSide : (screenSide + pixelSize - 1) / pixelSize;
}

}  // namespace gw
