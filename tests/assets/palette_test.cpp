/*
 * Checks how the program's palette is read, set up and fitted to a desktop picture. SetUpPalettes
 * merges the display's static colours with the palette resource; FitDesktopColours then gives
 * frequent desktop colours slots of their own, rebuilds ColourTable and rewrites the picture's
 * pixels as indices into it, using ColourDistance and NearestColour. All of this goes through the
 * global Palettes, so the tests fill the entries they depend on first. The null display shows
 * which palette the window has selected.
 */
#include "assets/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/null/null_display.h"

namespace gw {
namespace {

// Builds a 24-byte header and then 4 bytes per entry. The two chunk sizes are always those of a
// full 256-entry file (4 + 256 * 4 = 1028 for the data), whatever the arguments, so count and
// entriesPresent can contradict each other and the sizes.
std::vector<uint8_t> RiffPalette(unsigned count, unsigned entriesPresent) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0x10, 0x04, 0, 0, 'P', 'A', 'L', ' ',
                                'd', 'a', 't', 'a', 0x04, 0x04, 0, 0, 0x00, 0x03};
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(static_cast<uint8_t>(count >> 8));
    for (unsigned i = 0; i < entriesPresent; ++i)
        out.insert(out.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), 0});
    return out;
}

TEST(RiffPalette, ReadsVersionCountAndEntries) {
    auto bytes = RiffPalette(256, 256);
    PaletteEntry entries[256] = {};
    uint16_t version = 0;
    EXPECT_EQ(ReadRiffPalette(bytes.data(), bytes.size(), &version, entries), 256);
    EXPECT_EQ(version, 0x300);
    EXPECT_EQ(entries[17].Red, 17);
    EXPECT_EQ(entries[17].Green, 51);
    EXPECT_EQ(entries[17].Blue, 238);
}

TEST(RiffPalette, CountIsCutTo256AndToTheBytesHeld) {
    struct Case {
        unsigned Count, Present;
        // The result is the smallest of the stated count, 256 and the entries that the bytes can
        // hold: 300 is cut to 256, and a count of 256 with 10 entries present gives 10.
        int Expected;
    } cases[] = {{300, 300, 256}, {65535, 256, 256}, {256, 10, 10}, {5, 256, 5}, {0, 4, 0}};
    for (const Case& c : cases) {
        auto bytes = RiffPalette(c.Count, c.Present);
        PaletteEntry entries[256];
        // The fill pattern reveals a write past the returned count.
        std::memset(entries, 0xab, sizeof entries);
        EXPECT_EQ(ReadRiffPalette(bytes.data(), bytes.size(), nullptr, entries), c.Expected) << c.Count;
        // At 256 there is no entry past the count, and reading one would leave the array.
        if (c.Expected < 256) EXPECT_EQ(entries[c.Expected].Red, 0xab) << "entries past the count stay";
    }
    PaletteEntry entries[256];
    EXPECT_EQ(ReadRiffPalette(nullptr, 0, nullptr, entries), 0);
    auto shortHeader = RiffPalette(256, 0);
    // One byte short of the 24-byte header, so not even the count is complete.
    EXPECT_EQ(ReadRiffPalette(shortHeader.data(), 23, nullptr, entries), 0);
}

// SystemPaletteCopy holds the colours that the desktop's pixels refer to, ProgramPalette those
// they are fitted to. ColourTable is not reset here: the tests either fill it themselves or have
// FitDesktopColours rebuild it.
class PaletteFit : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&Palettes.SystemPaletteCopy.Entries, 0, sizeof Palettes.SystemPaletteCopy.Entries);
        // Every colour black but those a test sets, so that distances are easy to follow.
        for (int i = 0; i < 256; ++i) {
            Palettes.ProgramPalette.Entries[i] = {0, 0, 0, 0};
            Palettes.SystemPaletteCopy.Entries[i] = {0, 0, 0, 0};
        }
    }
    static void SetDesktop(int index, uint8_t r, uint8_t g, uint8_t b) { Palettes.SystemPaletteCopy.Entries[index] = {r, g, b, 0}; }
};

TEST(ColourMath, DistanceWeighsGreenFourRedTwoBlueOne) {
    ColourQuad q = {0, 0, 0, 0};
    EXPECT_EQ(ColourDistance(1, 0, 0, q), 2u);
    EXPECT_EQ(ColourDistance(0, 1, 0, q), 4u);
    EXPECT_EQ(ColourDistance(0, 0, 1, q), 1u);
    EXPECT_EQ(ColourDistance(255, 255, 255, q), 455175u);
}

