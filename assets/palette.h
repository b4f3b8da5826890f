// The program's colours: the copy of the display's palette, the ProgramPalette built from the
// palette resource, the ColourTable of both buffers, and the fitting of the captured desktop
// into a few free entries.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/display.h"

namespace gw {

constexpr int PaletteResource = 101;
constexpr int FirstProgramColour = 10;  // 10..245 are the program's; the rest the display's
constexpr int LastProgramColour = 245;
constexpr int DesktopSlotCount = 19;
constexpr int DesktopSlots[DesktopSlotCount] = {10,  11,  12,  13,  14,  15,  199, 234, 235, 236,
                                                237, 238, 239, 240, 241, 242, 243, 244, 245};
// A desktop colour farther than this from every program colour takes a desktop slot.
constexpr uint32_t SlotDistance = 16;

struct PaletteRecord {
    PaletteEntry Entries[256];
    PlatformPalette* Object;  // nullptr while absent
};

struct PaletteState {
    PaletteRecord SystemPaletteCopy;  // the colours the desktop is captured in
    PaletteRecord ProgramPalette;     // what the saver shows and colour cycling animates
    ColourQuad ColourTable[256];      // the buffers' colour table: ProgramPalette's colours
};

extern PaletteState Palettes;
inline ColourQuad (&ColourTable)[256] = Palettes.ColourTable;

// A RIFF palette file's entries as the saver reads it: version at offset 20, count at 22 and
// the entries from 24, without walking the chunks. The count is cut to 256 and to the
// entries that the bytes hold; the result is the number of entries filled.
int ReadRiffPalette(const uint8_t* bytes, std::size_t size, uint16_t* version, PaletteEntry* entries);
// ReadRiffPalette over resource 101 (or another id); entries keep what they held for any entry
// the resource does not give.
int LoadPaletteResource(int id, PaletteEntry* entries);

// Builds the SystemPaletteCopy and the ProgramPalette and selects the copy into the window.
void SetUpPalettes();
// Puts the window's own palette back and deletes the palette objects.
void ReleasePalettes();

// (blue - q.blue)^2 + 4 (green - q.green)^2 + 2 (red - q.red)^2.
uint32_t ColourDistance(int red, int green, int blue, const ColourQuad& q);
// The ColourTable entry in first .. first + count - 1 nearest to colour, never one of the
// animated ranges unless it is entry first; ties go to the lowest index.
uint8_t NearestColour(const ColourQuad& colour, int first, int count);
bool IsAnimatedIndex(int index);

// Fits the most frequent desktop colours of the BackgroundBuffer's visible pixels (width x
// height from pixelOrigin by rowStep; pixelOrigin nullptr when there is none) into the desktop
// slots, rewrites those pixels in the program's colours and makes the ColourTable current.
void FitDesktopColours(uint8_t* pixelOrigin, int width, int height, int32_t rowStep);
// The remap table that FitDesktopColours applies, built from the current ColourTable.
void BuildDesktopRemap(uint8_t map[256]);

}  // namespace gw
