// A long run of the city with fires and floods: the frame that the steps compose bit by bit
// must equal, in the visible area, one composed from scratch over the same grid.
#include <gtest/gtest.h>

#include "shell/city_step.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "draw_fixture.h"
#include "render/compose.h"
#include "test_art.h"

namespace gw {
namespace {

using test::FrameCopy;

class ComposeSoak : public test::DrawFixture {
protected:
    // The grid is this class's own to free; the base class then releases the buffers and sprites.
    void TearDown() override {
        FreeGrid();
        DrawFixture::TearDown();
    }
};

// Leaves out the margins around the visible area, where the two ways of composing may differ. On a
// mismatch, where receives the first differing pixel in buffer coordinates; otherwise it keeps its
// old value.
bool VisibleAreasEqual(FrameCopy& a, FrameCopy& b, std::string& where) {
    for (int y = FrameOriginY; y < FrameOriginY + Buffers.H; ++y)
        for (int x = FrameOriginX; x < FrameOriginX + Buffers.W; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                where = std::to_string(x) + "," + std::to_string(y);
                return false;
            }
    return true;
}

TEST_F(ComposeSoak, IncrementalFrameEqualsFrameFromScratchThroughDisasters) {
    struct Run {
        int Zoom, Width, Height;
        uint32_t Seed;
        long Steps;
    } runs[] = {{2, 320, 200, 3, 40000}, {1, 240, 160, 5, 40000}, {0, 160, 120, 7, 40000}};
    for (const Run& run : runs) {
        SetDefaultSettings(DialogSettings);
        DialogSettings.Zoom = run.Zoom;
        DialogSettings.Disaster = 1;
        DialogSettings.HideDesktop = 1;
        ActivateSettings();
        SeedRandom(run.Seed);
        ResetGrowth();
        FreeFrameBuffers();
        // Must follow ActivateSettings, since it reads the active settings and not the dialog's.
        ASSERT_TRUE(CreateFrameBuffers(run.Width, run.Height, !ActiveSettings.HideDesktop));
        test::LoadTestArt();
        SizeGrid(run.Zoom, run.Width, run.Height);
        ClearToBackground({0, 0, 0, 0});
        int fires = 0, floods = 0, checks = 0;
        for (long step = 1; step <= run.Steps; ++step) {
            RunCityStep();
            bool burning = false, flooded = false;
            // Looking through all cells at every step would be slow, so fires and floods are
            // sampled each 50 steps.
            if (step % 50 == 0) {
                for (int i = 0; i < Grid.CellCount; ++i) {
                    burning = burning || Grid.FlagPlane[i] == BurningMark;
                    flooded = flooded || Grid.FlagPlane[i] == FloodedMark;
                }
                fires += burning;
                floods += flooded;
            }
            // Compares every 250 steps, and also whenever a sample finds a fire or flood. The
            // regular checks alone make 40000 / 250 = 160, above the 100 asked for below.
            if (step % 250 != 0 && !(burning || flooded)) continue;
            FrameCopy incremental = test::CopyFrame();
            // The composition from scratch needs its own Changes. The saved ones are put back so
            // that the next step goes on as if no check had been made.
            ChangeTracking saved = Changes;
            ClearToBackground({0, 0, 0, 0});
            // The all-zero rectangle asks for the whole area, with the grid taken as changed and
            // the background restored.
            Changes = {{0, 0, 0, 0}, true, true};
            ComposeCurrentFrame();
            Changes = saved;
            FrameCopy scratch = test::CopyFrame();
            std::string where;
            ASSERT_TRUE(VisibleAreasEqual(incremental, scratch, where))
                << "zoom " << run.Zoom << " step " << step << " at " << where;
            ++checks;
        }
        EXPECT_GT(fires, 0) << "zoom " << run.Zoom << ": the run must see a fire";
        EXPECT_GT(floods, 0) << "zoom " << run.Zoom << ": the run must see a flood";
        EXPECT_GT(checks, 100);
        FreeGrid();
    }
}

}  // namespace
}  // namespace gw
