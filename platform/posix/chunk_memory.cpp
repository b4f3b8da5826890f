#include <cstdlib>

#include "platform/chunk_memory.h"

namespace gw {

void* PlatformAllocChunkBlock(std::size_t size) {
    return std::malloc(size ? size : 1);
}

// Plain memory cannot be shrunk in place portably; keeping the block whole is what the
// loader expects of a shrink that did not move it.
bool PlatformShrinkChunkBlock(void*, std::size_t) { return true; }

void PlatformFreeChunkBlock(void* block) { std::free(block); }

// malloc gives freed memory back by itself.
void PlatformCompactMemory(bool) {}

}  // namespace gw
