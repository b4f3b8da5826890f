#include "platform/x11/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/x11/settings_file.h"
#include "settings/settings.h"

namespace gw {

const char* const UsageText =
    "usage: gridwitch [options]\n"
    "  a city that builds itself over a copy of the desktop, in a window of its own by default\n"
    "  --fullscreen          cover the screen; any key, button or mouse movement ends it\n"
    "  -root, --root         draw on the root window (or the one in $XSCREENSAVER_WINDOW)\n"
    "  -window-id ID         draw into the window ID (hexadecimal 0x... or decimal)\n"
    "  --desktop FILE.png    grow the city over this picture instead of the screen\n"
    "  --speed 0..3          growth speed: turtle, llama, cheetah, african swallow (2)\n"
    "  --zoom 0..2           small, medium or large tiles (2)\n"
    "  --disasters 0|1       whether fires and floods happen (1)\n"
    "  --hide-desktop 0|1    grow on a plain background instead of the desktop (0)\n"
    "  --tileset FILE        a tile-set file whose sprites replace the built-in ones\n"
    "  --save                store the settings given above and end\n"
    "  -display NAME         the X display to use (default $DISPLAY)\n"
    "settings are kept in $XDG_CONFIG_HOME/gridwitch/settings (~/.config/gridwitch/settings)\n";

namespace {

bool ReadSmallNumber(const char* text, int low, int high, int32_t* value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || n < low || n > high) return false;
    *value = static_cast<int32_t>(n);
    return true;
}

// "--name" and "-name" are the same option, as XScreenSaver's hacks take them.
std::string OptionName(const char* arg) {
    std::string name = arg;
    if (name.rfind("--", 0) == 0) return name.substr(2);
    if (name.rfind("-", 0) == 0) return name.substr(1);
    return "";
}

struct NumberOption {
    const char* name;
    int which;
    int low, high;
};
constexpr NumberOption NumberOptions[] = {
    {"speed", 0, 0, 3}, {"zoom", 1, 0, 2}, {"disasters", 2, 0, 1}, {"hide-desktop", 3, 0, 1}};

int32_t& OverrideField(int which) {
    DialogSettingsState& v = SettingsOverrides.Values;
    return which == 0 ? v.Speed : which == 1 ? v.Zoom : which == 2 ? v.Disaster : v.HideDesktop;
}

}  // namespace

bool ParseWindowId(const char* text, unsigned long* id) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(text, &end, 0);
    // strtoull with base 0 would read a leading 0 as octal; a window id is never written so.
    if (text[0] == '0' && text[1] != 'x' && text[1] != 'X' && text[1] != 0) n = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != 0 || n == 0 || n > 0xFFFFFFFFull) return false;
    *id = static_cast<unsigned long>(n);
    return true;
}

bool ParseOptions(int argc, const char* const* argv, const char* xscreensaverWindow,
                  X11Options& options, std::string& error) {
    options = X11Options{WindowMode::OwnWindow, 0, false, "", "", false, false};
    ClearSettingsOverrides();
    bool root = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::string name = OptionName(arg);
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (value) return true;
            error = std::string("option '") + arg + "' needs a value";
            return false;
        };
        bool known = false;
        for (const NumberOption& number : NumberOptions) {
            if (name != number.name) continue;
            known = true;
            if (!needValue()) return false;
            if (!ReadSmallNumber(value, number.low, number.high, &OverrideField(number.which))) {
                error = std::string("bad value '") + value + "' for '" + arg + "' (" +
                        std::to_string(number.low) + ".." + std::to_string(number.high) + ")";
                return false;
            }
            SettingsOverrides.Given[number.which] = true;
            ++i;
        }
        if (known) continue;
        if (name == "tileset") {
            if (!needValue()) return false;
            if (std::strlen(value) >= TilesetNameSize || std::strchr(value, '\n')) {
                error = "the tile-set path is too long or holds a line break";
                return false;
            }
            std::memset(SettingsOverrides.Values.TilesetName, 0, TilesetNameSize);
            std::strcpy(SettingsOverrides.Values.TilesetName, value);
            SettingsOverrides.Given[4] = true;
            ++i;
        } else if (name == "fullscreen") {
            options.Mode = WindowMode::FullScreen;
        } else if (name == "root") {
            root = true;
        } else if (name == "window-id") {
            if (!needValue()) return false;
            if (!ParseWindowId(value, &options.WindowId)) {
                error = std::string("bad window id '") + value + "'";
                return false;
            }
            options.Mode = WindowMode::GivenWindow;
            options.UnderXScreenSaver = true;
            ++i;
        } else if (name == "desktop") {
            if (!needValue()) return false;
            options.DesktopFile = value;
            ++i;
        } else if (name == "display") {
            if (!needValue()) return false;
            options.DisplayName = value;
            ++i;
        } else if (name == "save") {
            options.Save = true;
        } else if (name == "help" || name == "h") {
            options.Help = true;
        } else {
            error = std::string("unknown option '") + arg + "' (see --help)";
            return false;
        }
    }
    if (root && options.Mode != WindowMode::GivenWindow) options.Mode = WindowMode::Root;
    // XScreenSaver names the window it made for us; the root it draws over is already blank.
    if (xscreensaverWindow && *xscreensaverWindow && options.Mode != WindowMode::GivenWindow) {
        if (!ParseWindowId(xscreensaverWindow, &options.WindowId)) {
            error = std::string("bad window id '") + xscreensaverWindow + "' in XSCREENSAVER_WINDOW";
            return false;
        }
        options.Mode = WindowMode::GivenWindow;
        options.UnderXScreenSaver = true;
    }
    return true;
}

}  // namespace gw
