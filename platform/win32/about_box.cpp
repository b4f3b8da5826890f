// The about box: the about picture in the saver's palette, animated by colour cycling while no
// saver holds the palette mutex, with the credits written over it.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "platform/resources.h"
#include "platform/win32/credits.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/gdi_state.h"
#include "resources/win32/resource_ids.h"
#include "shell/lifecycle.h"

namespace gw {

namespace {

// The fixed size of the picture area. With the insets below, the credits get 484 - 2 * 18 = 448
// pixels across and 316 - 2 * 16 = 284 down.
constexpr int PictureWidth = 484;
constexpr int PictureHeight = 316;
constexpr int TextInsetX = 18;
constexpr int TextInsetY = 16;
constexpr DWORD PaintWaitMilliseconds = 100;
constexpr DWORD CycleMilliseconds = 250;
// Measuring and painting share these flags; if they differed, the text could wrap otherwise than
// it was measured.
constexpr UINT CreditsFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

// Shared by the dialog procedure and the cycling thread. The dialog fills in what the thread uses
// before starting it and clears that only after the thread has ended, so just Painted, the events
// and the colours need care while both run.
struct AboutBoxState {
    HWND Dialog;
    PlatformPalette* Palette;  // AboutPalette
    HPALETTE PreviousPalette;
    HBITMAP Bitmap;
    HFONT Font;
    std::atomic<bool> Painted;
    HANDLE Thread;
    HANDLE StopEvent;  // raised by CloseAboutBox; the cycling thread ends when it sees it
    HANDLE Mutex;      // PaletteMutex
    CRITICAL_SECTION ColourLock;  // the ColourTable between the cycling thread and the paint
    // The critical section outlives the dialog: CloseAboutBox leaves it in place, and a second
    // opening must not initialise it again.
    bool ColourLockMade;
};

AboutBoxState About = {};

RECT ChildRect(HWND dialog, int control) {
    RECT rect = {};
    GetWindowRect(GetDlgItem(dialog, control), &rect);
    // From screen to client coordinates of the dialog; the rectangle is passed as its two corner
    // points, hence the 2.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void MoveChild(HWND dialog, int control, const RECT& rect, UINT flags) {
    SetWindowPos(GetDlgItem(dialog, control), nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, flags | SWP_NOZORDER);
}

// The resource fills the entries first, then the display's own colours replace those outside the
// range FirstProgramColour to LastProgramColour. The shared ProgramPalette and ColourTable are
// written without ColourLock, which holds only because the cycling thread starts later.
void CreateAboutPalette(HWND dialog) {
    HDC screen = GetDC(nullptr);
    if (screen) {
        PaletteEntry entries[256] = {};
        LoadPaletteResource(PaletteResource, entries);
        PlatformReadDisplayPalette(entries, 0, FirstProgramColour);
        PlatformReadDisplayPalette(entries + LastProgramColour + 1, LastProgramColour + 1, 255 - LastProgramColour);
        for (int i = 0; i < 256; ++i) {
            const bool animated = i >= FirstProgramColour && i <= LastProgramColour;
            // PC_RESERVED lets an entry be animated in place and keeps GDI from matching other
            // windows' colours to it.
            entries[i].Flags = animated ? PC_RESERVED : 0;
            Palettes.ProgramPalette.Entries[i] = entries[i];
            Palettes.ColourTable[i] = {entries[i].Blue, entries[i].Green, entries[i].Red, 0};
        }
        About.Palette = PlatformCreatePalette(entries);
        ReleaseDC(nullptr, screen);
    }
    if (!About.Palette) return;
    if (HDC dc = GetDC(dialog)) {
        About.PreviousPalette = SelectPalette(dc, About.Palette->Handle, FALSE);
        RealizePalette(dc);
        ReleaseDC(dialog, dc);
    }
}

// The resource is a packed bitmap: header, colour table, pixels. Its sizes are checked against
// the resource's length before any pixel is copied.
HBITMAP LoadAboutBitmap(int id) {
    ResourceData data = PlatformFindResource(id);
    if (!data.bytes || data.size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER header;
    // Copied out, so that the resource's bytes need no particular alignment.
    std::memcpy(&header, data.bytes, sizeof header);
    // The size limits keep the pixel count at 4096 * 4096 or less, and a positive height means
    // rows stored bottom-up, the order the section below uses too.
    if (header.biSize < sizeof header || header.biBitCount != 8 || header.biWidth <= 0 || header.biWidth > 4096 ||
        header.biHeight <= 0 || header.biHeight > 4096 || header.biCompression != BI_RGB)
        return nullptr;
    // Zero in an 8-bit header means the full table of 256.
    const size_t colours = header.biClrUsed ? header.biClrUsed : 256;
    if (colours > 256) return nullptr;
    // Rows are padded to four bytes: a width of 484 stays 484, while 485 would take 488.
    const size_t stride = (static_cast<size_t>(header.biWidth) + 3) & ~static_cast<size_t>(3);
    const size_t pixelStart = header.biSize + 4 * colours;
    const size_t pixelBytes = stride * static_cast<size_t>(header.biHeight);
    // The first test must come first, or the subtraction could wrap around and let a short
    // resource through.
    if (data.size < pixelStart || data.size - pixelStart < pixelBytes) return nullptr;

    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colours[256];
    } info = {};
    info.Header = header;
    // A longer header is cut to the plain one, while the colours are still read from where the
    // resource's own header ends. With biClrUsed at 0 the section has 256 colours, and those the
    // resource lacks stay black.
    info.Header.biSize = sizeof(BITMAPINFOHEADER);
    info.Header.biClrUsed = 0;
    std::memcpy(info.Colours, data.bytes + header.biSize, 4 * colours);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) std::memcpy(bits, data.bytes + pixelStart, pixelBytes);
    if (dc) DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The largest font in which the credits fit the room; when none does, the smallest is kept.
HFONT FitCreditsFont(HDC dc, int width, int room) {
    CreditsFont font = FirstCreditsFont();
    for (;;) {
        LOGFONTA description = {};
        description.lfHeight = font.Height;
        description.lfWeight = font.Weight;
        description.lfQuality = DRAFT_QUALITY;
        lstrcpynA(description.lfFaceName, font.Face, LF_FACESIZE);
        HFONT made = CreateFontIndirectA(&description);
        if (made) {
            HGDIOBJ previous = SelectObject(dc, made);
            // DT_CALCRECT draws nothing: it keeps the width for wrapping and moves the bottom to
            // the height needed. With a room of 284, a height of 300 goes on to the next font and
            // 284 is accepted.
            RECT measured = {0, 0, width, 0};
            DrawTextA(dc, CreditsText, -1, &measured, CreditsFormat | DT_CALCRECT);
            SelectObject(dc, previous);
            if (measured.bottom - measured.top <= room) return made;
        }
        CreditsFont smaller = font;
        // At the end of the list the last font is returned even if too tall. It is null if it
        // could not be made, and PaintAboutBox then writes in the DC's current font.
        if (!NextCreditsFont(smaller)) return made;
        if (made) DeleteObject(made);
        font = smaller;
    }
}

// Everything is placed from the top-left corner of the frame control. The rectangles are read
// before any control moves, and the font is fitted last, once the text's room is known.
void LayOutAboutBox(HWND dialog) {
    const RECT ok = ChildRect(dialog, IDOK);
    RECT frame = ChildRect(dialog, IDC_ABOUT_FRAME);
    frame.right = frame.left + PictureWidth;
    frame.bottom = frame.top + PictureHeight;
    const RECT text = {frame.left + TextInsetX, frame.top + TextInsetY, frame.right - TextInsetX,
                       frame.bottom - TextInsetY};
    const int okWidth = ok.right - ok.left;
    const int okHeight = ok.bottom - ok.top;
    RECT button;
    button.top = frame.bottom + okHeight / 2;
    // Centres the button under the picture: one 80 wide starts 242 - 40 = 202 from the left edge
    // and ends 202 before the right.
    button.left = frame.left + (PictureWidth / 2 - okWidth / 2);
    button.right = button.left + okWidth;
    button.bottom = button.top + okHeight;

    MoveChild(dialog, IDC_ABOUT_TEXT, text, SWP_NOACTIVATE);
    MoveChild(dialog, IDC_ABOUT_FRAME, frame, SWP_SHOWWINDOW);
    MoveChild(dialog, IDOK, button, 0);

    // Sized from the picture, with the dialog's own frame, whatever the template says.
    RECT client = {0, 0, frame.right + frame.left, button.bottom + okHeight / 2};
    // Grows the client area by borders and caption, which can make left and top negative, so the
    // size is taken from differences.
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    CentreOnScreen(dialog);

    CreateAboutPalette(dialog);
    About.Bitmap = LoadAboutBitmap(IDB_ABOUT);
    if (HDC dc = GetDC(dialog)) {
        About.Font = FitCreditsFont(dc, text.right - text.left, text.bottom - text.top);
        ReleaseDC(dialog, dc);
    }
}

void PaintAboutBox(HWND dialog, HDC dc) {
    const RECT frame = ChildRect(dialog, IDC_ABOUT_FRAME);
    RECT text = ChildRect(dialog, IDC_ABOUT_TEXT);
    if (About.Palette) {
        SelectPalette(dc, About.Palette->Handle, FALSE);
        RealizePalette(dc);
    }
    if (About.Bitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previousBitmap = SelectObject(memory, About.Bitmap);
        RGBQUAD colours[256];
        // Held only for the copy, so that a paint sees one whole colour step and the thread does
        // not wait for the drawing.
        EnterCriticalSection(&About.ColourLock);
        std::memcpy(colours, Palettes.ColourTable, sizeof colours);
        LeaveCriticalSection(&About.ColourLock);
        // The bitmap's indices never change; a new colour table is what makes a cycle visible
        // without a hardware palette.
        SetDIBColorTable(memory, 0, 256, colours);
        BitBlt(dc, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, memory, 0, 0, SRCCOPY);
        // The bitmap must leave this DC, since CloseAboutBox could not delete it while selected.
        SelectObject(memory, previousBitmap);
        DeleteDC(memory);
    }
    HGDIOBJ previousFont = About.Font ? SelectObject(dc, About.Font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, CreditsText, -1, &text, CreditsFormat);
    if (previousFont) SelectObject(dc, previousFont);
}

// Serves as the thread's sleep too: it lasts the given time unless the event is raised, which ends
// it at once.
bool StopRequested(DWORD milliseconds) { return WaitForSingleObject(About.StopEvent, milliseconds) == WAIT_OBJECT_0; }

bool TakeMutexNow() {
    // No waiting: while another holder has the mutex, this cycle is skipped. An abandoned mutex
    // also passes into our ownership and has to be released in the same way.
    DWORD result = WaitForSingleObject(About.Mutex, 0);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

// Waits for the first paint, then cycles at once and again after each pause. The mutex is taken
// before ColourLock and both are given back before the pause, so neither is held while the thread
// sleeps.
DWORD WINAPI AboutCyclingThread(LPVOID) {
    while (!About.Painted.load())
        if (StopRequested(PaintWaitMilliseconds)) return 0;
    do {
        if (About.Mutex && About.Palette && TakeMutexNow()) {
            EnterCriticalSection(&About.ColourLock);
            CycleColoursFor(About.Palette);
            LeaveCriticalSection(&About.ColourLock);
            ReleaseMutex(About.Mutex);
            // Without a hardware palette the new colours show only when the picture is drawn again.
            const RECT frame = ChildRect(About.Dialog, IDC_ABOUT_FRAME);
            InvalidateRect(About.Dialog, &frame, FALSE);
        }
    } while (!StopRequested(CycleMilliseconds));
    return 0;
}

void StartAboutCycling(HWND dialog) {
    About.Mutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, PaletteMutexName);
    if (!About.Mutex) About.Mutex = CreateMutexA(nullptr, FALSE, PaletteMutexName);
    // Manual reset, so once raised it stays raised for whichever wait looks next. Without the
    // event the thread could not be stopped, so none is started and the picture stands still.
    About.StopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!About.StopEvent) return;
    About.Thread = CreateThread(nullptr, 0, AboutCyclingThread, dialog, 0, nullptr);
    if (About.Thread) SetThreadPriority(About.Thread, THREAD_PRIORITY_ABOVE_NORMAL);
}

// The thread is asked to stop and waited for, never killed: it gives the mutex back after every
// cycle, so stopping it between cycles leaves nothing held.
void CloseAboutBox(HWND dialog) {
    // The thread goes first because it uses the event, the mutex and the palette released below.
    // Each member is cleared, so a repeated call finds nothing to free.
    if (About.Thread) {
        SetEvent(About.StopEvent);
        WaitForSingleObject(About.Thread, INFINITE);
        CloseHandle(About.Thread);
        About.Thread = nullptr;
    }
    if (About.StopEvent) CloseHandle(About.StopEvent);
    About.StopEvent = nullptr;
    if (About.Mutex) CloseHandle(About.Mutex);
    About.Mutex = nullptr;
    if (About.PreviousPalette) {
        if (HDC dc = GetDC(dialog)) {
            SelectPalette(dc, About.PreviousPalette, FALSE);
            ReleaseDC(dialog, dc);
        }
    }
    About.PreviousPalette = nullptr;
    if (About.Bitmap) DeleteObject(About.Bitmap);
    About.Bitmap = nullptr;
    if (About.Palette) PlatformDeletePalette(About.Palette);
    About.Palette = nullptr;
    if (About.Font) DeleteObject(About.Font);
    About.Font = nullptr;
}

// An all-black palette realised for a moment empties the display's palette, so that the about
// palette's realisation that follows takes its entries afresh. Made once, kept for the process.
void FlushWithBlackPalette(HDC dc) {
    static PlatformPalette* black = nullptr;
    if (!black) {
        PaletteEntry entries[256] = {};
        PlatformReadDisplayPalette(entries, 0, FirstProgramColour);
        PlatformReadDisplayPalette(entries + LastProgramColour + 1, LastProgramColour + 1, 255 - LastProgramColour);
        for (int i = 0; i < 256; ++i) {
            const bool animated = i >= FirstProgramColour && i <= LastProgramColour;
            // Only the program's range turns black; the entries outside it keep the display's
            // colours.
            if (animated) entries[i] = {0, 0, 0, PC_RESERVED};
            else entries[i].Flags = 0;
        }
        black = PlatformCreatePalette(entries);
        if (!black) return;
    }
    HPALETTE previous = SelectPalette(dc, black->Handle, FALSE);
    RealizePalette(dc);
    // Selected but not realised: FlushAndRealise does that next with the about palette.
    SelectPalette(dc, previous, FALSE);
}

void FlushAndRealise(HWND dialog) {
    HDC dc = GetDC(dialog);
    if (!dc) return;
    FlushWithBlackPalette(dc);
    if (About.Palette) {
        SelectPalette(dc, About.Palette->Handle, FALSE);
        RealizePalette(dc);
    }
    ReleaseDC(dialog, dc);
}

}  // namespace

INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (!About.ColourLockMade) {
            InitializeCriticalSection(&About.ColourLock);
            About.ColourLockMade = true;
        }
        About.Dialog = dialog;
        // May still be true from an earlier opening, so it is reset before the new thread can read
        // it.
        About.Painted = false;
        LayOutAboutBox(dialog);
        StartAboutCycling(dialog);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        PaintAboutBox(dialog, dc);
        // Lets the thread start cycling, now that the picture has been drawn.
        About.Painted = true;
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_ACTIVATEAPP:
        if (wParam) {
            InvalidateRect(dialog, nullptr, FALSE);
            UpdateWindow(dialog);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // EndDialog only marks the dialog to end, so the window still exists when
            // CloseAboutBox asks for its DC.
            EndDialog(dialog, LOWORD(wParam) == IDOK ? TRUE : FALSE);
            CloseAboutBox(dialog);
            return TRUE;
        }
        return FALSE;
    case WM_PALETTECHANGED:
        // The window that realised its palette gets this message as well; answering its own would
        // set off another change.
        if (reinterpret_cast<HWND>(wParam) != dialog) FlushAndRealise(dialog);
        return FALSE;
    default: (void)lParam; return FALSE;
    }
}

}  // namespace gw
