/*
 * Gives milliseconds from a clock that never runs backwards.
 */
#include <chrono>

#include "platform/clock.h"

namespace gw {

uint32_t PlatformTickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

}  // namespace gw
