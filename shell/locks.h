// The saver's two locks: the FrameLock guards both buffers and every copy between them and the
// window; the PaletteLock guards realising and cycling the program palette.
#pragma once
#include "platform/locks.h"

namespace gw {

struct SaverLocks {
    PlatformLock* FrameLock;    // nullptr while no saver runs (tools and tests draw unlocked)
    PlatformLock* PaletteLock;
};

extern SaverLocks Locks;

inline void EnterFrameLock() { if (Locks.FrameLock) PlatformEnterLock(Locks.FrameLock); }
inline void LeaveFrameLock() { if (Locks.FrameLock) PlatformLeaveLock(Locks.FrameLock); }
inline void EnterPaletteLock() { if (Locks.PaletteLock) PlatformEnterLock(Locks.PaletteLock); }
inline void LeavePaletteLock() { if (Locks.PaletteLock) PlatformLeaveLock(Locks.PaletteLock); }

// Holds the FrameLock from its making to the end of its scope.
struct FrameLockHolder {
    FrameLockHolder() { EnterFrameLock(); }
    ~FrameLockHolder() { LeaveFrameLock(); }
    FrameLockHolder(const FrameLockHolder&) = delete;
    FrameLockHolder& operator=(const FrameLockHolder&) = delete;
};

// Holds the PaletteLock from its making to the end of its scope.
struct PaletteLockHolder {
    PaletteLockHolder() { EnterPaletteLock(); }
    ~PaletteLockHolder() { LeavePaletteLock(); }
    PaletteLockHolder(const PaletteLockHolder&) = delete;
    PaletteLockHolder& operator=(const PaletteLockHolder&) = delete;
};

}  // namespace gw