TEST_F(PaletteFit, NearestColourPrefersLowestIndexAndSkipsAnimatedEntries) {
    for (int i = 0; i < 256; ++i) Palettes.ColourTable[i] = {0, 0, 0, 0};
    Palettes.ColourTable[50] = {10, 10, 10, 0};
    Palettes.ColourTable[60] = {10, 10, 10, 0};
    Palettes.ColourTable[180] = {20, 20, 20, 0};  // animated: never chosen
    Palettes.ColourTable[225] = {20, 20, 20, 0};
    EXPECT_EQ(NearestColour({10, 10, 10, 0}, 0, 256), 50);
    // Entries 180 and 225 match exactly but are passed over. Of the rest, entry 50 is nearest at 7
    // * 10 * 10 = 700, against 2800 for black.
    EXPECT_EQ(NearestColour({20, 20, 20, 0}, 0, 256), 50);
    // Entry first is the candidate without any test, animated or not.
    EXPECT_EQ(NearestColour({20, 20, 20, 0}, 180, 1), 180);
    // The arguments are a first index and a count, here 171 to 230. The first is already black,
    // and a later entry wins only by being strictly nearer.
    EXPECT_EQ(NearestColour({0, 0, 0, 0}, 171, 60), 171);
    for (int v = 0; v < 256; ++v) {
        uint8_t n = NearestColour({static_cast<uint8_t>(v), 7, 200, 0}, 0, 256);
        // Index 0 is exempt because it is the first entry of the range and so a candidate without
        // any test.
        EXPECT_FALSE(IsAnimatedIndex(n) && n != 0) << v;
    }
}

TEST_F(PaletteFit, WithoutBackgroundNoSlotIsUsedAndTheTableIsTheProgramPalette) {
    for (int i = 0; i < 256; ++i) Palettes.ProgramPalette.Entries[i] = {static_cast<uint8_t>(i), 1, 2, 0};
    FitDesktopColours(nullptr, 0, 0, 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Palettes.ColourTable[i].Red, i);
        EXPECT_EQ(Palettes.ColourTable[i].Green, 1);
        EXPECT_EQ(Palettes.ColourTable[i].Blue, 2);
        EXPECT_EQ(Palettes.ColourTable[i].Reserved, 0);
    }
}

TEST_F(PaletteFit, SlotTakenOnlyBeyondDistance16InOrderOfFrequency) {
    Palettes.ProgramPalette.Entries[60] = {100, 100, 100, 0};
    SetDesktop(100, 100, 100, 104);  // 16 from entry 60: no slot
    SetDesktop(101, 100, 100, 105);  // 25 from entry 60: a slot
    SetDesktop(102, 0, 255, 0);      // far from everything
    // Counts per index: 102 has four, 100 three, 101 and 50 two each, and 3 one. Index 50 is black
    // like most of the program palette, so it lies at distance 0 and needs no slot.
    uint8_t pixels[12] = {100, 100, 100, 101, 101, 102, 102, 102, 102, 50, 50, 3};
    FitDesktopColours(pixels, 6, 2, 6);
    // 102 (four pixels) takes slot 10, 100 (three) none, 101 (two) slot 11.
    EXPECT_EQ(Palettes.ColourTable[10].Green, 255);
    EXPECT_EQ(Palettes.ColourTable[11].Blue, 105);
    EXPECT_EQ(Palettes.ColourTable[12].Blue, 0);
    EXPECT_EQ(Palettes.ProgramPalette.Entries[10].Green, 255);
    EXPECT_EQ(Palettes.ProgramPalette.Entries[10].Flags, AnimatedEntryFlag);
    EXPECT_EQ(Palettes.ProgramPalette.Entries[3].Flags, 0);
    // The remap looks over the whole table: 100 lies 1 from slot 11, 101 and 102 sit in theirs.
    EXPECT_EQ(pixels[0], 11);
    EXPECT_EQ(pixels[3], 11);
    EXPECT_EQ(pixels[5], 10);
    EXPECT_EQ(pixels[9], 0);  // black in the desktop's colours: the first black entry
    // Index 3 is among the static entries, whose pixels keep their value, although its desktop
    // colour is black just as that of 50.
    EXPECT_EQ(pixels[11], 3);
}

TEST_F(PaletteFit, EqualCountsGoLowestIndexFirstAndAtMost19Slots) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 25; ++i) {
        int index = 30 + i;
        // Neighbours on the ramp differ by 6 in green, a distance of 4 * 36 = 144. That is well
        // beyond 16, so every colour qualifies for a slot and only the number of slots limits
        // them.
        SetDesktop(index, 0, static_cast<uint8_t>(100 + 6 * i), 0);  // green ramp, far from greys
        pixels.push_back(static_cast<uint8_t>(index));
    }
    FitDesktopColours(pixels.data(), 25, 1, 25);
    // With one pixel per colour all counts are equal, so slot k must hold the colour of the k-th
    // lowest index.
    for (int k = 0; k < DesktopSlotCount; ++k) {
        const ColourQuad& q = Palettes.ColourTable[DesktopSlots[k]];
        EXPECT_EQ(q.Green, 100 + 6 * k) << k;
        EXPECT_EQ(q.Red, 0) << k;
    }
    // The six colours left over map to the nearest placed ones; slot 199 is never a target.
    for (uint8_t p : pixels) EXPECT_FALSE(IsAnimatedIndex(p)) << int(p);
    EXPECT_EQ(pixels[0], 10);
    // The seventh colour sits in slot 199, which no pixel may use: it goes to the nearest
    // placed colour, slot 15 and slot 234 being equally near and 15 the lower.
    EXPECT_EQ(pixels[6], 15);
}

