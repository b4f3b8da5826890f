#include <windows.h>

#include <new>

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
    // Nothing may leave a thread body: it would end the whole program without a word.
    try {
        thread->Body(thread->Parameter);
    } catch (...) {
    }
    return 0;
}

int ThreadPriority(int priority) {
    if (priority < 0) return THREAD_PRIORITY_BELOW_NORMAL;
    if (priority > 0) return THREAD_PRIORITY_ABOVE_NORMAL;
    return THREAD_PRIORITY_NORMAL;
}

}  // namespace

PlatformThread* PlatformStartThread(ThreadBody body, void* parameter, int priority) {
    auto* thread = new (std::nothrow) PlatformThread{nullptr, body, parameter};
    if (!thread) return nullptr;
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

#ifdef GRIDWITCH_SPIN_PACER
// The comparison build (gridwitch-spin.scr) waits for a step's deadline by polling the clock
// without sleeping, as a pacer that never sleeps would; the 100 ms waits of the palette thread
// still sleep. Only for measuring what the sleeping pacer saves.
constexpr uint32_t LongestStepWait = 75;

bool SpinForSignal(PlatformSignal* signal, uint32_t milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds)
        if (WaitForSingleObject(signal->Event, 0) == WAIT_OBJECT_0) return true;
    return WaitForSingleObject(signal->Event, 0) == WAIT_OBJECT_0;
}
#endif

bool PlatformWaitForSignal(PlatformSignal* signal, uint32_t milliseconds) {
#ifdef GRIDWITCH_SPIN_PACER
    if (signal && milliseconds > 0 && milliseconds <= LongestStepWait) return SpinForSignal(signal, milliseconds);
#endif
    if (!signal) {
        if (milliseconds) Sleep(milliseconds);
        return false;
    }
    return WaitForSingleObject(signal->Event, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace gw
