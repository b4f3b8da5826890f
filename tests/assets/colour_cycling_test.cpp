/*
 * Steps the colour animation and tells from each entry's red value, set to its own index
 * beforehand, where every colour has moved. The tests check the length and direction of the
 * rotating blocks, the entries that stay put, and the update of the platform's palette object.
 * CycleColours works on the global Palettes, so each test numbers the colours afresh before its
 * first step.
 */
#include "assets/colour_cycling.h"

#include <gtest/gtest.h>

#include "assets/palette.h"
#include "platform/null/null_display.h"

namespace gw {
namespace {

// Every entry gets a colour of its own, so that where a colour went can be told.
void NumberTheColours() {
    for (int i = 0; i < 256; ++i) {
        // Red holds the index, so entry 171 showing red 172 has taken its upper neighbour's
        // colour. The two arrays store their channels in opposite order, red first here and blue
        // first in ColourTable.
        Palettes.ProgramPalette.Entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 1};
        Palettes.ColourTable[i] = {7, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
    }
}

struct Block {
    int First, Last, Period;
};

TEST(ColourCycling, EveryBlockReturnsAfterItsPeriodAndNotBefore) {
    const Block blocks[] = {{171, 178, 8}, {179, 186, 8}, {187, 194, 8}, {195, 198, 4}, {200, 207, 8},
                            {208, 211, 4}, {212, 219, 8}, {224, 225, 2}, {226, 227, 2}, {228, 229, 2},
                            {230, 231, 2}, {232, 233, 2}};
    for (const Block& b : blocks) {
        NumberTheColours();
        Palettes.ProgramPalette.Object = nullptr;
        for (int step = 1; step <= b.Period; ++step) {
            CycleColours();
            bool home = true;
            for (int i = b.First; i <= b.Last; ++i) home = home && Palettes.ProgramPalette.Entries[i].Red == i;
            // The block may be home at its last step only. Entries 224 and 225 hold 225, 224 after
            // one step and 224, 225 after two; a rotation by the wrong distance would show up as
            // an early or missed return.
            EXPECT_EQ(home, step == b.Period) << b.First << " after " << step;
        }
    }
}

TEST(ColourCycling, DirectionsOfTheBlocks) {
    NumberTheColours();
    CycleColours();
    EXPECT_EQ(Palettes.ProgramPalette.Entries[171].Red, 172);  // takes the next higher
    EXPECT_EQ(Palettes.ProgramPalette.Entries[178].Red, 171);
    EXPECT_EQ(Palettes.ProgramPalette.Entries[200].Red, 207);  // takes the next lower
    EXPECT_EQ(Palettes.ProgramPalette.Entries[201].Red, 200);
    EXPECT_EQ(Palettes.ProgramPalette.Entries[224].Red, 225);
    EXPECT_EQ(Palettes.ProgramPalette.Entries[225].Red, 224);
}

TEST(ColourCycling, FixedEntriesNeverMoveAndBothArraysStayInStep) {
    NumberTheColours();
    // 17 leaves a remainder of 1 when divided by 8, 4 and 2, so the loop ends with every block
    // away from its start.
    for (int step = 0; step < 17; ++step) {
        CycleColours();
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = Palettes.ProgramPalette.Entries[i];
            const ColourQuad& q = Palettes.ColourTable[i];
            ASSERT_EQ(e.Red, q.Red);
            ASSERT_EQ(e.Green, q.Green);
            ASSERT_EQ(e.Blue, q.Blue);
            ASSERT_EQ(e.Flags, 1);
        }
        // These are the gaps between the blocks and the neighbours just outside them, where a
        // block bound that is off by one would show.
        for (int i : {170, 199, 220, 221, 222, 223, 234}) EXPECT_EQ(Palettes.ProgramPalette.Entries[i].Red, i);
    }
}

TEST(ColourCycling, StepAnimatesThePaletteObject) {
    NumberTheColours();
    PlatformPalette* palette = PlatformCreatePalette(Palettes.ProgramPalette.Entries);
    Palettes.ProgramPalette.Object = palette;
    CycleColours();
    CycleColours();
    EXPECT_EQ(NullPlatformAnimationCount(palette), 2);
    // Read from the platform's own palette, not from the array: two steps bring 171 + 2 = 173
    // there.
    EXPECT_EQ(NullPlatformPaletteEntries(palette)[171].Red, 173);
    CycleColoursFor(nullptr);  // no palette object: the arrays still move
    EXPECT_EQ(Palettes.ProgramPalette.Entries[171].Red, 174);
    // The global pointer is cleared before the palette is deleted, so that no later step animates
    // a deleted object.
    Palettes.ProgramPalette.Object = nullptr;
    PlatformDeletePalette(palette);
}

}  // namespace
}  // namespace gw
