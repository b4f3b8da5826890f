#include <windows.h>

#include "platform/threads.h"

namespace gw {

struct PlatformThread {
    HANDLE Handle;
    ThreadBody Body;
    void* Parameter;
};

struct PlatformSignal {
    HANDLE Event;
};

namespace {

DWORD WINAPI ThreadStart(LPVOID start) {
    auto* thread = static_cast<PlatformThread*>(start);
    thread->Body(thread->Parameter);
    return 0;
}

int ThreadPriority(int priority) {
    if (priority < 0) return THREAD_PRIORITY_BELOW_NORMAL;
    if (priority > 0) return THREAD_PRIORITY_ABOVE_NORMAL;
    return THREAD_PRIORITY_NORMAL;
}

}  // namespace

PlatformThread* PlatformStartThread(ThreadBody body, void* parameter, int priority) {
    auto* thread = new PlatformThread{nullptr, body, parameter};
    thread->Handle = CreateThread(nullptr, 0, ThreadStart, thread, 0, nullptr);
    if (!thread->Handle) {
        delete thread;
        return nullptr;
    }
    if (priority != 0) SetThreadPriority(thread->Handle, ThreadPriority(priority));
    return thread;
}

void PlatformJoinThread(PlatformThread* thread) {
    if (!thread) return;
    WaitForSingleObject(thread->Handle, INFINITE);
    CloseHandle(thread->Handle);
    delete thread;
}

PlatformSignal* PlatformCreateSignal() {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!event) return nullptr;
    return new PlatformSignal{event};
}

void PlatformDestroySignal(PlatformSignal* signal) {
    if (!signal) return;
    CloseHandle(signal->Event);
    delete signal;
}

void PlatformRaiseSignal(PlatformSignal* signal) {
    if (signal) SetEvent(signal->Event);
}

bool PlatformWaitForSignal(PlatformSignal* signal, uint32_t milliseconds) {
    if (!signal) {
        if (milliseconds) Sleep(milliseconds);
        return false;
    }
    return WaitForSingleObject(signal->Event, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace gw
