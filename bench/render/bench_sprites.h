// The built-in sprites for the benchmarks: the embedded sets, or the generated containers in
// the source tree when the program was linked without them.
#pragma once
#include <vector>

namespace gw {

// Loads the three sets into a fresh SpriteTable; false when no sprites could be had.
bool LoadBenchSprites();

}  // namespace gw
