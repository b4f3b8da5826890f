// Reading fixed-size fields from byte buffers without alignment assumptions.
#pragma once
#include <cstdint>

namespace gw {

// Builds each 16- or 32-bit value from single bytes with shifts, so the result is the same
// whatever the host's byte order; p must have two or four readable bytes.
inline uint16_t ReadBigU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t ReadBigU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline uint16_t ReadLittleU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLittleU32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace gw
