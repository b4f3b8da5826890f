#include <new>
#include <system_error>
#include <thread>

#include "platform/threads.h"

namespace gw {

struct PlatformThread {
    std::thread Thread;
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

}  // namespace gw
