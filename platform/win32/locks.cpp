/*
 * Gives the portable code a mutual-exclusion lock built on a Windows critical section. The thread
 * that holds it may enter again, and must then leave once for each entry.
 */
#include <windows.h>

#include "platform/locks.h"

namespace gw {

struct PlatformLock {
    CRITICAL_SECTION Section;
};

// The section must stay at one address while in use, so it lives on the heap and callers hold only
// a pointer.
PlatformLock* PlatformCreateLock() {
    auto* lock = new PlatformLock;
    InitializeCriticalSection(&lock->Section);
    return lock;
}

void PlatformDestroyLock(PlatformLock* lock) {
    if (!lock) return;
    DeleteCriticalSection(&lock->Section);
    delete lock;
}

void PlatformEnterLock(PlatformLock* lock) { EnterCriticalSection(&lock->Section); }
void PlatformLeaveLock(PlatformLock* lock) { LeaveCriticalSection(&lock->Section); }

}  // namespace gw
