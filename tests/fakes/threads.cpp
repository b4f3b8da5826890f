#include <atomic>
#include <thread>

#include "tests/fakes/fake_platform.h"
#include "platform/threads.h"

namespace gw {

struct PlatformThread {
    std::thread Thread;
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

}  // namespace gw
