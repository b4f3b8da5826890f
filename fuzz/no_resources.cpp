// The fuzz programs load only what the fuzzer hands them: no built-in resources.
#include "platform/resources.h"

namespace gw {

ResourceData PlatformFindResource(int) { return {nullptr, 0}; }
void PlatformReleaseResource(int) {}

}  // namespace gw
