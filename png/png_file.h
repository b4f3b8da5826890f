// PNG pictures in and out, for the tools and the X11 saver; one libpng user for the project.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gw {

struct PngColour {
    uint8_t Red, Green, Blue;
};

// The largest picture a caller takes; a bigger one is refused before its pixels are decoded.
struct PngLimits {
    uint32_t Width;
    uint32_t Height;
    std::size_t Bytes;  // of the decoded pixels in the layout asked for
};

// How the pixels are handed out.
enum class PngLayout : uint8_t {
    // An indexed file's indices (one byte a pixel) with its palette and see-through entries;
    // any other file as 8-bit red, green, blue, alpha, its samples as stored (16-bit ones cut
    // to their high byte, greys copied to all three colours).
    Samples,
    // 8-bit red, green, blue as libpng's simplified reader gives them in sRGB; partly see-through
    // pixels are composed in linear light over the black of an empty picture.
    Rgb,
    // The same with black given to libpng as the background colour, which rounds partly
    // see-through pixels a little differently.
    RgbOnBlack,
};

struct PngPicture {
    int Width = 0;
    int Height = 0;
    bool Indexed = false;          // with Samples: Pixels are palette indices
    std::vector<uint8_t> Pixels;   // rows from the top
    std::vector<PngColour> Palette;  // an indexed file's palette
    std::vector<uint8_t> PaletteAlpha;  // its see-through entries (tRNS); may be shorter than the palette
};

// Reads a PNG file. False with the reason in words when it cannot: "cannot open it", "it is not a
// PNG picture", "it is W x H pixels, more than the W x H taken", "it cannot be read: " and
// libpng's words, and so on; the picture is then empty.
bool ReadPng(const std::string& path, const PngLimits& limits, PngLayout layout, PngPicture& picture,
             std::string& error);

// Writes an 8-bit indexed picture with rows[y] the indices of row y from the top. alpha, when
// not empty, is written as the palette's see-through entries. The file is left open.
bool WriteIndexedPng(std::FILE* file, int width, int height, const std::vector<const uint8_t*>& rows,
                     const std::vector<PngColour>& palette, const std::vector<uint8_t>& alpha, std::string& error);

// Writes an 8-bit red, green, blue picture, rows[y] 3 x width bytes. The file is left open.
bool WriteRgbPng(std::FILE* file, int width, int height, const std::vector<const uint8_t*>& rows, std::string& error);

}  // namespace gw
