/*
 * Checks how the city grid is composed into the frame, comparing pixels with the hand-made test
 * art. A test sizes buffers and grid together, puts tiles and flags into cells, either through the
 * placing calls, which record what changed in Changes, or straight into the planes, which records
 * nothing. It then runs a pass over a chosen dirty area and looks at a copy of the frame. Fills
 * with a known colour show where a pass has drawn. The pass that skips rows and columns is held
 * against the plain one on random grids.
 */
#include "render/compose.h"
#include "shell/city_step.h"

#include <gtest/gtest.h>

#include "city/random.h"
#include "draw_fixture.h"
#include "test_art.h"

namespace gw {
namespace {

using test::FrameCopy;

class Compose : public test::DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        test::LoadTestArt();
    }
    void TearDown() override {
        FreeGrid();
        DrawFixture::TearDown();
    }
    // The buffers are made anew before the grid, both for the same size. HideDesktop is read here,
    // so a test that wants a background buffer must switch it before this call. Clearing the
    // changes at the end makes each test start with nothing pending.
    void Size(int zoom, int width, int height) {
        FreeFrameBuffers();
        ASSERT_TRUE(CreateFrameBuffers(width, height, !ActiveSettings.HideDesktop));
        FreeGrid();
        SizeGrid(zoom, width, height);
        ASSERT_NE(Grid.TilePlane, nullptr);
        ClearChanges();
    }
    // Sets all three parts of Changes, so whatever the placing calls recorded counts only if the
    // test passes it in. An all-zero dirty rectangle stands for the whole clip.
    static void Compose_(Rect dirty, bool restore) {
        Changes.DirtyRect = dirty;
        Changes.RestoreBackground = restore;
        Changes.GridChanged = true;
        ComposeCurrentFrame();
    }
    // A frame composed from nothing: the background, then every cell over the whole clip.
    static FrameCopy FromScratch() {
        FrameCopy saved = test::CopyFrame();
        Fill(BackgroundColour);
        Compose_({0, 0, 0, 0}, true);
        FrameCopy scratch = test::CopyFrame();
        test::PaintFrame(saved);
        return scratch;
    }
    static int Id(int base) { return base + Grid.SpriteIdOffset; }
};

TEST_F(Compose, CellAppearanceFollowsTheFlagsInOrder) {
    Size(2, 64, 48);
    // A Sprite of -1 means that nothing is drawn for the cell; Drop and Road are not compared
    // then.
    struct Case {
        uint8_t Flags, Tile;
        int Sprite, Drop;
        bool Road;
    } cases[] = {
        {0x80, 2, 397, 0, false},   {0x80 | 0x40, 3, 398, 0, false}, {0x40, 1, 284, 0, false},
        {0x40, 0, 492, 0, false},   {0x08, 201, 201, 24, false},     {0x08 | 0x04, 150, 150, 8, false},
        {0x08, 30, 30, 0, true},    {0x06, 0, 296, 0, false},        {0x02, 120, -1, 0, false},
        {0x00, 120, -1, 0, false},  {0x00, 0, -1, 0, false},         {0x01, 0, 291, 0, false},
    };
    for (const Case& c : cases) {
        // The order of the flags matters: with both 0x80 and 0x40 set, tile 3 gives 398, one above
        // the 397 that tile 2 gives under 0x80 alone, so 0x80 wins. Under 0x08 the sprite is the
        // tile itself.
        Appearance a = CellAppearance(c.Flags, c.Tile);
        EXPECT_EQ(a.SpriteId, c.Sprite) << int(c.Flags) << " " << int(c.Tile);
        if (c.Sprite >= 0) {
            EXPECT_EQ(a.Drop, c.Drop) << int(c.Tile);
            EXPECT_EQ(a.RoadPiece, c.Road) << int(c.Tile);
        }
    }
    // For road tiles 29 to 43: the first ten take overlays 1 to 10 in turn, then 2 and 1
    // alternate. Tile 30 takes 2, and tile 39 takes 2 again.
    const int overlays[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 2, 1, 2};
    for (int t = 29; t <= 43; ++t) EXPECT_EQ(RoadOverlayIndex(t), overlays[t - 29]);
}

TEST_F(Compose, ZoningOnlyRedrawsEveryCellWithoutRestoring) {
    Size(1, 96, 64);
    Fill(77);
    FlagsAt(5, 3) = 2;  // zoned by writing the flags alone: no marking
    Compose_({0, 0, 0, 0}, false);
    int x, y;
    TileToScreen(5, 3, x, y);
    FrameCopy f = test::CopyFrame();
    test::PixelRows zone = test::TestArtPixels(292, {16, 8});
    // TileToScreen gives the line just below the sprite: its 8 rows lie at y - 8 to y - 1, so y -
    // 1 is row 7, and y - 9 below is the first line above the sprite.
    EXPECT_EQ(f.At(x + 15, y - 1), zone[7][15]);
    EXPECT_EQ(f.At(x + 2, y - 9), 77) << "nothing restored outside the sprites";
    EXPECT_EQ(f.At(4, 2), 77);
}

