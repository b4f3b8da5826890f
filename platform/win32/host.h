// The screen-saver host: process entry, command line, the saver window and its message loop.
// The program's hooks are called from here; DefScreenSaverProc is the host's default handling.
#pragma once
#include <windows.h>

namespace gw {

struct HostState {
    HINSTANCE Instance;
    int Mode;                // HostMode of the command line
    HWND Window;             // the saver window, nullptr before creation and after destruction
    HWND PreviewParent;      // the window a preview lives in
    POINT StartCursor;       // where the cursor was when the saver window appeared
    bool CursorKnown;
    bool Closing;            // a close request was made: further input is swallowed
    bool EraseSeen;          // the window has had its first erase request
    bool CursorHidden;
    bool PreviewOverParent;  // the preview is an owned pop-up laid over the parent (see host.cpp)
    POINT PreviewOrigin;     // where that pop-up was last put, in screen coordinates
    int PixelSize;           // screen pixels a side for each frame pixel, chosen as the saver starts
};

extern HostState Host;

constexpr char SaverClassName[] = "WindowsScreenSaverClass";

// Hooks supplied by the program.
LRESULT CALLBACK ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// The host's handling of a saver-window message: input rules in full-screen mode, then the
// default window handling.
LRESULT CALLBACK DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int RunHost(HINSTANCE instance, const char* arguments);

}  // namespace gw
