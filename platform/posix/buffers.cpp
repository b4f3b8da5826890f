/*
 * Owns one zero-filled block for each of the kinds 0 and 1.
 */
#include <cstdlib>

#include "platform/buffers.h"

namespace gw {

namespace {
uint8_t* memory[2] = {nullptr, nullptr};
}  // namespace

uint8_t* PlatformCreateBufferMemory(int kind, int width, int height, int stride) {
    if (kind < 0 || kind > 1 || width <= 0 || height <= 0 || stride < width) return nullptr;
    // The old block goes first, so earlier pointers to it are dead even when the new allocation
    // fails.
    PlatformFreeBufferMemory(kind);
    memory[kind] = static_cast<uint8_t*>(std::calloc(static_cast<std::size_t>(height) * stride, 1));
    return memory[kind];
}

void PlatformFreeBufferMemory(int kind) {
    if (kind < 0 || kind > 1) return;
    std::free(memory[kind]);
    memory[kind] = nullptr;
}

}  // namespace gw
