// The fixed height of every built-in sprite.
#pragma once
#include <cstdint>

namespace gw::art {

extern const uint8_t SpriteHeights[1500];

}  // namespace gw::art
