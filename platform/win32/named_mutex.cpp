/*
 * Wraps a kernel mutex found by name, so that separate processes using one name exclude each
 * other. Open yields an unowned handle, acquire and release bracket the guarded work, and close
 * ends the use. The thread that acquired the mutex must be the one to release it.
 */
#include <windows.h>

#include "platform/named_mutex.h"

namespace gw {

struct PlatformNamedMutex {
    HANDLE Handle;
};

PlatformNamedMutex* PlatformOpenNamedMutex(const char* name) {
    HANDLE handle = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name);
    // If another process creates the name between the two calls, CreateMutexA returns a handle to
    // that same mutex. FALSE leaves it unowned: ownership comes only from a successful wait.
    if (!handle) handle = CreateMutexA(nullptr, FALSE, name);
    if (!handle) return nullptr;
    return new PlatformNamedMutex{handle};
}

bool PlatformAcquireNamedMutex(PlatformNamedMutex* mutex, uint32_t milliseconds) {
    if (!mutex) return false;
    // A mutex whose owner ended while holding it is ours all the same.
    DWORD result = WaitForSingleObject(mutex->Handle, milliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void PlatformReleaseNamedMutex(PlatformNamedMutex* mutex) {
    if (mutex) ReleaseMutex(mutex->Handle);
}

void PlatformCloseNamedMutex(PlatformNamedMutex* mutex) {
    if (!mutex) return;
    CloseHandle(mutex->Handle);
    delete mutex;
}

}  // namespace gw
