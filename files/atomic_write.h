// Writing a file whole or not at all. The bytes go to a temporary made with mkstemp in the
// target's folder (a name nobody can plant a link at beforehand), are flushed and synced, and
// the temporary is renamed over the target; on every failure it is removed and the target is
// left as it was. A target that is a symbolic link is replaced where the link points, so the
// link stays. Only regular files are written: a FIFO, a device or a folder in the way is refused.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

namespace gw {

struct AtomicWrite {
    std::string Target;     // the file replaced in the end (a link's destination)
    std::string Temporary;  // being written, beside Target; empty when none is open
    std::FILE* File = nullptr;  // open on Temporary while writing
    mode_t Mode = 0;            // what Target gets: its own mode when it existed
    int Slot = -1;              // where a signal handler finds Temporary; -1 for none
};

// Opens the temporary for path; newMode (less the umask) is the mode of a file that did not
// exist. false with the reason in error ("is a directory", "Permission denied"...).
bool BeginAtomicWrite(AtomicWrite& write, const std::string& path, mode_t newMode, std::string& error);
// Flushes, syncs and closes the temporary and renames it into place; on failure removes it.
bool FinishAtomicWrite(AtomicWrite& write, std::string& error);
// Closes and removes the temporary, leaving the target untouched. Safe to call twice.
void AbandonAtomicWrite(AtomicWrite& write);

// The whole of bytes as the file at path.
bool WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size, mode_t newMode,
                         std::string& error);

// Removes every temporary still open; async-signal-safe, for signal handlers.
void RemoveOpenTemporaries();
// SIGINT, SIGTERM, SIGHUP and SIGABRT remove every open temporary and then end the process
// by the same signal, so its status is the one a shell expects (130, 143, 129, 134).
void RemoveTemporariesOnSignals();

}  // namespace gw
