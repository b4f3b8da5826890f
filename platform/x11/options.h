// The command line of the X11 saver. One table names every option; the parser and --help read
// it, and the tests hold XScreenSaver's settings panel file and the man page to it.
#pragma once
#include <cstdint>
#include <string>

namespace gw {

enum class WindowMode { OwnWindow, FullScreen, Root, GivenWindow };

struct X11Options {
    WindowMode Mode;
    unsigned long WindowId;  // with GivenWindow
    bool UnderXScreenSaver;  // the window came from XScreenSaver: the root is already blanked
    std::string DesktopFile; // a PNG to use as the desktop instead of the screen
    std::string DisplayName; // empty: $DISPLAY
    bool Save;               // store the settings given and end
    bool Help;
};

enum class OptionArgument { Flag, Number, Text };  // Flag takes no value

// What an option sets: one of the six settings (through SettingsOverrides) or a field of
// X11Options.
enum class OptionField {
    Speed, Zoom, Disaster, HideDesktop, TilesetName, BuiltinTiles, PixelSize,
    FullScreen, Root, WindowId, DesktopFile, DisplayName, Save, Help
};

struct OptionRecord {
    const char* Name;   // written --Name or -Name
    const char* Alias;  // a second name, or nullptr
    OptionArgument Argument;
    const char* ValueName;       // how --help names a Text value; a Number shows its range
    int32_t Low, High, Default;  // Number only
    OptionField Field;
    bool InPanel;  // XScreenSaver's settings panel passes it, always or from a control
    const char* Help;
};

inline constexpr OptionRecord OptionTable[] = {
    {"fullscreen", nullptr, OptionArgument::Flag, nullptr, 0, 0, 0, OptionField::FullScreen, false,
     "cover the screen; any key, button or mouse movement ends it"},
    {"root", nullptr, OptionArgument::Flag, nullptr, 0, 0, 0, OptionField::Root, true,
     "draw on the root window (or the one in $XSCREENSAVER_WINDOW)"},
    {"window-id", nullptr, OptionArgument::Text, "ID", 0, 0, 0, OptionField::WindowId, false,
     "draw into the window ID (hexadecimal 0x... or decimal)"},
    {"desktop", nullptr, OptionArgument::Text, "FILE.png", 0, 0, 0, OptionField::DesktopFile, false,
     "grow the city over this picture instead of the screen"},
    {"speed", nullptr, OptionArgument::Number, nullptr, 0, 3, 2, OptionField::Speed, true,
     "growth speed: turtle, llama, cheetah, african swallow"},
    {"zoom", nullptr, OptionArgument::Number, nullptr, 0, 2, 2, OptionField::Zoom, true,
     "small, medium or large tiles"},
    {"disasters", nullptr, OptionArgument::Number, nullptr, 0, 1, 1, OptionField::Disaster, true,
     "whether fires and floods happen"},
    {"hide-desktop", nullptr, OptionArgument::Number, nullptr, 0, 1, 0, OptionField::HideDesktop, true,
     "grow on a plain background instead of the desktop"},
    {"tileset", nullptr, OptionArgument::Text, "FILE", 0, 0, 0, OptionField::TilesetName, true,
     "a tile-set file whose sprites replace the built-in ones"},
    {"pixel-size", nullptr, OptionArgument::Number, nullptr, 0, 4, 0, OptionField::PixelSize, true,
     "screen pixels a side for each pixel of the city; 0: the display's own scale"},
    {"builtin-tiles", nullptr, OptionArgument::Flag, nullptr, 0, 0, 0, OptionField::BuiltinTiles, true,
     "the built-in sprites, whatever is stored, unless --tileset names a file"},
    {"save", nullptr, OptionArgument::Flag, nullptr, 0, 0, 0, OptionField::Save, false,
     "store the settings given and end"},
    {"display", nullptr, OptionArgument::Text, "NAME", 0, 0, 0, OptionField::DisplayName, false,
     "the X display to use (default $DISPLAY)"},
    {"help", "h", OptionArgument::Flag, nullptr, 0, 0, 0, OptionField::Help, false,
     "show this and end"},
};

// The record for a name written without its dashes; nullptr when there is none.
const OptionRecord* FindOption(const std::string& name);
// The slot in SettingsOverrides.Given (0..5) a field fills, or -1 for none.
int SettingSlot(OptionField field);
// How the value is written in --help and the man page: "0..3", "0|1", "FILE"; empty for none.
std::string OptionValueText(const OptionRecord& option);

// Reads the arguments (argv[1..argc-1]) and $XSCREENSAVER_WINDOW (xscreensaverWindow, nullptr
// when unset); setting values go to SettingsOverrides. false with a one-line reason in error.
// Given twice, an option's later value wins.
bool ParseOptions(int argc, const char* const* argv, const char* xscreensaverWindow,
                  X11Options& options, std::string& error);
// A window id in hexadecimal (0x...) or decimal; false for anything else or 0.
bool ParseWindowId(const char* text, unsigned long* id);

// The --help text, made from OptionTable.
std::string FormatUsage();
extern const char* const UsageText;

}  // namespace gw
