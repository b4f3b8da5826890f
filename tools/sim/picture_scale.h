// Pictures at another size: a desktop picture made to cover the frame, and frame rows made
// larger pixel by pixel for crisp pixel art on dense screens.
#pragma once
#include <cstdint>
#include <vector>

namespace gw {

// The picture (width x height pixels of red, green, blue) scaled, keeping its shape, until it
// covers frameWidth x frameHeight, and the middle of it cut out at that size. Each new pixel is
// the mean of the picture's pixels under it, so a large wallpaper shrinks without shimmer.
std::vector<uint8_t> CoverFrame(const std::vector<uint8_t>& rgb, int width, int height, int frameWidth,
                                int frameHeight);

// Each of width one-byte pixels repeated scale times, into out (width x scale bytes).
void EnlargeRow(const uint8_t* row, int width, int scale, uint8_t* out);

}  // namespace gw
