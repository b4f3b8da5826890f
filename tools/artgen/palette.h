// The program palette and its RIFF palette file.
#pragma once
#include <cstdint>
#include <vector>

namespace gw::art {

extern const uint32_t ProgramColours[256];

// The 1048-byte little-endian RIFF palette: version 0x300, 256 entries, flags 0.
std::vector<uint8_t> BuildPaletteFile();

}  // namespace gw::art
