/*
 * Gives the tests a steady millisecond count plus a settable offset; the sum is unsigned, so it
 * wraps to 0 after 4294967295.
 */
#include <atomic>
#include <chrono>

#include "platform/clock.h"
#include "tests/fakes/fake_platform.h"

namespace gw {

namespace {
std::atomic<uint32_t> tickOffset{0};
}

void NullPlatformShiftTicks(uint32_t offset) { tickOffset = offset; }

uint32_t PlatformTickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<uint32_t>(ms) + tickOffset.load();
}

}  // namespace gw
