// ScreenSaverProc: the saver's side of the host window, over the portable lifecycle.
#include <windows.h>

#include "assets/palette.h"
#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"
#include "shell/lifecycle.h"
#include "shell/locks.h"
#include "shell/saver_parts.h"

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
