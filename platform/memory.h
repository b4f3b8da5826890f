// Page memory from the platform: zero-filled, separately releasable blocks.
#pragma once
#include <cstddef>

namespace gw {

// A zero-filled block of at least size bytes, or nullptr when none can be had.
void* PlatformAllocPages(std::size_t size);
void PlatformFreePages(void* block);

}  // namespace gw
