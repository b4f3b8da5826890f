// The generator's other outputs: the about picture, the program icon, contact sheets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/scene.h"

namespace gw::art {

// The 484 x 316 8-bit about picture as a BMP file with the program palette.
std::vector<uint8_t> BuildAboutBitmap();

// The program icon with 16, 32 and 48 pixel images in 32-bit colour.
std::vector<uint8_t> BuildIcon();

// Decodes one sprite's run-length data into a picture (TransparentPixel where skipped).
// Returns false when the data breaks the format.
bool DecodeSprite(const uint8_t* data, std::size_t size, int width, int height, Picture& out);

// A contact sheet of every sprite of a size (0 small, 1 medium, 2 large) taken from the
// built containers, scaled up by scale, written as PNG. Returns false on failure.
bool WriteContactSheet(const std::vector<std::vector<uint8_t>>& sets, int size, int scale, const std::string& path);

// An indexed picture as an RGB PNG in the program palette; transparent pixels take bg.
bool WritePng(const Picture& pic, int scale, int16_t bg, const std::string& path);

// A field of roads with every kind of piece, their traffic overlays keyed over the lanes.
Picture RoadSample(int zoom);

// An indexed picture as a looping GIF of frames that step the program palette's colour
// cycling, 100 ms apart, as the saver shows it.
bool WriteCyclingGif(const Picture& pic, int scale, int frames, const std::string& path);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace gw::art
