#include <mutex>

#include "platform/locks.h"

namespace gw {

struct PlatformLock {
    std::mutex Mutex;
};

PlatformLock* PlatformCreateLock() { return new PlatformLock; }
void PlatformDestroyLock(PlatformLock* lock) { delete lock; }
void PlatformEnterLock(PlatformLock* lock) { lock->Mutex.lock(); }
void PlatformLeaveLock(PlatformLock* lock) { lock->Mutex.unlock(); }

}  // namespace gw
