// The saver's life on one window: start-up, the two worker threads, shut-down, and the move to
// another window. Everything here runs on the window's message thread except the thread bodies.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/named_mutex.h"
#include "platform/threads.h"
#include "platform/window.h"

namespace gw {

// Shown once, with its caption, when start-up could not build everything.
extern const char* const NotEnoughMemoryText;
extern const char* const NotEnoughMemoryCaption;
// Shared by every running instance: only its owner cycles colours.
extern const char* const PaletteMutexName;

struct LifecycleState {
    WindowHandle CurrentWindow;      // the window the saver runs in, or none
    WindowHandle LastStoppedWindow;  // whose resources were released last, or none
    PlatformThread* CityThread;
    PlatformThread* PaletteThread;
    PlatformNamedMutex* PaletteMutex;
    PlatformSignal* StopSignal;  // raised by StopSaver; both workers end when they see it
    // Set just before the signal is raised. A worker between two waits reads this instead of
    // polling the signal: on Windows every look at an event is a call into the kernel (under
    // Wine a round trip to its server), and the city thread looks once a step.
    std::atomic<bool> StopAsked;
    std::atomic<uint32_t> StepsRun;   // city steps since the workers started
    std::atomic<uint32_t> CyclesRun;  // colour cycles since the workers started
};

extern LifecycleState Lifecycle;

// Builds every resource for the window, in the fixed order; reports nothing.
void StartSaver(WindowHandle window, bool loadSprites);
// Whether StartSaver built everything the saver needs to run.
bool ResourcesReady();
// Ends both workers, gives up the palette mutex and, unless this window was already released,
// frees its resources and destroys both locks.
void StopSaver(WindowHandle window, bool freeSprites);
void FreeSaverResources(WindowHandle window, bool freeSprites);

void CityThread(void* window);
void PaletteThread(void* window);

// The first erase request of a window: starts the saver on it, after stopping it on the window it
// ran in before (keeping the sprites). The same window may be given again after its size changed.
// false when resources are missing: the user has been told and the window asked to close.
bool StartSaverOn(WindowHandle window);
// The window is being destroyed: stops the saver if it runs there.
void StopSaverOn(WindowHandle window);

// The window the saver runs in, or none.
inline WindowHandle CurrentSaverWindow() { return Lifecycle.CurrentWindow; }

// Stops whatever runs and forgets every window, for tests and the end of a program.
void ResetLifecycle();

}  // namespace gw
