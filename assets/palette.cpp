/*
 * Keeps both palettes and the ColourTable in the global Palettes and redraws a captured desktop in
 * the program's colours. SetUpPalettes comes first: it fills both palettes and selects the system
 * copy into the window. FitDesktopColours then counts the captured pixels, puts missing colours
 * into the desktop slots, remaps the pixels and selects the ProgramPalette. NearestColour searches
 * the ColourTable, so its answers depend on what has been written there so far.
 */
#include "assets/palette.h"

#include <cstring>
#include <initializer_list>

#include "assets/byte_order.h"
#include "platform/resources.h"

namespace gw {

PaletteState Palettes = {};

namespace {

constexpr std::size_t RiffEntriesOffset = 24;

bool IsStaticIndex(int index) { return index < FirstProgramColour || index > LastProgramColour; }

// Overwrites the flags of all 256 entries, so it has to run again whenever entries are rebuilt
// with flags of 0.
void SetEntryFlags(PaletteEntry* entries) {
    for (int i = 0; i < 256; ++i) entries[i].Flags = IsStaticIndex(i) ? 0 : AnimatedEntryFlag;
}

ColourQuad QuadOf(const PaletteEntry& e) { return {e.Blue, e.Green, e.Red, 0}; }

void FillColourTable() {
    for (int i = 0; i < 256; ++i) Palettes.ColourTable[i] = QuadOf(Palettes.ProgramPalette.Entries[i]);
}

// The counts are cleared before the null test, so a missing buffer gives all zeros and no slots
// are filled. rowStep is signed and may be negative, for rows that run upwards in memory.
void CountIndices(const uint8_t* pixelOrigin, int width, int height, int32_t rowStep, uint32_t counts[256]) {
    std::memset(counts, 0, sizeof(uint32_t) * 256);
    if (!pixelOrigin) return;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixelOrigin + static_cast<intptr_t>(y) * rowStep;
        for (int x = 0; x < width; ++x) ++counts[row[x]];
    }
}

// Ties go to the lowest index. With no pixels counted it still returns FirstProgramColour, so the
// caller has to look at the count itself.
int MostFrequentProgramIndex(const uint32_t counts[256]) {
    int best = FirstProgramColour;
    for (int i = FirstProgramColour + 1; i <= LastProgramColour; ++i)
        if (counts[i] > counts[best]) best = i;
    return best;
}

// Writes the desktop's most frequent colours that the program palette lacks into the desktop
// slots; the result is how many slots were used.
int FillDesktopSlots(const ColourQuad desktop[256], uint32_t counts[256]) {
    int used = 0;
    while (used < DesktopSlotCount) {
        int i = MostFrequentProgramIndex(counts);
        if (counts[i] == 0) break;
        const ColourQuad& d = desktop[i];
        // The search also sees slots filled earlier in this loop, outside the animated ranges, so
        // a close shade of a colour just added takes no second slot. A difference of 2 in green
        // alone gives 4 * 2 * 2 = 16, which is not above SlotDistance; a difference of 3 gives 36
        // and takes a slot.
        uint8_t n = NearestColour(d, FirstProgramColour, LastProgramColour - FirstProgramColour + 1);
        if (ColourDistance(d.Red, d.Green, d.Blue, Palettes.ColourTable[n]) > SlotDistance)
            Palettes.ColourTable[DesktopSlots[used++]] = d;
        // Clearing the count makes the next pass pick the next most frequent colour, so counts is
        // used up here.
        counts[i] = 0;
    }
    return used;
}

}  // namespace

int ReadRiffPalette(const uint8_t* bytes, std::size_t size, uint16_t* version, PaletteEntry* entries) {
    if (!bytes || size < RiffEntriesOffset) return 0;
    if (version) *version = ReadLittleU16(bytes + 20);
    std::size_t count = ReadLittleU16(bytes + 22);
    if (count > 256) count = 256;
    // Whole entries that the bytes can hold: 1000 bytes give (1000 - 24) / 4 = 244, even if the
    // header says 256.
    std::size_t held = (size - RiffEntriesOffset) / 4;
    if (count > held) count = held;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes + RiffEntriesOffset + 4 * i;
        entries[i] = {p[0], p[1], p[2], p[3]};
    }
    return static_cast<int>(count);
}

int LoadPaletteResource(int id, PaletteEntry* entries) {
    ResourceData data = PlatformFindResource(id);
    return ReadRiffPalette(data.bytes, data.size, nullptr, entries);
}

