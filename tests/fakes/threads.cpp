#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/fakes/fake_platform.h"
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

namespace {
std::atomic<int> liveThreads{0};
std::atomic<bool> refuseThreads{false};
}

int NullPlatformLiveThreads() { return liveThreads.load(); }
void NullPlatformRefuseThreads(bool refuse) { refuseThreads = refuse; }

// Priorities are left to the system: the tests only need the threads to run. A test can refuse
// every start and count the threads still running.
PlatformThread* PlatformStartThread(ThreadBody body, void* parameter, int) {
    if (refuseThreads) return nullptr;
    auto* thread = new PlatformThread;
    ++liveThreads;
    thread->Thread = std::thread([body, parameter] {
        body(parameter);
        --liveThreads;
    });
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
