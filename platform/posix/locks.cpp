/*
 * Wraps a std::mutex, so a thread must not enter a lock it already holds, and only the holder may
 * leave it.
 */
#include <mutex>
#include <new>

#include "platform/locks.h"

namespace gw {

struct PlatformLock {
    std::mutex Mutex;
};

PlatformLock* PlatformCreateLock() { return new (std::nothrow) PlatformLock; }
void PlatformDestroyLock(PlatformLock* lock) { delete lock; }
void PlatformEnterLock(PlatformLock* lock) { lock->Mutex.lock(); }
void PlatformLeaveLock(PlatformLock* lock) { lock->Mutex.unlock(); }

}  // namespace gw
