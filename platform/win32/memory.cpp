#include <windows.h>

#include "platform/memory.h"

namespace gw {

// Committed pages come zero-filled; each block is released on its own. Plain cached pages: the
// sprites and the grid are read on every frame, and uncached memory would make each of those
// reads a trip to main memory.
void* PlatformAllocPages(std::size_t size) {
    return VirtualAlloc(nullptr, size ? size : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void PlatformFreePages(void* block) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace gw
