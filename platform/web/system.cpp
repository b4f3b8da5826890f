// The browser's side of the clock and of memory. The page has one thread, so the locks guard
// nothing and are here only so that the shell's holders have something to hold.
#include <cstdlib>

#include <emscripten.h>

#include "platform/buffers.h"
#include "platform/chunk_memory.h"
#include "platform/clock.h"
#include "platform/locks.h"
#include "platform/memory.h"

namespace gw {

namespace {
double testClock = -1;  // the page's test hook moves this clock by hand; -1: the real one
}  // namespace

// The page's own clock (performance.now), which runs on while the tab is hidden.
uint32_t PlatformTickCount() {
    const double now = testClock >= 0 ? testClock : emscripten_get_now();
    return static_cast<uint32_t>(static_cast<uint64_t>(now));
}

void* PlatformAllocPages(std::size_t size) { return std::calloc(size ? size : 1, 1); }
void PlatformFreePages(void* block) { std::free(block); }

namespace {
uint8_t* bufferMemory[2] = {nullptr, nullptr};
}  // namespace

uint8_t* PlatformCreateBufferMemory(int kind, int width, int height, int stride) {
    if (kind < 0 || kind > 1 || width <= 0 || height <= 0 || stride < width) return nullptr;
    PlatformFreeBufferMemory(kind);
    bufferMemory[kind] = static_cast<uint8_t*>(std::calloc(static_cast<std::size_t>(height) * stride, 1));
    return bufferMemory[kind];
}

void PlatformFreeBufferMemory(int kind) {
    if (kind < 0 || kind > 1) return;
    std::free(bufferMemory[kind]);
    bufferMemory[kind] = nullptr;
}

void* PlatformAllocChunkBlock(std::size_t size) { return std::malloc(size ? size : 1); }
// A block kept whole is what the loader expects of a shrink that did not move it.
bool PlatformShrinkChunkBlock(void*, std::size_t) { return true; }
void PlatformFreeChunkBlock(void* block) { std::free(block); }
void PlatformCompactMemory(bool) {}

struct PlatformLock {
    int Depth;
};

PlatformLock* PlatformCreateLock() { return new PlatformLock{0}; }
void PlatformDestroyLock(PlatformLock* lock) { delete lock; }
void PlatformEnterLock(PlatformLock* lock) { ++lock->Depth; }
void PlatformLeaveLock(PlatformLock* lock) { --lock->Depth; }

}  // namespace gw

// Sets the clock that PlatformTickCount reads (ms); a negative time gives the real clock back.
extern "C" EMSCRIPTEN_KEEPALIVE void gw_web_test_clock(double now) { gw::testClock = now < 0 ? -1 : now; }
