// Writes sprites in the run-length pixel format and packs them into sprite containers.
// The reader side lives beside it in assets/; these are what the art generator and tests use.
#pragma once
#include <cstdint>
#include <vector>

namespace gw {

// A pixel that a sprite leaves untouched.
constexpr int16_t TransparentPixel = -1;

// Run-length codes width x height pixels (row by row, palette indices 0..255 or
// TransparentPixel). Returns an empty vector when a row cannot be coded within the
// 253-byte limit of a RowStart.
std::vector<uint8_t> EncodeSprite(const int16_t* pixels, int width, int height);

struct ContainerSprite {
    uint16_t Id;
    uint16_t Height;
    uint16_t Width;
    std::vector<uint8_t> Data;  // coded pixels; must not be empty
};

// Lays out a big-endian container: the count, the index of every sprite plus the closing
// entry (whose offset is the container's size), then the pixel data in index order.
std::vector<uint8_t> WriteContainer(const std::vector<ContainerSprite>& sprites, uint16_t closingId,
                                    uint16_t closingHeight, uint16_t closingWidth);

}  // namespace gw
