// The named mutex that lets one instance at a time cycle the display's colours.
#pragma once
#include <cstdint>

namespace gw {

struct PlatformNamedMutex;

// Opens the mutex of that name, or creates it not owned; nullptr when neither works.
PlatformNamedMutex* PlatformOpenNamedMutex(const char* name);
// Waits up to milliseconds to own it; true when owned (also when a former owner ended holding it).
bool PlatformAcquireNamedMutex(PlatformNamedMutex* mutex, uint32_t milliseconds);
// Gives up ownership; only the thread that acquired it may call this.
void PlatformReleaseNamedMutex(PlatformNamedMutex* mutex);
void PlatformCloseNamedMutex(PlatformNamedMutex* mutex);

}  // namespace gw
