// ScreenSaverProc: the saver's side of the host window, over the portable lifecycle.
#include <windows.h>

#include "assets/palette.h"
#include "platform/win32/gdi_state.h"
#include "platform/win32/command_line.h"
#include "platform/win32/host.h"
#include "settings/pixel_size.h"
#include "settings/settings.h"
#include "shell/lifecycle.h"
#include "shell/locks.h"
#include "shell/saver_parts.h"
#include "shell/saver_settings.h"

namespace gw {

namespace {

void TakeColours(PresentColours& colours) {
    PaletteLockHolder hold;
    CopyColourTable(colours);
}

void PaintWindow(HWND window) {
    if (!FrameBufferExists()) {
        // Nothing to show yet; leaving the window invalid would only bring the request back.
        ValidateRect(window, nullptr);
        return;
    }
    PresentColours colours;
    TakeColours(colours);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    {
        FrameLockHolder hold;
        CopyBufferToDc(FrameBufferKind, dc, ScreenWidth(), ScreenHeight(), colours);
    }
    EndPaint(window, &paint);
}

// The density of the monitor that holds most of the window. Windows 10 and later tell it per
// window, 8.1 per monitor; older ones (and a DPI-unaware process) give the system's, or 96.
int WindowDotsPerInch(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (HMODULE user32 = GetModuleHandleA("user32.dll")) {
        auto forWindow = reinterpret_cast<ForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
        if (forWindow) {
            if (UINT dpi = forWindow(window)) return static_cast<int>(dpi);
        }
    }
    if (HMODULE shcore = LoadLibraryA("shcore.dll")) {
        auto forMonitor =
            reinterpret_cast<ForMonitor>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        const int effectiveDpi = 0;
        bool known = forMonitor &&
                     forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), effectiveDpi, &x, &y) == S_OK && x;
        FreeLibrary(shcore);
        if (known) return static_cast<int>(x);
    }
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

// The preview in the settings page's little monitor always shows single pixels.
int ChooseWindowPixelSize(HWND window) {
    if (Host.Mode != HostMode::FullScreen) return 1;
    LoadSettings(true);
    RECT client = {};
    GetClientRect(window, &client);
    return ChoosePixelSize(DialogSettings.PixelSize, WindowDotsPerInch(window), client.right - client.left,
                           client.bottom - client.top);
}

// The first erase request of a window starts the saver on it; later ones put the desktop copy
// back (the city returns with the paint that follows).
LRESULT EraseWindow(HWND window, HDC dc) {
    if (window == static_cast<HWND>(CurrentSaverWindow())) {
        if (BackgroundBufferExists()) {
            PresentColours colours;
            TakeColours(colours);
            CopyBufferToDc(BackgroundBufferKind, dc, ScreenWidth(), ScreenHeight(), colours);
        }
        return 1;
    }
    Host.PixelSize = ChooseWindowPixelSize(window);
    StartSaverOn(window);
    return 0;
}

void RealiseProgramPalette(HWND window) {
    if (!Palettes.ProgramPalette.Object) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    HPALETTE palette = Palettes.ProgramPalette.Object->Handle;
    {
        PaletteLockHolder hold;
        UnrealizeObject(palette);
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    ReleaseDC(window, dc);
}

}  // namespace

LRESULT CALLBACK ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: StopSaverOn(window); break;
    case WM_PAINT: PaintWindow(window); return 1;
    case WM_ERASEBKGND: return EraseWindow(window, reinterpret_cast<HDC>(wParam));
    case WM_QUERYNEWPALETTE: RealiseProgramPalette(window); break;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) == window) return 0;
        RealiseProgramPalette(window);
        break;
    default: break;
    }
    return DefScreenSaverProc(window, message, wParam, lParam);
}

}  // namespace gw
