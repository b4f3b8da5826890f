// The test platform's hooks: threads that can be refused, a clock that can be moved on, page
// and buffer memory that can be made to fail.
#pragma once
#include <cstdint>

namespace gw {

// Worker threads whose body has not yet returned.
int NullPlatformLiveThreads();
// While set, no thread can be started.
void NullPlatformRefuseThreads(bool refuse);
// Moves the tick count on by offset, to bring its 32-bit wrap near.
void NullPlatformShiftTicks(uint32_t offset);
// The next `count` buffer creations fail.
void NullPlatformFailBufferMemory(int count);

// The next `after` page allocations succeed, every later one fails; -1 lets all succeed.
void NullPlatformFailAllocationsAfter(int after);

}  // namespace gw
