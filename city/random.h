// The shared random generator: one for the whole program, seeded once per start-up.
#pragma once
#include <cstdint>

namespace gw {

struct RandomGenerator {
    uint32_t State;
};

extern RandomGenerator Random;

void SeedRandom(uint32_t seed);

// Advances the state and yields bits 16..30 of the new state: 0..32767.
inline int Draw() {
    Random.State = Random.State * 214013u + 2531011u;
    return static_cast<int>((Random.State >> 16) & 0x7fff);
}

}  // namespace gw
