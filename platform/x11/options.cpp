/*
 * Turns the command line and the XScreenSaver window variable into an X11Options value and the
 * shared SettingsOverrides. ParseOptions resets both, looks each argument up in OptionTable and
 * hands the match to ApplyOption, which checks the value and stores it. --root and --builtin-tiles
 * are only noted in that loop and settled after it, so their place on the line does not matter.
 * PlatformReadSettings later lays the overrides over the stored settings, so parsing has to come
 * first. The help text is built from the same table.
 */
#include "platform/x11/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/x11/settings_file.h"
#include "settings/settings.h"

namespace gw {

namespace {

// Takes a whole decimal number within low..high and leaves *value alone on failure. The empty
// string is refused first because strtol would return 0 for it with end at the terminator, which
// looks like success.
bool ReadSmallNumber(const char* text, int low, int high, int32_t* value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number fail.
    errno = 0;
    long n = std::strtol(text, &end, 10);
    // With "3x" strtol stops at the x, so *end is not 0 and the text is refused.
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

// Points into the shared overrides. ApplyOption passes the result on without a null check, so a
// new Number option in the table needs a case here as well as in SettingSlot.
int32_t* NumberSetting(OptionField field) {
    DialogSettingsState& v = SettingsOverrides.Values;
    switch (field) {
        case OptionField::Speed: return &v.Speed;
        case OptionField::Zoom: return &v.Zoom;
        case OptionField::Disaster: return &v.Disaster;
        case OptionField::HideDesktop: return &v.HideDesktop;
        case OptionField::PixelSize: return &v.PixelSize;
        default: return nullptr;
    }
}

bool SetTilesetName(const char* value, std::string& error) {
    // The length test uses >= to keep a byte for the terminating zero. A line break would split
    // the entry, since the settings file holds one setting a line.
    if (std::strlen(value) >= TilesetNameSize || std::strchr(value, '\n')) {
        error = "the tile-set path is too long or holds a line break";
        return false;
    }
    std::memset(SettingsOverrides.Values.TilesetName, 0, TilesetNameSize);
    std::strcpy(SettingsOverrides.Values.TilesetName, value);
    // An empty path also counts as given; that is how --builtin-tiles overrides a stored tile set.
    SettingsOverrides.Given[SettingSlot(OptionField::TilesetName)] = true;
    return true;
}

// What the options ask for beyond the fields they fill directly; settled once all are read.
struct ParseState {
    bool Root;
    bool BuiltinTiles;
};

// The caller passes a null value for a Flag and a real string for the other kinds. Number options
// are handled first from the range in their record, so the switch only has to deal with flags and
// texts.
bool ApplyOption(const OptionRecord& option, const char* arg, const char* value, X11Options& options,
                 ParseState& state, std::string& error) {
    if (option.Argument == OptionArgument::Number) {
        if (!ReadSmallNumber(value, option.Low, option.High, NumberSetting(option.Field))) {
            error = std::string("bad value '") + value + "' for '" + arg + "' (" + OptionValueText(option) + ")";
            return false;
        }
        SettingsOverrides.Given[SettingSlot(option.Field)] = true;
        return true;
    }
    switch (option.Field) {
        case OptionField::TilesetName: return SetTilesetName(value, error);
        case OptionField::BuiltinTiles: state.BuiltinTiles = true; return true;
        case OptionField::FullScreen: options.Mode = WindowMode::FullScreen; return true;
        case OptionField::Root: state.Root = true; return true;
        case OptionField::WindowId:
            if (!ParseWindowId(value, &options.WindowId)) {
                error = std::string("bad window id '") + value + "'";
                return false;
            }
            // A window named by hand shows whatever its screen shows, as the other modes do.
            options.Mode = WindowMode::GivenWindow;
            return true;
        case OptionField::DesktopFile: options.DesktopFile = value; return true;
        case OptionField::DisplayName: options.DisplayName = value; return true;
        case OptionField::Save: options.Save = true; return true;
        case OptionField::Help: options.Help = true; return true;
        default: return false;
    }
}

}  // namespace

// Names match in full, without abbreviations. The empty name is what OptionName returns for an
// argument without a dash, so a stray word ends up as an unknown option.
const OptionRecord* FindOption(const std::string& name) {
    if (name.empty()) return nullptr;
    for (const OptionRecord& option : OptionTable)
        if (name == option.Name || (option.Alias && name == option.Alias)) return &option;
    return nullptr;
}

// The numbers must agree with the order of ValueNames in settings_file.cpp, which indexes the same
// Given array. Both tile-set options share slot 4 because they decide the same setting. A caller
// must not index with -1.
int SettingSlot(OptionField field) {
    switch (field) {
        case OptionField::Speed: return 0;
        case OptionField::Zoom: return 1;
        case OptionField::Disaster: return 2;
        case OptionField::HideDesktop: return 3;
        case OptionField::TilesetName:
        case OptionField::BuiltinTiles: return 4;
        case OptionField::PixelSize: return 5;
        default: return -1;
    }
}

std::string OptionValueText(const OptionRecord& option) {
    switch (option.Argument) {
        case OptionArgument::Flag: return "";
        case OptionArgument::Text: return option.ValueName;
        case OptionArgument::Number: break;
    }
    // A range of two neighbours reads as a choice: 0 and 1 give "0|1", while 0 and 3 give "0..3".
    const char* between = option.High == option.Low + 1 ? "|" : "..";
    return std::to_string(option.Low) + between + std::to_string(option.High);
}

std::string FormatUsage() {
    std::string text =
        "usage: gridwitch [options]\n"
        "  a city that builds itself over a copy of the desktop, in a window of its own by default\n";
    for (const OptionRecord& option : OptionTable) {
        std::string left = std::string("--") + option.Name;
        if (option.Alias) left += std::string(", -") + option.Alias;
        std::string value = OptionValueText(option);
        if (!value.empty()) left += " " + value;
        // Pads the left part so that the descriptions line up: "--speed 0..3" has 12 characters
        // and gets 9 blanks. A longer left part is kept whole and pushes its description to the
        // right.
        if (left.size() < 21) left.resize(21, ' ');
        text += "  " + left + " " + option.Help;
        if (option.Argument == OptionArgument::Number) text += " (default " + std::to_string(option.Default) + ")";
        text += "\n";
    }
    text +=
        "an option may be written with one dash or two; given twice, the later value counts\n"
        "settings are kept in $XDG_CONFIG_HOME/gridwitch/settings (~/.config/gridwitch/settings)\n";
    return text;
}

namespace {
// Has to stay above UsageText: objects in one source file are initialised in order, and the
// pointer below is taken from this string. The string must live on unchanged for the pointer to
// stay valid.
const std::string Usage = FormatUsage();
}
const char* const UsageText = Usage.c_str();

bool ParseWindowId(const char* text, unsigned long* id) {
    // Digits only from the first character: strtoull would pass over blanks and a sign.
    if (!text || !std::isdigit(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(text, &end, 0);
    // strtoull with base 0 would read a leading 0 as octal; a window id is never written so.
    if (text[0] == '0' && text[1] != 'x' && text[1] != 'X' && text[1] != 0) n = std::strtoull(text, &end, 10);
    // Both reads set end, so this one test covers either. "0x1a" gives 26 and "010" gives 10,
    // while "0x" stops at the x and fails. X ids are 32 bits wide, hence the upper bound.
    if (errno != 0 || *end != 0 || n == 0 || n > 0xFFFFFFFFull) return false;
    *id = static_cast<unsigned long>(n);
    return true;
}

bool ParseOptions(int argc, const char* const* argv, const char* xscreensaverWindow,
                  X11Options& options, std::string& error) {
    // Starting from fixed values keeps an earlier call from leaking into this one. After a
    // failure, options and overrides may hold what was read before the bad argument.
    options = X11Options{WindowMode::OwnWindow, 0, false, "", "", false, false};
    ClearSettingsOverrides();
    ParseState state = {false, false};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const OptionRecord* option = FindOption(OptionName(arg));
        if (!option) {
            error = std::string("unknown option '") + arg + "' (see --help)";
            return false;
        }
        const char* value = nullptr;
        if (option->Argument != OptionArgument::Flag) {
            if (i + 1 >= argc) {
                error = std::string("option '") + arg + "' needs a value";
                return false;
            }
            // Takes the next argument as it stands, even with a leading dash, and steps past it so
            // that the loop does not read it as an option.
            value = argv[++i];
        }
        if (!ApplyOption(*option, arg, value, options, state, error)) return false;
    }
    // The settings panel always passes --builtin-tiles and adds --tileset only when a file is
    // chosen, in whatever order: a named file wins.
    if (state.BuiltinTiles && !SettingsOverrides.Given[SettingSlot(OptionField::TilesetName)])
        SetTilesetName("", error);
    // --root wins over --fullscreen in either order, but gives way to a window named with
    // --window-id.
    if (state.Root && options.Mode != WindowMode::GivenWindow) options.Mode = WindowMode::Root;
    // XScreenSaver names the window it made for us; the root it draws over is already blank.
    unsigned long named = 0;
    // The ids are compared as numbers: --window-id 0x2a matches a variable holding 42. A variable
    // that does not parse is no error here, because the window is already known.
    if (options.Mode == WindowMode::GivenWindow && xscreensaverWindow && ParseWindowId(xscreensaverWindow, &named))
        options.UnderXScreenSaver = named == options.WindowId;
    // In the other modes the variable takes over, whichever of them was asked for. An empty
    // variable counts as unset, but a malformed one ends parsing with an error.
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
