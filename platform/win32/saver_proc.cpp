// ScreenSaverProc: the saver's side of the host window, over the portable lifecycle.
#include <windows.h>

#include "assets/palette.h"
#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"
#include "shell/frame_buffers.h"
#include "shell/lifecycle.h"
#include "shell/locks.h"
#include "shell/saver_parts.h"

namespace gw {

namespace {

void TakeColours(PresentColours& colours) {
    EnterPaletteLock();
    CopyColourTable(colours);
    LeavePaletteLock();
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
    EnterFrameLock();
    CopyBufferToDc(FrameBufferKind, dc, colours);
    LeaveFrameLock();
    EndPaint(window, &paint);
}

// The first erase request of a window starts the saver on it; later ones put the desktop copy
// back (the city returns with the paint that follows).
LRESULT EraseWindow(HWND window, HDC dc) {
    if (window == static_cast<HWND>(Lifecycle.CurrentWindow)) {
        if (BackgroundBufferExists()) {
            PresentColours colours;
            TakeColours(colours);
            CopyBufferToDc(BackgroundBufferKind, dc, colours);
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
    EnterPaletteLock();
    UnrealizeObject(palette);
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    LeavePaletteLock();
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
