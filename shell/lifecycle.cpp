#include "shell/lifecycle.h"

#include <cstdlib>
#include <new>

#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "assets/sprite_table.h"
#include "city/grid.h"
#include "platform/clock.h"
#include "platform/locks.h"
#include "render/frame_buffers.h"
#include "render/sprite_draw.h"
#include "settings/settings.h"
#include "shell/city_step.h"
#include "shell/locks.h"
#include "shell/presentation.h"
#include "shell/saver_parts.h"
#include "shell/startup.h"

namespace gw {

const char* const NotEnoughMemoryText =
    "The Gridwitch didn't have enough memory to create her masterpiece, so she left town.  Sorry. ";
const char* const NotEnoughMemoryCaption = "Not enough free memory for the screen saver...";
const char* const PaletteMutexName = "Gridwitch Palette Mangler";

LifecycleState Lifecycle = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {false}, {0}, {0}};

namespace {

constexpr uint32_t CycleInterval = 100;       // ms between colour cycles
constexpr uint32_t MutexPollInterval = 100;   // ms between looks for a stop while the mutex is taken

// Set when a part of start-up threw for memory: what it left may look complete and is not.
bool startUpCutShort = false;

bool StopRequested() { return Lifecycle.StopAsked.load(std::memory_order_acquire); }

void CreateLocks() {
    Locks.FrameLock = PlatformCreateLock();
    Locks.PaletteLock = PlatformCreateLock();
}

void DestroyLocks() {
    if (Locks.FrameLock) PlatformDestroyLock(Locks.FrameLock);
    Locks.FrameLock = nullptr;
    if (Locks.PaletteLock) PlatformDestroyLock(Locks.PaletteLock);
    Locks.PaletteLock = nullptr;
}

void StartWorkers(WindowHandle window) {
    // A worker that could not be told to stop would have to be killed; without the signal the
    // picture simply stays as first presented.
    Lifecycle.StopSignal = PlatformCreateSignal();
    if (!Lifecycle.StopSignal) return;
    Lifecycle.StopAsked = false;
    Lifecycle.StepsRun = 0;
    Lifecycle.CyclesRun = 0;
    Lifecycle.CityThread = PlatformStartThread(CityThread, window, -1);
    Lifecycle.PaletteMutex = PlatformOpenNamedMutex(PaletteMutexName);
    Lifecycle.PaletteThread = PlatformStartThread(PaletteThread, window, +1);
}

void EndWorkers() {
    Lifecycle.StopAsked.store(true, std::memory_order_release);
    if (Lifecycle.StopSignal) PlatformRaiseSignal(Lifecycle.StopSignal);
    if (Lifecycle.CityThread) PlatformJoinThread(Lifecycle.CityThread);
    Lifecycle.CityThread = nullptr;
    // The palette thread gives the mutex up itself before it returns: only its owner may.
    if (Lifecycle.PaletteThread) PlatformJoinThread(Lifecycle.PaletteThread);
    Lifecycle.PaletteThread = nullptr;
    if (Lifecycle.PaletteMutex) PlatformCloseNamedMutex(Lifecycle.PaletteMutex);
    Lifecycle.PaletteMutex = nullptr;
    if (Lifecycle.StopSignal) PlatformDestroySignal(Lifecycle.StopSignal);
    Lifecycle.StopSignal = nullptr;
}

// The clock seeds each run's city. GRIDWITCH_SEED, a whole number, fixes it instead, so that two
// builds measured side by side grow the same city; anything else in it is ignored.
uint32_t SeedForThisRun() {
    const char* text = std::getenv("GRIDWITCH_SEED");
    if (text && *text >= '0' && *text <= '9') {
        char* end = nullptr;
        const unsigned long long seed = std::strtoull(text, &end, 10);
        if (*end == '\0' && seed <= UINT32_MAX) return static_cast<uint32_t>(seed);
    }
    return PlatformTickCount();
}

}  // namespace

void StartSaver(WindowHandle window, bool loadSprites) {
    CreateLocks();
    int width = 0, height = 0;
    PlatformFrameSize(window, &width, &height);
    // The crawler and the demand carry over from the city this process grew before. No brush:
    // with Hide Desktop the buffers' own clearing writes the plain colour.
    startUpCutShort = false;
    try {
        StartUp({.Seed = SeedForThisRun(), .Width = width, .Height = height, .Palettes = true,
                 .FrameBuffers = true, .Sprites = loadSprites});
    } catch (const std::bad_alloc&) {
        startUpCutShort = true;
    }
    // What was just built belongs to this window and must be released when it stops, even when
    // the same window (resized) was the one released last.
    Lifecycle.LastStoppedWindow = nullptr;
}

