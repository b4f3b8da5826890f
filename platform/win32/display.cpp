/*
 * Moves the 256 palette colours between the saver and GDI. A PlatformPalette owns one GDI palette,
 * from PlatformCreatePalette to PlatformDeletePalette; selecting it reaches the saver's window and
 * those buffers that exist. Gdi remembers what was selected before, so
 * PlatformRestoreWindowPalette can put the window's earlier palette back. PlatformAnimatePalette
 * changes colours already on show, whereas those set by PlatformSetPaletteEntries wait for the
 * next RealizePalette.
 */
#include <cstring>

#include "platform/display.h"
#include "platform/win32/gdi_state.h"

namespace gw {

// Size is all that is checked; the casts and copies below also need the same field order.
static_assert(sizeof(PaletteEntry) == sizeof(PALETTEENTRY), "entries are handed to GDI as they are");
static_assert(sizeof(ColourQuad) == sizeof(RGBQUAD), "colour tables are handed to GDI as they are");

GdiState Gdi = {};

namespace {

// Laid out as a LOGPALETTE with room for all 256 entries, since the Windows type declares just
// one.
struct LogicalPalette {
    WORD Version;
    WORD Count;
    PALETTEENTRY Entries[256];
};

void SelectIntoWindow(HPALETTE palette) {
    HWND window = SaverWindow();
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    HPALETTE previous = SelectPalette(dc, palette, FALSE);
    // Only the first selection returns the window's earlier palette; later ones would return the
    // saver's.
    if (!Gdi.WindowPaletteKept) {
        Gdi.WindowPreviousPalette = previous;
        Gdi.WindowPaletteKept = true;
    }
    RealizePalette(dc);
    ReleaseDC(window, dc);
}

}  // namespace

int PlatformReadDisplayPalette(PaletteEntry* entries, int first, int count) {
    // With first 200, a count of 56 ends at 256 and passes; 57 is refused before anything is read.
    if (first < 0 || count <= 0 || first + count > 256) return 0;
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    int read = 0;
    if (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) {
        PALETTEENTRY display[256];
        read = static_cast<int>(GetSystemPaletteEntries(screen, static_cast<UINT>(first), static_cast<UINT>(count),
                                                        display));
        if (read > count) read = count;
        if (read > 0) std::memcpy(entries, display, sizeof(PALETTEENTRY) * static_cast<size_t>(read));
    } else if (HWND window = SaverWindow(); window && ReadDesktopPicture(window)) {
        // Without a hardware palette the saver's window is about to cover a desktop of any
        // colours: it is captured in colours cut from the desktop itself.
        PaletteEntry all[256];
        BuildCaptureColours(&KeptDesktopPicture(), all);
        std::memcpy(entries, all + first, sizeof(PaletteEntry) * static_cast<size_t>(count));
        read = count;
    }
    ReleaseDC(nullptr, screen);
    return read;
}

PlatformPalette* PlatformCreatePalette(const PaletteEntry* entries) {
    auto* record = new LogicalPalette;
    record->Version = 0x300;
    record->Count = 256;
    std::memcpy(record->Entries, entries, sizeof record->Entries);
    HPALETTE handle = CreatePalette(reinterpret_cast<LOGPALETTE*>(record));
    // CreatePalette has copied the entries, so the record can go whether it succeeded or not.
    delete record;
    if (!handle) return nullptr;
    return new PlatformPalette{handle};
}

// GDI may refuse to delete a palette that is still selected into a device context, so deselect it
// first.
void PlatformDeletePalette(PlatformPalette* palette) {
    if (!palette) return;
    DeleteObject(palette->Handle);
    delete palette;
}

void PlatformSetPaletteEntries(PlatformPalette* palette, const PaletteEntry* entries) {
    if (palette) SetPaletteEntries(palette->Handle, 0, 256, reinterpret_cast<const PALETTEENTRY*>(entries));
}

void PlatformAnimatePalette(PlatformPalette* palette, const PaletteEntry* entries) {
    if (!palette) return;
    AnimatePalette(palette->Handle, 0, 256, reinterpret_cast<const PALETTEENTRY*>(entries));
    // GDI may batch calls; flushing makes the colours change now.
    GdiFlush();
}

void PlatformSelectWindowPalette(PlatformPalette* palette) {
    if (!palette) return;
    SelectIntoWindow(palette->Handle);
    for (GdiBuffer& buffer : Gdi.Buffers)
        if (buffer.Dc) SelectBufferPalette(buffer, palette->Handle);
}

void PlatformRestoreWindowPalette() {
    if (!Gdi.WindowPaletteKept) return;
    HWND window = SaverWindow();
    if (window) {
        if (HDC dc = GetDC(window)) {
            SelectPalette(dc, Gdi.WindowPreviousPalette, FALSE);
            RealizePalette(dc);
            ReleaseDC(window, dc);
        }
    }
    // Cleared even when the window is gone, so that the next selection keeps a fresh one.
    Gdi.WindowPreviousPalette = nullptr;
    Gdi.WindowPaletteKept = false;
}

void SelectBufferPalette(GdiBuffer& buffer, HPALETTE palette) {
    HPALETTE previous = SelectPalette(buffer.Dc, palette, FALSE);
    // A null handle means nothing kept yet, so a buffer given a new device context must start with
    // null here.
    if (!buffer.PreviousPalette) buffer.PreviousPalette = previous;
    RealizePalette(buffer.Dc);
}

}  // namespace gw
