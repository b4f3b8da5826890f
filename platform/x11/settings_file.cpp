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

#include "platform/settings_store.h"

namespace gw {

SettingsOverridesState SettingsOverrides = {};

void ClearSettingsOverrides() { std::memset(&SettingsOverrides, 0, sizeof SettingsOverrides); }

namespace {

const char* const ValueNames[6] = {"Speed", "Zoom", "Disaster", "Hide Desktop", "Tileset Name", "Pixel Size"};
constexpr int TilesetSlot = 4;
constexpr int NumberSlots[5] = {0, 1, 2, 3, 5};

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
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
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

void ApplyLine(const std::string& line, DialogSettingsState& settings) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string name = Trim(line.substr(0, equals));
    // A path may start or end with blanks of its own; only the line's end is cut.
    std::string raw = line.substr(equals + 1);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    for (int which = 0; which < 6; ++which) {
        if (name != ValueNames[which]) continue;
        if (which == TilesetSlot) {
            std::size_t start = raw.find_first_not_of(" \t");
            std::string path = start == std::string::npos ? "" : raw.substr(start);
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

std::string SettingsFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/gridwitch/settings";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/gridwitch/settings";
    return "";
}

void ParseSettingsText(const std::string& text, DialogSettingsState& settings) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        ApplyLine(line, settings);
    }
}

std::string FormatSettingsText(const DialogSettingsState& settings) {
    DialogSettingsState copy = settings;
    std::ostringstream out;
    out << "# Gridwitch settings: Speed 0..3, Zoom 0..2 (small, medium, large tiles),\n"
           "# Disaster and Hide Desktop 0 or 1, Tileset Name the path of a tile-set file,\n"
           "# Pixel Size 1..4 screen pixels a side for each pixel of the city, 0 the display's own scale.\n";
    for (int which = 0; which < 4; ++which) out << ValueNames[which] << '=' << *NumberField(copy, which) << '\n';
    copy.TilesetName[TilesetNameSize - 1] = 0;
    out << ValueNames[TilesetSlot] << '=' << copy.TilesetName << '\n';
    out << ValueNames[5] << '=' << *NumberField(copy, 5) << '\n';
    return out.str();
}

bool ReplaceFileAtomically(const std::string& path, const std::string& text) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    std::string folder = path.substr(0, slash);
    // Make the folders on the way; ones that exist are fine.
    for (std::size_t at = folder.find('/', 1); ; at = folder.find('/', at + 1)) {
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    std::string temporary = folder + "/.settings.XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += static_cast<std::size_t>(n);
    }
    if (written) written = fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (written) written = rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) unlink(temporary.c_str());
    return written;
}

void PlatformReadSettings(DialogSettingsState& settings) {
    std::string path = SettingsFilePath();
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            ParseSettingsText(text.str(), settings);
        }
    }
    for (int which : NumberSlots)
        if (SettingsOverrides.Given[which])
            *NumberField(settings, which) = *NumberField(SettingsOverrides.Values, which);
    if (SettingsOverrides.Given[TilesetSlot])
        std::memcpy(settings.TilesetName, SettingsOverrides.Values.TilesetName, TilesetNameSize);
}

bool PlatformWriteSettings(const DialogSettingsState& settings) {
    std::string path = SettingsFilePath();
    if (path.empty()) return false;
    return ReplaceFileAtomically(path, FormatSettingsText(settings));
}

}  // namespace gw
