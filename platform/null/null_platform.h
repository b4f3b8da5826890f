// Test hooks of the null platform.
#pragma once

namespace gw {

// The next `after` page allocations succeed, every later one fails; -1 lets all succeed.
void NullPlatformFailAllocationsAfter(int after);

}  // namespace gw
