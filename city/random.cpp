/*
 * Holds the one generator state; equal seeds repeat the same Draw sequence.
 */
#include "city/random.h"

namespace gw {

RandomGenerator Random = {0};

void SeedRandom(uint32_t seed) { Random.State = seed; }

}  // namespace gw
