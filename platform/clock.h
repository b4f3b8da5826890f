// The millisecond tick count that paces city steps.
#pragma once
#include <cstdint>

namespace gw {

// Milliseconds since an arbitrary start (system start on Windows); wraps after 2^32.
uint32_t PlatformTickCount();

}  // namespace gw
