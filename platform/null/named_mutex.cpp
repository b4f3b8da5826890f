#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/named_mutex.h"

namespace gw {

// Without a shared hardware palette there is nothing to guard between processes: every instance
// cycles its own colour table. Within one process, instances of the same name share one mutex.
struct PlatformNamedMutex {
    std::string Name;
    std::timed_mutex* Shared;
};

namespace {

struct NamedEntry {
    std::string Name;
    std::timed_mutex Mutex;
    int Opened = 0;
};

std::mutex registryLock;
NamedEntry registry[8];

NamedEntry* FindOrAddEntry(const char* name) {
    NamedEntry* free = nullptr;
    for (NamedEntry& entry : registry) {
        if (entry.Opened > 0 && entry.Name == name) return &entry;
        if (entry.Opened == 0 && !free) free = &entry;
    }
    if (free) free->Name = name;
    return free;
}

}  // namespace

PlatformNamedMutex* PlatformOpenNamedMutex(const char* name) {
    std::lock_guard<std::mutex> hold(registryLock);
    NamedEntry* entry = FindOrAddEntry(name);
    if (!entry) return nullptr;
    ++entry->Opened;
    return new PlatformNamedMutex{name, &entry->Mutex};
}

bool PlatformAcquireNamedMutex(PlatformNamedMutex* mutex, uint32_t milliseconds) {
    return mutex->Shared->try_lock_for(std::chrono::milliseconds(milliseconds));
}

void PlatformReleaseNamedMutex(PlatformNamedMutex* mutex) { mutex->Shared->unlock(); }

void PlatformCloseNamedMutex(PlatformNamedMutex* mutex) {
    if (!mutex) return;
    std::lock_guard<std::mutex> hold(registryLock);
    for (NamedEntry& entry : registry)
        if (&entry.Mutex == mutex->Shared) --entry.Opened;
    delete mutex;
}

}  // namespace gw
