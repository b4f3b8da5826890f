// The command line of the X11 saver.
#pragma once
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

// Reads the arguments (argv[1..argc-1]) and $XSCREENSAVER_WINDOW (xscreensaverWindow, nullptr
// when unset); setting values go to SettingsOverrides. false with a one-line reason in error.
bool ParseOptions(int argc, const char* const* argv, const char* xscreensaverWindow,
                  X11Options& options, std::string& error);
// A window id in hexadecimal (0x...) or decimal; false for anything else or 0.
bool ParseWindowId(const char* text, unsigned long* id);

extern const char* const UsageText;

}  // namespace gw
