#include <cstdlib>

#include "platform/chunk_memory.h"
#include "tests/fakes/fake_chunk_memory.h"

namespace gw {

NullChunkMemoryLog NullChunkMemory = {{}, 0, 0, 0, {}};

void NullPlatformResetChunkMemory() { NullChunkMemory = {{}, 0, 0, 0, {}}; }

void* PlatformAllocChunkBlock(std::size_t size) {
    ++NullChunkMemory.Allocations;
    if (NullChunkMemory.FailuresLeft > 0) {
        --NullChunkMemory.FailuresLeft;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

// Plain memory cannot be shrunk in place portably; keeping the block whole is what the
// loader expects of a shrink that did not move it.
bool PlatformShrinkChunkBlock(void*, std::size_t newSize) {
    NullChunkMemory.Shrinks.push_back(newSize);
    return true;
}

void PlatformFreeChunkBlock(void* block) { std::free(block); }

void PlatformCompactMemory(bool) { ++NullChunkMemory.Compactions; }

}  // namespace gw
