#include <windows.h>

#include <malloc.h>

#include "platform/chunk_memory.h"

namespace gw {

// Fixed global memory: the handle is the block's address.
void* PlatformAllocChunkBlock(std::size_t size) { return reinterpret_cast<void*>(GlobalAlloc(GMEM_FIXED, size ? size : 1)); }

// Without GMEM_MOVEABLE a fixed block is shrunk where it lies or not at all.
bool PlatformShrinkChunkBlock(void* block, std::size_t newSize) {
    if (!block) return false;
    HGLOBAL shrunk = GlobalReAlloc(reinterpret_cast<HGLOBAL>(block), newSize ? newSize : 1, 0);
    return shrunk == reinterpret_cast<HGLOBAL>(block);
}

void PlatformFreeChunkBlock(void* block) {
    if (block) GlobalFree(reinterpret_cast<HGLOBAL>(block));
}

// The global heap compacts itself on every allocation now; what can still be given back is the
// process heap's free space and, when asked, the C runtime heap's.
void PlatformCompactMemory(bool alsoProgramHeap) {
    HeapCompact(GetProcessHeap(), 0);
    if (alsoProgramHeap) _heapmin();
}

}  // namespace gw
