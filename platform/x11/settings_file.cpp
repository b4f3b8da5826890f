/*
 * Keeps the settings as name=value lines in a file under the user's configuration folder.
 * PlatformReadSettings starts from the caller's values, lays the file's values over them and then
 * those given on the command line, so the command line wins. PlatformWriteSettings formats the
 * settings it is handed and replaces the file as a whole. Slot numbers 0 to 5 tie together the
 * names in the file, the fields and the flags in SettingsOverrides.
 */
#include "platform/x11/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/atomic_write.h"
#include "platform/settings_store.h"

namespace gw {

// A field of Values counts only when the Given flag of its slot is set; a zero there may simply
// mean that the option was absent.
SettingsOverridesState SettingsOverrides = {};

void ClearSettingsOverrides() { std::memset(&SettingsOverrides, 0, sizeof SettingsOverrides); }

namespace {

// The index is the slot number that SettingSlot returns. These are also the keys in the file, so
// after a renaming the lines already stored under the old name would be ignored.
const char* const ValueNames[6] = {"Speed", "Zoom", "Disaster", "Hide Desktop", "Tileset Name", "Pixel Size"};
constexpr int TilesetSlot = 4;
constexpr int NumberSlots[5] = {0, 1, 2, 3, 5};

// Slot 3 is served by the default case, as is any number without a case, so the tile-set slot has
// to be handled before calling this.
int32_t* NumberField(DialogSettingsState& settings, int which) {
    switch (which) {
        case 0: return &settings.Speed;
        case 1: return &settings.Zoom;
        case 2: return &settings.Disaster;
        case 5: return &settings.PixelSize;
        default: return &settings.HideDesktop;
    }
}

bool ReadNumber(const std::string& text, int32_t* value) {
    // strtoll would stop at a NUL and take what came before it.
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    // Only the int32_t range is checked here, not the limits of the particular setting.
    if (errno != 0 || *end != 0 || n < INT32_MIN || n > INT32_MAX) return false;
    *value = static_cast<int32_t>(n);
    return true;
}

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Changes at most one setting. A line without '=', an unknown name or an unusable value leaves the
// settings as they were.
void ApplyLine(const std::string& line, DialogSettingsState& settings) {
    // Splits at the first '=', so a path may contain further ones.
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string name = Trim(line.substr(0, equals));
    // A path may start or end with blanks of its own; only the line's end is cut.
    std::string raw = line.substr(equals + 1);
    // getline removes only the line feed, so a file with CRLF line ends still has the carriage
    // return here.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    for (int which = 0; which < 6; ++which) {
        if (name != ValueNames[which]) continue;
        if (which == TilesetSlot) {
            std::size_t start = raw.find_first_not_of(" \t");
            std::string path = start == std::string::npos ? "" : raw.substr(start);
            // The path must leave room for a terminating zero, and a NUL inside would cut it short
            // for later readers. An empty path is accepted and clears the name.
            if (path.size() >= TilesetNameSize || path.find('\0') != std::string::npos) return;
            std::memset(settings.TilesetName, 0, TilesetNameSize);
            std::memcpy(settings.TilesetName, path.data(), path.size());
            return;
        }
        int32_t value;
        if (ReadNumber(Trim(raw), &value)) *NumberField(settings, which) = value;
        return;
    }
}

}  // namespace

// A variable that is unset or holds a relative path is passed over. With only HOME=/h the result
// is /h/.config/gridwitch/settings; an empty result means there is no place for the file.
std::string SettingsFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/gridwitch/settings";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/gridwitch/settings";
    return "";
}

// Settings the text does not name keep the caller's values, and of two usable lines with the same
// name the later one counts.
void ParseSettingsText(const std::string& text, DialogSettingsState& settings) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        ApplyLine(line, settings);
    }
}

