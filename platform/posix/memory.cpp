#include <cstdlib>

#include "platform/memory.h"

namespace gw {

void* PlatformAllocPages(std::size_t size) {
    // calloc may return nullptr for size 0, which would look like a failure.
    return std::calloc(size ? size : 1, 1);
}

void PlatformFreePages(void* block) { std::free(block); }

}  // namespace gw
