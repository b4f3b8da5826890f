// The screen-saver command line: which mode the host runs and the window handle it names.
// Kept free of Windows headers so that the rules can be tested on any machine.
#pragma once
#include <cstdint>

namespace gw {

namespace HostMode {
enum : int { FullScreen = 0, Preview = 1, Configure = 2, ChangePassword = 3, Invalid = 4 };
}

struct HostCommand {
    int Mode;
    uint64_t Window;  // the handle after the letter ("/p 1234", "/c:1234"), 0 when none was given
    bool ForegroundOwner;  // "c" without a handle: the dialog is owned by the foreground window
};

// Leading blanks, '-' and '/' are skipped and case is ignored; the first letter picks the mode.
// A preview without a usable handle is Invalid; an empty line means Configure without owner.
HostCommand ParseHostCommand(const char* arguments);

}  // namespace gw
