#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/named_mutex.h"

namespace gw {

// Without a shared hardware palette there is nothing to guard between processes: every instance
// cycles its own colour table. Within one process, instances of the same name share one mutex.
namespace {

// Ownership is a flag under a plain mutex, so that waiting for it can end after a time.
struct NamedEntry {
    std::string Name;
    std::mutex Lock;
    std::condition_variable Released;
    bool Owned = false;
    int Opened = 0;
};

}  // namespace

struct PlatformNamedMutex {
    NamedEntry* Entry;
};

namespace {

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
    NamedEntry* entry = nullptr;
    try {
        entry = FindOrAddEntry(name);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!entry) return nullptr;
    auto* mutex = new (std::nothrow) PlatformNamedMutex{entry};
    if (mutex) ++entry->Opened;
    return mutex;
}

bool PlatformAcquireNamedMutex(PlatformNamedMutex* mutex, uint32_t milliseconds) {
    NamedEntry& entry = *mutex->Entry;
    std::unique_lock<std::mutex> hold(entry.Lock);
    if (!entry.Released.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return !entry.Owned; }))
        return false;
    entry.Owned = true;
    return true;
}

void PlatformReleaseNamedMutex(PlatformNamedMutex* mutex) {
    NamedEntry& entry = *mutex->Entry;
    {
        std::lock_guard<std::mutex> hold(entry.Lock);
        entry.Owned = false;
    }
    entry.Released.notify_all();
}

void PlatformCloseNamedMutex(PlatformNamedMutex* mutex) {
    if (!mutex) return;
    std::lock_guard<std::mutex> hold(registryLock);
    --mutex->Entry->Opened;
    delete mutex;
}

}  // namespace gw
