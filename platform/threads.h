// Worker threads and the signal that asks them to stop.
#pragma once
#include <cstdint>

namespace gw {

struct PlatformThread;
struct PlatformSignal;

using ThreadBody = void (*)(void* parameter);

// Starts body(parameter) at once on a new thread with the default stack, priority -1 (below
// normal), 0 or +1 (above normal); nullptr when no thread could be made.
PlatformThread* PlatformStartThread(ThreadBody body, void* parameter, int priority);
// Waits for the thread's body to return, then frees the handle. Threads are never killed.
void PlatformJoinThread(PlatformThread* thread);

// A manual-reset signal, lowered when made; nullptr when none could be made.
PlatformSignal* PlatformCreateSignal();
void PlatformDestroySignal(PlatformSignal* signal);
void PlatformRaiseSignal(PlatformSignal* signal);
// Sleeps until the signal is raised or milliseconds have passed; true when it is raised.
// With 0 milliseconds it only looks.
bool PlatformWaitForSignal(PlatformSignal* signal, uint32_t milliseconds);

}  // namespace gw
