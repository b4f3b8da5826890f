// Locks within the process (critical sections on Windows).
#pragma once

namespace gw {

struct PlatformLock;

PlatformLock* PlatformCreateLock();
void PlatformDestroyLock(PlatformLock* lock);
void PlatformEnterLock(PlatformLock* lock);
void PlatformLeaveLock(PlatformLock* lock);

}  // namespace gw