std::string FormatSettingsText(const DialogSettingsState& settings) {
    // NumberField needs a struct it may change, and the terminator set below must not touch the
    // caller's settings.
    DialogSettingsState copy = settings;
    std::ostringstream out;
    out << "# Gridwitch settings: Speed 0..3, Zoom 0..2 (small, medium, large tiles),\n"
           "# Disaster and Hide Desktop 0 or 1, Tileset Name the path of a tile-set file,\n"
           "# Pixel Size 1..4 screen pixels a side for each pixel of the city, 0 the display's own scale.\n";
    for (int which = 0; which < 4; ++which) out << ValueNames[which] << '=' << *NumberField(copy, which) << '\n';
    // Makes sure that printing the name stops within the array.
    copy.TilesetName[TilesetNameSize - 1] = 0;
    out << ValueNames[TilesetSlot] << '=' << copy.TilesetName << '\n';
    out << ValueNames[5] << '=' << *NumberField(copy, 5) << '\n';
    return out.str();
}

bool ReplaceFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        error = "not an absolute path";
        return false;
    }
    std::string folder = path.substr(0, slash);
    // Make the folders on the way; ones that exist are fine.
    for (std::size_t at = folder.find('/', 1); ; at = folder.find('/', at + 1)) {
        // For /h/.config/gridwitch/settings the rounds make /h, /h/.config and
        // /h/.config/gridwitch. In the last one find returns npos, and substr then yields the
        // whole folder.
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::string("cannot make ") + part + ": " + std::strerror(errno);
            return false;
        }
        // Has to leave before the loop's step, where npos + 1 would wrap to 0 and start the search
        // again.
        if (at == std::string::npos) break;
    }
    return WriteFileAtomically(path, text.data(), text.size(), 0600, error);
}

SettingsRead ReadSettingsFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    // Without blocking: a FIFO put in the file's place must not hold up the start.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No file yet is an ordinary start, so error stays untouched.
        if (errno == ENOENT) return SettingsRead::Missing;
        error = std::strerror(errno);
        return SettingsRead::Failed;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
        close(fd);
        return SettingsRead::Failed;
    }
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            close(fd);
            return SettingsRead::Failed;
        }
        if (n == 0) break;
        // Appending by length keeps NUL bytes in the text, which is why the parsing above looks
        // for them.
        text.append(buffer, static_cast<std::size_t>(n));
        // The limit is 1048576 bytes, tested after each piece, so the text never grows more than
        // one buffer beyond it.
        if (text.size() > (1u << 20)) {
            error = "it is far larger than a settings file";
            close(fd);
            return SettingsRead::Failed;
        }
    }
    close(fd);
    return SettingsRead::Read;
}

// Why the last read or write failed. A read clears it first, so it stays empty after a missing
// file.
std::string SettingsFileProblem;

void PlatformReadSettings(DialogSettingsState& settings) {
    std::string path = SettingsFilePath();
    SettingsFileProblem.clear();
    if (!path.empty()) {
        std::string text;
        if (ReadSettingsFile(path, text, SettingsFileProblem) == SettingsRead::Read)
            ParseSettingsText(text, settings);
    }
    // Runs even when the file was missing or unreadable, so options on the command line still take
    // effect.
    for (int which : NumberSlots)
        if (SettingsOverrides.Given[which])
            *NumberField(settings, which) = *NumberField(SettingsOverrides.Values, which);
    if (SettingsOverrides.Given[TilesetSlot])
        std::memcpy(settings.TilesetName, SettingsOverrides.Values.TilesetName, TilesetNameSize);
}

// Stores exactly what it is passed; the overrides are not merged in here.
bool PlatformWriteSettings(const DialogSettingsState& settings) {
    std::string path = SettingsFilePath();
    if (path.empty()) {
        SettingsFileProblem = "neither $XDG_CONFIG_HOME nor $HOME is an absolute folder";
        return false;
    }
    return ReplaceFileAtomically(path, FormatSettingsText(settings), SettingsFileProblem);
}

}  // namespace gw