void SetUpPalettes() {
    // Frees the objects of an earlier set-up, whose pointers would be overwritten below.
    ReleasePalettes();
    // On a display without a hardware palette nothing is read, and both copies keep the
    // resource's own colours: the desktop is then captured in the program's colours.
    PaletteEntry record[256] = {};
    LoadPaletteResource(PaletteResource, record);
    PaletteEntry display[256];
    std::memcpy(display, record, sizeof record);
    PlatformReadDisplayPalette(display, 0, 256);

    std::memcpy(Palettes.SystemPaletteCopy.Entries, display, sizeof display);
    SetEntryFlags(Palettes.SystemPaletteCopy.Entries);
    Palettes.SystemPaletteCopy.Object = PlatformCreatePalette(Palettes.SystemPaletteCopy.Entries);

    // The program's palette takes the display's entries 0..9 and 246..255, so a static index means
    // the same colour in both palettes.
    std::memcpy(record, display, sizeof(PaletteEntry) * FirstProgramColour);
    std::memcpy(record + LastProgramColour + 1, display + LastProgramColour + 1,
                sizeof(PaletteEntry) * (255 - LastProgramColour));
    std::memcpy(Palettes.ProgramPalette.Entries, record, sizeof record);
    SetEntryFlags(Palettes.ProgramPalette.Entries);
    Palettes.ProgramPalette.Object = PlatformCreatePalette(Palettes.ProgramPalette.Entries);
    // The buffers are drawn in the ColourTable from the start; the fit refines it later.
    FillColourTable();

    if (Palettes.SystemPaletteCopy.Object) PlatformSelectWindowPalette(Palettes.SystemPaletteCopy.Object);
}

void ReleasePalettes() {
    // The window gets its own palette back before the objects are deleted, so that it does not go
    // on using a deleted one.
    PlatformRestoreWindowPalette();
    for (PaletteRecord* record : {&Palettes.ProgramPalette, &Palettes.SystemPaletteCopy}) {
        if (record->Object) PlatformDeletePalette(record->Object);
        // Clearing the pointer lets a second call skip the deletion.
        record->Object = nullptr;
    }
}

uint32_t ColourDistance(int red, int green, int blue, const ColourQuad& q) {
    int db = blue - q.Blue;
    int dg = green - q.Green;
    int dr = red - q.Red;
    return static_cast<uint32_t>(db * db + 4 * dg * dg + 2 * dr * dr);
}

// These bounds repeat RotatingRange (171 + 49 - 1 = 219) and BlinkingRange (224 + 10 - 1 = 233)
// and have to change with them.
bool IsAnimatedIndex(int index) { return (index >= 171 && index <= 219) || (index >= 224 && index <= 233); }

uint8_t NearestColour(const ColourQuad& colour, int first, int count) {
    if (first < 0) first = 0;
    if (first > 255) first = 255;
    // Cuts the range at entry 255: first 250 with count 20 leaves 6 entries.
    if (count > 256 - first) count = 256 - first;
    int best = first;
    uint32_t bestDistance = ColourDistance(colour.Red, colour.Green, colour.Blue, Palettes.ColourTable[first]);
    for (int i = first + 1; i < first + count && bestDistance != 0; ++i) {
        if (IsAnimatedIndex(i)) continue;
        uint32_t d = ColourDistance(colour.Red, colour.Green, colour.Blue, Palettes.ColourTable[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

void BuildDesktopRemap(uint8_t map[256]) {
    for (int v = 0; v < 256; ++v) {
        if (IsStaticIndex(v))
            map[v] = static_cast<uint8_t>(v);
        else
            map[v] = NearestColour(QuadOf(Palettes.SystemPaletteCopy.Entries[v]), 0, 256);
    }
}

// The pixels must still be indices into the SystemPaletteCopy. A second run over the same pixels
// would read the program's indices as desktop ones and change the colours again.
void FitDesktopColours(uint8_t* pixelOrigin, int width, int height, int32_t rowStep) {
    FillColourTable();
    ColourQuad desktop[256];
    for (int i = 0; i < 256; ++i) desktop[i] = QuadOf(Palettes.SystemPaletteCopy.Entries[i]);

    uint32_t counts[256];
    CountIndices(pixelOrigin, width, height, rowStep, counts);
    // The ColourTable is copied back to the ProgramPalette only if a slot changed; otherwise the
    // two already agree.
    if (FillDesktopSlots(desktop, counts) > 0) {
        for (int i = 0; i < 256; ++i) {
            const ColourQuad& q = Palettes.ColourTable[i];
            Palettes.ProgramPalette.Entries[i] = {q.Red, q.Green, q.Blue, 0};
        }
        SetEntryFlags(Palettes.ProgramPalette.Entries);
    }

    uint8_t map[256];
    // Built after the slots are filled, so that desktop colours just added can be chosen as
    // targets.
    BuildDesktopRemap(map);
    if (pixelOrigin) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = pixelOrigin + static_cast<intptr_t>(y) * rowStep;
            for (int x = 0; x < width; ++x) row[x] = map[row[x]];
        }
    }

    if (Palettes.ProgramPalette.Object) {
        PlatformSetPaletteEntries(Palettes.ProgramPalette.Object, Palettes.ProgramPalette.Entries);
        PlatformSelectWindowPalette(Palettes.ProgramPalette.Object);
    }
}

}  // namespace gw