TEST_F(Compose, PlacingOnBlankCellsDrawsOverTheFrameInsideTheDirtyArea) {
    Size(2, 128, 96);
    Fill(77);
    SetTile(120, 6, 2);
    FlagsAt(6, 2) |= AnchorFlag;
    // Placing on a blank cell covers nothing that has to be erased, so no restore may be asked
    // for.
    ASSERT_FALSE(Changes.RestoreBackground);
    Rect dirty = Changes.DirtyRect;
    Compose_(dirty, false);
    int x, y;
    TileToScreen(6, 2, x, y);
    FrameCopy f = test::CopyFrame();
    int h = SpriteHeight(Id(120));
    EXPECT_EQ(f.At(x + 31, y - 1), test::TestArtPixels(120, {32, h})[h - 1][31]);
    // The sprite covers y - h to y - 1, so this pixel just above its top must keep the fill.
    EXPECT_EQ(f.At(x + 31, y - h - 1), 77);
}

TEST_F(Compose, RemovingATileLeavesNoTrace) {
    Size(2, 128, 96);
    Fill(BackgroundColour);
    PlaceFootprint(150, 2, 7, 1);
    Compose_(Changes.DirtyRect, Changes.RestoreBackground);
    FrameCopy built = test::CopyFrame();
    ClearChanges();
    // These are the four cells of the footprint placed above. The changes were cleared before, so
    // the dirty rectangle used next comes from these calls alone.
    ClearTile(7, 1);
    ClearTile(7, 2);
    ClearTile(6, 2);
    ClearTile(8, 2);
    EXPECT_TRUE(Changes.RestoreBackground);
    Compose_(Changes.DirtyRect, true);
    FrameCopy after = test::CopyFrame();
    // Without this the test would also pass if the building had never been drawn.
    EXPECT_NE(after, built);
    Fill(BackgroundColour);
    FrameCopy empty = test::CopyFrame();
    // Only the visible area is compared: restores may reach into the margins.
    for (int yy = 2; yy < 98; ++yy)
        for (int xx = 4; xx < 132; ++xx) ASSERT_EQ(after.At(xx, yy), empty.At(xx, yy)) << xx << "," << yy;
}

TEST_F(Compose, RemovingATileRestoresTheDesktopCopyUnderIt) {
    // Set before Size, which makes the background buffer only when the desktop is not hidden.
    ActiveSettings.HideDesktop = false;
    Size(2, 128, 96);
    ASSERT_NE(Buffers.Background.Memory, nullptr);
    // Covers the whole buffer, margins included: 96 + 4 rows of 128 + 8 pixels. The values change
    // from pixel to pixel, so a restore copied from a wrong place is noticed.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 136; ++x) *BufferPixel(Buffers.Background, x, y) = static_cast<uint8_t>(16 + (x * 3 + y) % 90);
    ClearToBackground({0, 0, 0, 0});
    FrameCopy desktop = test::CopyFrame();
    PlaceFootprint(201, 4, 9, 1);
    Compose_(Changes.DirtyRect, Changes.RestoreBackground);
    ASSERT_NE(test::CopyFrame(), desktop);
    ClearChanges();
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column)
            if (TileAt(row, column)) ClearTile(row, column);
    // Uses the restore flag as the clears left it: if they failed to set it, the building would
    // stay in the frame.
    Compose_(Changes.DirtyRect, Changes.RestoreBackground);
    FrameCopy after = test::CopyFrame();
    for (int y = 2; y < 98; ++y)
        for (int x = 4; x < 132; ++x) ASSERT_EQ(after.At(x, y), desktop.At(x, y)) << x << "," << y;
}

TEST_F(Compose, RoadOverlayShowsOnlyOnKeyColourPixelsOfItsPiece) {
    Size(2, 128, 96);
    Fill(BackgroundColour);
    SetTile(30, 6, 2);
    FlagsAt(6, 2) = AnchorFlag;
    Compose_({0, 0, 0, 0}, false);
    int x, y;
    TileToScreen(6, 2, x, y);
    FrameCopy f = test::CopyFrame();
    auto road = test::TestArtPixels(30, {32, 16});
    auto overlay = test::TestArtPixels(401, {32, 16});  // piece 30 takes overlay 2
    int changed = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 32; ++c) {
            // The overlay replaces a road pixel only where that pixel has the key colour and the
            // overlay is not clear; a key pixel under a clear overlay pixel stays as it is. Clear
            // road pixels show the background, whatever the overlay holds there.
            int want = road[r][c];
            if (want == KeyColour && overlay[r][c] != test::Clear) want = overlay[r][c];
            if (want == test::Clear) want = BackgroundColour;
            ASSERT_EQ(f.At(x + c, y - 16 + r), want) << c << "," << r;
            // Counts the pixels the overlay really changed, so the test can't pass with art in
            // which the two never meet.
            changed += want != road[r][c] && road[r][c] == KeyColour;
        }
    EXPECT_GT(changed, 0);
}

