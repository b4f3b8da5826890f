#include <windows.h>

#include "platform/memory.h"

namespace gw {

// Committed pages come zero-filled; each block is released on its own.
void* PlatformAllocPages(std::size_t size) {
    return VirtualAlloc(nullptr, size ? size : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE | PAGE_NOCACHE);
}

void PlatformFreePages(void* block) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace gw