bool ResourcesReady() {
    return !startUpCutShort && Locks.FrameLock && Locks.PaletteLock && PalettesExist() && FrameBufferExists() &&
           (ActiveSettings.HideDesktop || BackgroundBufferExists()) && Grid.TilePlane &&
           Grid.FlagPlane && Sprites.Entries;
}

void FreeSaverResources(WindowHandle window, bool freeSprites) {
    if (freeSprites) {
        ReleaseSprites();
        ResetClip();  // no sprite draw may follow the release
    }
    {
        FrameLockHolder hold;
        FreeFrameBuffers();
    }
    ReleasePalettes();
    PlatformUpdateWindow(window);
    FreeGrid();
}

void StopSaver(WindowHandle window, bool freeSprites) {
    EndWorkers();
    if (window && window == Lifecycle.LastStoppedWindow) return;
    FreeSaverResources(window, freeSprites);
    Lifecycle.LastStoppedWindow = window;
    DestroyLocks();
}

void CityThread(void* window) {
    const uint32_t interval = static_cast<uint32_t>(ActiveSettings.StepInterval);
    uint32_t deadline = PlatformTickCount();
    for (;;) {
        // The deadline moves on by the interval from its own last value, so a slow step is made
        // up by the steps after it. The difference is taken signed so that the wrap of the
        // tick count after 49 days is just another millisecond.
        int32_t ahead = static_cast<int32_t>(deadline - PlatformTickCount());
        if (ahead > 0) {
            // What the last steps changed is shown while waiting for the next one.
            uint32_t wait = static_cast<uint32_t>(ahead);
            uint32_t due = PresentWhenDue(window);
            if (due && due < wait) wait = due;
            if (PlatformWaitForSignal(Lifecycle.StopSignal, wait)) return;
            continue;
        }
        if (StopRequested()) return;
        bool changed = RunCityStep();
        Lifecycle.StepsRun.fetch_add(1);
        // Every pixel that the step changed lies in its ComposeArea (an empty one: anywhere).
        // Steps faster than a display refresh are shown together, at the presentation's pace.
        if (changed && StepNeedsComposition(Changes)) NoteChangedArea(ComposeArea(Changes));
        PresentWhenDue(window);
        deadline += interval;
    }
}

void PaletteThread(void* window) {
    bool owned = false;
    if (Lifecycle.PaletteMutex) {
        // Another instance may cycle for a long time; keep looking for a stop while waiting.
        while (!(owned = PlatformAcquireNamedMutex(Lifecycle.PaletteMutex, MutexPollInterval)))
            if (StopRequested()) return;
    }
    bool stop = false;
    while (!stop && !StopRequested()) {
        if (PalettesExist()) {
            {
                PaletteLockHolder hold;
                CycleColours();
                NoteNewColours();
            }
            // Without a hardware palette the new colours reach the screen only with a new copy,
            // made no sooner than a refresh after the one before.
            while (uint32_t wait = PresentWhenDue(window))
                if ((stop = PlatformWaitForSignal(Lifecycle.StopSignal, wait))) break;
        }
        Lifecycle.CyclesRun.fetch_add(1);
        if (!stop && PlatformWaitForSignal(Lifecycle.StopSignal, CycleInterval)) break;
    }
    if (owned) PlatformReleaseNamedMutex(Lifecycle.PaletteMutex);
}

bool StartSaverOn(WindowHandle window) {
    if (Lifecycle.CurrentWindow) {
        StopSaver(Lifecycle.CurrentWindow, false);
        StartSaver(window, false);
    } else {
        StartSaver(window, true);
    }
    Lifecycle.CurrentWindow = window;
    if (!ResourcesReady()) {
        PlatformShowFailure(window, NotEnoughMemoryText, NotEnoughMemoryCaption);
        PlatformRequestClose(window);
        return false;
    }
    CaptureDesktop(window);
    StartWorkers(window);
    return true;
}

void StopSaverOn(WindowHandle window) {
    if (!window || window != Lifecycle.CurrentWindow) return;
    StopSaver(window, true);
    Lifecycle.CurrentWindow = nullptr;
}

void ResetLifecycle() {
    if (Lifecycle.CurrentWindow) StopSaverOn(Lifecycle.CurrentWindow);
    EndWorkers();
    Lifecycle.CurrentWindow = nullptr;
    Lifecycle.LastStoppedWindow = nullptr;
    Lifecycle.StopAsked = false;
    Lifecycle.StepsRun = 0;
    Lifecycle.CyclesRun = 0;
}

}  // namespace gw
