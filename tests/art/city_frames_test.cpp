// Cities grown with the built-in sprites through fires and floods: the frame the steps
// compose bit by bit equals, in the visible area, one composed from scratch over the same
// grid, which holds only when every sprite keeps inside the area marked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/city_step.h"
#include "city/grid.h"
#include "growth/scheduler.h"
#include "render/compose.h"
#include "render/frame_buffers.h"
#include "tools/sim/sim.h"

namespace gw {
namespace {

// Runs three seeded cities step by step and compares two pictures of the same moment: the frame
// buffer as the steps left it, and the same buffer after a full recompose. VisibleFrame copies the
// visible rows out, top row first, and FrameFromScratch calls it after redrawing. Both work on the
// one global frame, so the copies have to be taken in the right order.
std::vector<uint8_t> VisibleFrame() {
    std::vector<uint8_t> out;
    for (int y = FrameOriginY; y < FrameOriginY + Buffers.H; ++y)
        for (int x = FrameOriginX; x < FrameOriginX + Buffers.W; ++x) out.push_back(*BufferPixel(Buffers.Frame, x, y));
    return out;
}

std::vector<uint8_t> FrameFromScratch() {
    // Composing works from the global Changes, so the pending state is put aside and restored;
    // otherwise the check itself would alter what the next step redraws.
    ChangeTracking saved = Changes;
    ClearToBackground({0, 0, 0, 0});
    Changes = {{0, 0, 0, 0}, true, true};
    ComposeCurrentFrame();
    Changes = saved;
    return VisibleFrame();
}

TEST(CityFrames, IncrementalFramesEqualFramesFromScratchThroughFiresAndFloods) {
    struct Run {
        int Zoom, Width, Height;
        uint32_t Seed;
        long Steps;
    } runs[] = {{2, 480, 320, 11, 30000}, {1, 320, 240, 12, 30000}, {0, 200, 160, 13, 30000}};
    for (const Run& run : runs) {
        SimOptions options;
        options.Zoom = run.Zoom;
        options.Width = run.Width;
        options.Height = run.Height;
        options.Seed = run.Seed;
        options.Disasters = 1;
        std::string error;
        ASSERT_TRUE(SetUpSimulation(options, error)) << error;
        int disasterChecks = 0;
        for (long step = 1; step <= run.Steps; ++step) {
            RunCityStep();
            bool disaster = false;
            for (int i = 0; i < Grid.CellCount && !disaster; ++i)
                disaster = Grid.FlagPlane[i] == BurningMark || Grid.FlagPlane[i] == FloodedMark;
            // Quiet steps are compared every 500, burning or flooded ones every 5, where sprites
            // change most.
            if (step % 500 != 0 && !(disaster && step % 5 == 0)) continue;
            // This copy must come first, since FrameFromScratch overwrites the buffer it reads.
            std::vector<uint8_t> incremental = VisibleFrame();
            std::vector<uint8_t> scratch = FrameFromScratch();
            std::size_t at = 0;
            while (at < incremental.size() && incremental[at] == scratch[at]) ++at;
            // The index turns back into a position: at width 480, 1000 is pixel 40,2.
            ASSERT_EQ(at, incremental.size()) << "zoom " << run.Zoom << " step " << step << ": pixel "
                                              << at % Buffers.W << "," << at / Buffers.W << " differs";
            disasterChecks += disaster;
        }
        EXPECT_GT(disasterChecks, 0) << "zoom " << run.Zoom << ": the run should burn or flood";
        TearDownSimulation();
    }
}

}  // namespace
}  // namespace gw