TEST_F(PaletteFit, StaticIndicesAreNeverRemapped) {
    // This green is far from the black program palette, so a remapped pixel would not keep its
    // index by chance.
    for (int i = 0; i < 256; ++i) SetDesktop(i, 0, 200, 0);
    // 0, 9, 246 and 255 are the ends of the two static ranges; 10 and 245 are their neighbours on
    // the other side.
    std::vector<uint8_t> pixels = {0, 9, 246, 255, 10, 245};
    FitDesktopColours(pixels.data(), 6, 1, 6);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 9);
    EXPECT_EQ(pixels[2], 246);
    EXPECT_EQ(pixels[3], 255);
}

TEST_F(PaletteFit, BackgroundRowsAreWalkedByTheirRowStep) {
    SetDesktop(40, 0, 255, 0);
    // Two rows of 2 pixels, bottom-up: the row below lies 4 bytes lower in memory.
    uint8_t memory[8] = {40, 40, 77, 77, 40, 40, 77, 77};
    FitDesktopColours(memory + 4, 2, 2, -4);
    EXPECT_EQ(memory[4], 10);
    EXPECT_EQ(memory[0], 10);
    // Desktop colour 77 is black here, so a padding byte taken for a pixel would have become 0,
    // the first black entry.
    EXPECT_EQ(memory[2], 77) << "padding between rows is not part of the picture";
}

TEST(PaletteSetUp, DisplayColoursFillTheStaticEntriesAndTheCopy) {
    PaletteEntry display[256];
    // Red equals the index, so a colour taken from the display can be told by its place.
    for (int i = 0; i < 256; ++i) display[i] = {static_cast<uint8_t>(i), 1, 2, 0};
    NullPlatformSetDisplayPalette(display, 256);
    SetUpPalettes();
    PaletteEntry resource[256] = {};
    LoadPaletteResource(PaletteResource, resource);
    for (int i = 0; i < 256; ++i) {
        // The ten lowest and ten highest entries are static. They come from the display and carry
        // no flag; the 236 between them come from the resource and are flagged.
        bool fixed = i < 10 || i > 245;
        EXPECT_EQ(Palettes.SystemPaletteCopy.Entries[i].Red, i);
        EXPECT_EQ(Palettes.SystemPaletteCopy.Entries[i].Flags, fixed ? 0 : AnimatedEntryFlag);
        const PaletteEntry& expected = fixed ? display[i] : resource[i];
        EXPECT_EQ(Palettes.ProgramPalette.Entries[i].Red, expected.Red) << i;
        EXPECT_EQ(Palettes.ProgramPalette.Entries[i].Green, expected.Green) << i;
        EXPECT_EQ(Palettes.ProgramPalette.Entries[i].Flags, fixed ? 0 : AnimatedEntryFlag);
    }
    EXPECT_NE(Palettes.SystemPaletteCopy.Object, nullptr);
    EXPECT_NE(Palettes.ProgramPalette.Object, nullptr);
    // The window starts with the desktop's colours selected and changes to the program's palette
    // only in FitDesktopColours, which does so even when there is no picture.
    EXPECT_EQ(NullPlatformWindowPalette(), Palettes.SystemPaletteCopy.Object);
    FitDesktopColours(nullptr, 0, 0, 0);
    EXPECT_EQ(NullPlatformWindowPalette(), Palettes.ProgramPalette.Object);
    ReleasePalettes();
    EXPECT_EQ(Palettes.ProgramPalette.Object, nullptr);
    EXPECT_EQ(NullPlatformWindowPalette(), nullptr);
    // The display palette is state of the null platform that outlasts the test, so it is taken
    // away again for the tests that follow.
    NullPlatformSetDisplayPalette(nullptr, 0);
}

// With no display colours to read, the static entries fall back to the resource as well, so both
// copies must equal it over all 256 entries.
TEST(PaletteSetUp, WithoutADisplayPaletteBothCopiesHoldTheResourceColours) {
    NullPlatformSetDisplayPalette(nullptr, 0);
    SetUpPalettes();
    PaletteEntry resource[256] = {};
    LoadPaletteResource(PaletteResource, resource);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Palettes.SystemPaletteCopy.Entries[i].Blue, resource[i].Blue) << i;
        EXPECT_EQ(Palettes.ProgramPalette.Entries[i].Blue, resource[i].Blue) << i;
    }
    ReleasePalettes();
}

}  // namespace
}  // namespace gw