TEST_F(Compose, MarginsBeyondTheClipLimitAreNeverDrawn) {
    Size(0, 40, 30);
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column) {
            Grid.TilePlane[CellIndex(row, column)] = 120;
            FlagsAt(row, column) = AnchorFlag;
        }
    Fill(77);
    Compose_({-100, -100, 500, 500}, false);
    FrameCopy f = test::CopyFrame();
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 48; ++x) {
            // The buffer is 48 x 34 with the visible 40 x 30 at 4 to 43 and 2 to 31. Drawing may
            // reach one pixel beyond that on each side, so columns 3 to 44 and rows 1 to 32.
            bool outside = x < 3 || x >= 45 || y < 1 || y >= 33;
            if (outside) ASSERT_EQ(f.At(x, y), 77) << x << "," << y;
        }
    EXPECT_NE(f.At(3, 1), 77);
    EXPECT_EQ(DrawTarget.ClipRect.right, 0) << "the pass ends with an empty clip";
}

TEST_F(Compose, DirtyAreaOutsideTheClipLimitDrawsNothing) {
    Size(2, 64, 48);
    Grid.TilePlane[CellIndex(3, 1)] = 120;
    FlagsAt(3, 1) = AnchorFlag;
    Fill(77);
    FrameCopy before = test::CopyFrame();
    // The area ends at column 2, left of the first column that may be drawn, so its overlap with
    // the clip limit is empty and the tile must not appear.
    Compose_({-40, 0, 2, 40}, false);
    EXPECT_EQ(test::CopyFrame(), before);
}

TEST_F(Compose, SkippingRowsAndColumnsGivesTheSameFrameAsThePlainPass) {
    for (int zoom = 0; zoom < 3; ++zoom) {
        Size(zoom, 200, 150);
        // A fixed seed for each zoom makes a failing trial come back on the next run.
        SeedRandom(11 + zoom);
        const uint8_t tiles[] = {0, 1, 2, 3, 4, 6, 9, 12, 29, 30, 35, 43, 112, 139, 150, 173, 190, 197, 201, 212, 245, 255};
        const uint8_t flags[] = {0, 0, 0x08, 0x08, 0x08, 0x0a, 0x02, 0x04, 0x06, 0x40, 0x80, 0x01};
        for (int i = 0; i < Grid.CellCount; ++i) {
            Grid.TilePlane[i] = tiles[Draw() % sizeof tiles];
            Grid.FlagPlane[i] = flags[Draw() % sizeof flags];
        }
        for (int trial = 0; trial < 60; ++trial) {
            int left = Draw() % 260 - 30, top = Draw() % 210 - 30;
            // Areas start up to 30 pixels outside the buffer and can have no width or height, so
            // clipped and empty ones are tried too. Every tenth trial takes the whole frame
            // instead.
            Rect dirty = {left, top, left + Draw() % 120, top + Draw() % 120};
            if (trial % 10 == 0) dirty = {0, 0, 0, 0};
            bool restore = Draw() % 2;
            Fill(static_cast<uint8_t>(trial));
            Changes = {dirty, true, restore};
            ComposeFrameUnskipped(FrameViewOf(Buffers), BackgroundViewOf(Buffers), Changes);
            FrameCopy plain = test::CopyFrame();
            // Both passes must start from the same fill and the same Changes, or a difference
            // would say nothing about the skipping.
            Fill(static_cast<uint8_t>(trial));
            Changes = {dirty, true, restore};
            ComposeCurrentFrame();
            ASSERT_EQ(test::CopyFrame(), plain) << "zoom " << zoom << " trial " << trial << ": "
                                                << test::FirstDifference(test::CopyFrame(), plain);
        }
    }
}

TEST_F(Compose, NoGridOrSpritesMeansNothingIsDrawn) {
    Size(2, 64, 48);
    FreeGrid();
    Fill(77);
    FrameCopy before = test::CopyFrame();
    Compose_({0, 0, 0, 0}, false);
    // Compares the whole buffer, so a pass without a grid may not even restore the background.
    EXPECT_EQ(test::CopyFrame(), before);
}

}  // namespace
}  // namespace gw
