/*
 * Replaces a file by way of a temporary beside it. BeginAtomicWrite opens the temporary, the
 * caller writes to its File, and either FinishAtomicWrite or AbandonAtomicWrite must follow to
 * close it and give back its slot. The slots repeat the names in static memory, where a signal
 * handler can read them without allocating or locking.
 */
#include "files/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace gw {

namespace {

// Temporaries open now, for the signal handlers: a slot is claimed before its name is written
// and published only once the name is whole.
constexpr int SlotCount = 8;
struct TemporarySlot {
    std::atomic<int> State;  // 0 free, 1 being filled, 2 holds a name
    char Name[PATH_MAX];
};
TemporarySlot Slots[SlotCount];

// Returns -1 when the name is too long or all eight slots are taken. The write still goes ahead
// then, but a signal will not remove that temporary.
int ClaimSlot(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < SlotCount; ++i) {
        // Reset on each pass because a failed exchange overwrites it with the state it found.
        int expected = 0;
        if (!Slots[i].State.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(Slots[i].Name, name.c_str(), name.size() + 1);
        Slots[i].State = 2;
        return i;
    }
    return -1;
}

// Setting the slot to -1 makes a second release do nothing, even if another write has claimed the
// slot since.
void ReleaseSlot(int& slot) {
    if (slot >= 0) Slots[slot].State = 0;
    slot = -1;
}

std::string ErrorText(int code) { return std::strerror(code); }

// What a path that is not a regular file is, for the refusal.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// Where a link at path points in the end; path itself when it is no link or leads nowhere yet.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        char target[PATH_MAX];
        ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n <= 0) return at;
        // readlink adds no terminator; the size passed to it leaves room for this one.
        target[n] = 0;
        if (target[0] == '/') {
            at = target;
        } else {
            std::size_t slash = at.rfind('/');
            at = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + target;
        }
    }
    return at;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
    // The umask can only be read by setting it, so the second call puts it back.
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

void SignalEnds(int signal) {
    RemoveOpenTemporaries();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // The signal is blocked while its handler runs, so this one is delivered with the default
    // action once the handler returns.
    raise(signal);
}

}  // namespace

bool BeginAtomicWrite(AtomicWrite& write, const std::string& path, mode_t newMode, std::string& error) {
    // Reset before the first failure can return, so that AbandonAtomicWrite finds nothing to close
    // or remove.
    write.Temporary.clear();
    write.File = nullptr;
    write.Slot = -1;
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    write.Target = FollowLinks(path);
    struct stat info;
    if (stat(write.Target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = KindOf(info.st_mode);
            return false;
        }
        write.Mode = info.st_mode & 07777;
    } else if (errno == ENOENT) {
        // mkstemp ignores newMode and fchmod ignores the umask, so the mask is applied by hand:
        // 0666 under umask 022 gives 0644.
        write.Mode = newMode & ~CurrentUmask();
    } else {
        error = ErrorText(errno);
        return false;
    }
    // The same folder keeps the rename within one file system. For saves/city the pattern is
    // saves/.city.XXXXXX, and mkstemp writes the real name over the X's in place.
    std::string temporary = FolderOf(write.Target) + "/." + NameOf(write.Target) + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    write.Slot = ClaimSlot(temporary);
    write.Temporary = temporary;
    write.File = fdopen(fd, "wb");
    if (!write.File) {
        error = ErrorText(errno);
        // No FILE owns the descriptor yet, so AbandonAtomicWrite would not close it.
        close(fd);
        AbandonAtomicWrite(write);
        return false;
    }
    return true;
}

bool FinishAtomicWrite(AtomicWrite& write, std::string& error) {
    if (!write.File) {
        error = "nothing is being written";
        AbandonAtomicWrite(write);
        return false;
    }
    // Keeps the first error; later steps are skipped except fclose, which must run regardless. The
    // order matters: fflush hands the bytes to the system before fsync can store them, and the
    // rename comes last so that Target never names a half-written file.
    int code = 0;
    if (std::fflush(write.File) != 0 || std::ferror(write.File)) code = errno ? errno : EIO;
    int fd = fileno(write.File);
    if (!code && fchmod(fd, write.Mode) != 0) code = errno;
    if (!code && fsync(fd) != 0) code = errno;
    if (std::fclose(write.File) != 0 && !code) code = errno ? errno : EIO;
    write.File = nullptr;
    if (!code && rename(write.Temporary.c_str(), write.Target.c_str()) != 0) code = errno;
    if (code) {
        error = ErrorText(code);
        AbandonAtomicWrite(write);
        return false;
    }
    write.Temporary.clear();
    ReleaseSlot(write.Slot);
    return true;
}

void AbandonAtomicWrite(AtomicWrite& write) {
    if (write.File) std::fclose(write.File);
    write.File = nullptr;
    // Removed before the slot is released, so a signal in between still finds the name.
    if (!write.Temporary.empty()) unlink(write.Temporary.c_str());
    write.Temporary.clear();
    ReleaseSlot(write.Slot);
}

bool WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size, mode_t newMode,
                         std::string& error) {
    AtomicWrite write;
    if (!BeginAtomicWrite(write, path, newMode, error)) return false;
    // With size 0 bytes is not read, and the result is an empty file.
    if (size && std::fwrite(bytes, 1, size, write.File) != size) {
        error = ErrorText(errno ? errno : EIO);
        AbandonAtomicWrite(write);
        return false;
    }
    return FinishAtomicWrite(write, error);
}

void RemoveOpenTemporaries() {
    // State 1 is skipped because its name may be incomplete. Slots are not released, and unlinking
    // a name already gone does no harm.
    for (TemporarySlot& slot : Slots)
        if (slot.State.load() == 2) unlink(slot.Name);
}

void RemoveTemporariesOnSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SignalEnds;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) sigaction(signal, &action, nullptr);
}

}  // namespace gw
