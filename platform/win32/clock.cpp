/*
 * Gives the milliseconds since Windows started, wrapping after about 49.7 days.
 */
#include <windows.h>

#include "platform/clock.h"

namespace gw {

uint32_t PlatformTickCount() { return static_cast<uint32_t>(GetTickCount()); }

}  // namespace gw
