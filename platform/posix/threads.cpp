#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/threads.h"

namespace gw {

struct PlatformThread {
    std::thread Thread;
};

struct PlatformSignal {
    std::mutex Mutex;
    std::condition_variable Raised;
    bool IsRaised = false;
};

// Priorities are left to the system: an ordinary user may not raise a thread's, and the saver's
// workers sleep most of the time.
PlatformThread* PlatformStartThread(ThreadBody body, void* parameter, int) {
    auto* thread = new (std::nothrow) PlatformThread;
    if (!thread) return nullptr;
    try {
        thread->Thread = std::thread([body, parameter] { body(parameter); });
    } catch (const std::system_error&) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void PlatformJoinThread(PlatformThread* thread) {
    if (!thread) return;
    if (thread->Thread.joinable()) thread->Thread.join();
    delete thread;
}

PlatformSignal* PlatformCreateSignal() { return new PlatformSignal; }
void PlatformDestroySignal(PlatformSignal* signal) { delete signal; }

void PlatformRaiseSignal(PlatformSignal* signal) {
    {
        std::lock_guard<std::mutex> hold(signal->Mutex);
        signal->IsRaised = true;
    }
    signal->Raised.notify_all();
}

bool PlatformWaitForSignal(PlatformSignal* signal, uint32_t milliseconds) {
    std::unique_lock<std::mutex> hold(signal->Mutex);
    if (milliseconds == 0) return signal->IsRaised;
    return signal->Raised.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                   [signal] { return signal->IsRaised; });
}

}  // namespace gw
