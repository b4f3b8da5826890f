/*
 * Builds the signal from a flag, a mutex and a condition variable; nothing lowers the flag again,
 * so waits after a raise return at once.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/threads.h"

namespace gw {

struct PlatformSignal {
    std::mutex Mutex;
    std::condition_variable Raised;
    bool IsRaised = false;
};

PlatformSignal* PlatformCreateSignal() { return new (std::nothrow) PlatformSignal; }
void PlatformDestroySignal(PlatformSignal* signal) { delete signal; }

void PlatformRaiseSignal(PlatformSignal* signal) {
    {
        // Under the mutex, the flag cannot change between a waiter's check and its sleep, which
        // would lose the wake-up.
        std::lock_guard<std::mutex> hold(signal->Mutex);
        signal->IsRaised = true;
    }
    signal->Raised.notify_all();
}

bool PlatformWaitForSignal(PlatformSignal* signal, uint32_t milliseconds) {
    std::unique_lock<std::mutex> hold(signal->Mutex);
    if (milliseconds == 0) return signal->IsRaised;
    // The condition sends spurious wake-ups back to sleep and gives the flag's state at the
    // timeout.
    return signal->Raised.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                   [signal] { return signal->IsRaised; });
}

}  // namespace gw
