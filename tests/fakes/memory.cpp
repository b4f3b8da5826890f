/*
 * Hands out zero-filled blocks while a settable allowance counts down; at 0 each request returns
 * null, and a negative allowance never runs out.
 */
#include <cstdlib>

#include "platform/memory.h"
#include "tests/fakes/fake_platform.h"

namespace gw {

namespace {
int allocationsLeft = -1;
}

void NullPlatformFailAllocationsAfter(int after) { allocationsLeft = after; }

void* PlatformAllocPages(std::size_t size) {
    if (allocationsLeft == 0) return nullptr;
    if (allocationsLeft > 0) --allocationsLeft;
    return std::calloc(size ? size : 1, 1);
}

void PlatformFreePages(void* block) { std::free(block); }

}  // namespace gw
