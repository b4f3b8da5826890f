// Movable and fixed memory blocks of the tile-set loader (global memory on Windows), with
// the compaction that it relies on to make room before a retry.
#pragma once
#include <cstddef>

namespace gw {

// A block of size bytes, or nullptr; its contents are undefined.
void* PlatformAllocChunkBlock(std::size_t size);
// Shrinks the block to newSize bytes without moving it; false when it could not.
bool PlatformShrinkChunkBlock(void* block, std::size_t newSize);
void PlatformFreeChunkBlock(void* block);
// Gives free memory back so that a following allocation has a better chance; with
// alsoProgramHeap, the program's own heap gives its free memory back to the system too.
void PlatformCompactMemory(bool alsoProgramHeap);

}  // namespace gw
