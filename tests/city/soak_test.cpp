/*
 * Runs whole cities for thousands of steps at several sizes and checks that tiles, flags and
 * demand keep their rules through growth, fire and flood. CheckCityInvariants scans the grid and
 * gives the first broken rule as text, or an empty string when all hold; it has external linkage,
 * unlike the helpers around it. The soak loop takes a step, counts disasters as they begin, steers
 * one in when it is due, and then checks. Steering works by moving the scheduler to the end of
 * Development with a chosen seed, so it must happen between steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "city/grid.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "growth/development.h"
#include "tests/city/city_invariants.h"
#include "tests/city/engine_fixture.h"

namespace gw {

// The tile numbers a cell may hold: the fixed ranges below and the tiles of the landmark
// catalogue. A new tile that the engine writes has to be added here, or the soak run fails on it.
static bool IsWrittenTile(int t) {
    if (t == 0 || (t >= 1 && t <= 4) || (t >= 6 && t <= 12) || t == 29 || t == 30 || (t >= 35 && t <= 43) ||
        (t >= 112 && t <= 197))
        return true;
    for (const LandmarkEntry& e : LandmarkCatalogue)
        if (e.TileId == t) return true;
    return false;
}

// Walks an n-wide diamond from its middle row. After k moves up and right, the row reached and its
// mirror 2 * k rows lower hold n - k cells each, so n = 3 gives 3 + 2 * (2 + 1) = 9 cells. The row
// and column are copies, so the caller's cell is not moved.
static bool FootprintInside(int row, int column, int n) {
    for (int i = 0; i < n; ++i)
        if (IsOutsideGrid(row, column + i)) return false;
    for (int k = 1; k < n; ++k) {
        if (!MoveToNeighbour(UpRight, row, column)) return false;
        for (int i = 0; i < n - k; ++i)
            if (IsOutsideGrid(row, column + i) || IsOutsideGrid(row + 2 * k, column + i)) return false;
    }
    return true;
}

std::string CheckCityInvariants() {
    for (int g = 0; g < 3; ++g)
        if (Demand.ZoneDemand[g] < -2000 || Demand.ZoneDemand[g] > 2000) return "demand out of range";
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column) {
            int t = TileAt(row, column), f = FlagsAt(row, column);
            std::string at = " at " + std::to_string(row) + "," + std::to_string(column);
            if (!IsWrittenTile(t)) return "tile " + std::to_string(t) + at;
            if (f & 0x30) return "flag bits 4..5 set" + at;
            // A mark has to be the entire flag byte, so a burning or flooded cell keeps no other
            // flag, and the two tests below can compare for equality.
            if ((f & BurningMark) && f != BurningMark) return "burning mark not a whole byte" + at;
            if ((f & FloodedMark) && f != FloodedMark) return "flooded mark not a whole byte" + at;
            if (f == BurningMark && (t < 1 || t > 4)) return "burning cell without flames" + at;
            if (f == FloodedMark && t > 1) return "flooded cell holding a tile" + at;
            if ((f & AnchorFlag) && !FootprintInside(row, column, FootprintClass(t)))
                return "footprint leaves the grid" + at;
        }
    return "";
}

namespace {

// Text that is not a number gives 0 from atoll, and then no step is run.
long long SoakSteps() {
    const char* text = std::getenv("GRIDWITCH_SOAK_STEPS");
    return text ? std::atoll(text) : 12000;
}

// Steers the next end of Development into a disaster of the kind asked for.
void ForceDisaster(bool flood) {
    // The first draw must be a multiple of 48 to bring a disaster; the low five bits of the second
    // choose its kind. Draws of 96 and 64 make a flood, 96 and 65 a fire.
    uint32_t seed = FindSeed([&] { return Draw() % 48 == 0 && ((Draw() & 31) == 0) == flood; });
    SeedRandom(seed);
    Scheduler.StepPhase = Phase::Development;
    Scheduler.StepBudget = 0;
}

struct SoakCase {
    int Width, Height, Zoom;
};

class SoakTest : public ::testing::TestWithParam<SoakCase> {
protected:
    void TearDown() override { ReleaseEngine(); }
};

TEST_P(SoakTest, InvariantsHoldThroughGrowthFiresAndFloods) {
    const SoakCase& c = GetParam();
    // The seed is fixed for each zoom, so a failing step number can be reached again with the same
    // step count and size.
    FreshEngine(c.Width, c.Height, c.Zoom, true, 20261218u + c.Zoom);
    long long steps = SoakSteps();
    int fires = 0, floods = 0;
    int pending = 0;  // a disaster to steer into at the next Landmarks phase
    for (long long step = 1; step <= steps; ++step) {
        int before = Scheduler.StepPhase;
        CityStep();
        // Only a change of phase is counted, so a fire that lasts many steps counts once.
        if (Scheduler.StepPhase != before) {
            fires += Scheduler.StepPhase == Phase::Fire;
            floods += Scheduler.StepPhase == Phase::Flood;
        }
        // A flood and a fire at fixed points of every run, besides those the dice bring.
        if (step % 3000 == 1000) pending = Phase::Flood;
        if (step % 3000 == 2000) pending = Phase::Fire;
        // A request waits until a step ends in Landmarks, so it never cuts short another phase or
        // a running disaster. The next CityStep then begins the disaster.
        if (pending && Scheduler.StepPhase == Phase::Landmarks) {
            ForceDisaster(pending == Phase::Flood);
            pending = 0;
        }
        // Scanning the grid costs far more than testing a number, so growth is sampled every 97
        // steps, while phases numbered from Fire upwards are checked after each step.
        if (step % 97 == 0 || Scheduler.StepPhase >= Phase::Fire) {
            std::string broken = CheckCityInvariants();
            ASSERT_EQ(broken, "") << "step " << step;
        }
    }
    RecordProperty("fires", fires);
    RecordProperty("floods", floods);
    // Small grids are exempt: a fire that finds nothing to burn turns into Landmarks within the
    // same step and is never counted.
    if (steps >= 3000 && Grid.CellCount > 100) EXPECT_GT(fires + floods, 0) << "the run met no disaster";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoakTest,
                         ::testing::Values(SoakCase{640, 480, 0}, SoakCase{640, 480, 1}, SoakCase{640, 480, 2},
                                           SoakCase{333, 171, 0}, SoakCase{16, 16, 2}, SoakCase{40, 1000, 1},
                                           SoakCase{1920, 1080, 2}),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so all three values are joined, as in 640x480Zoom0.
                             const SoakCase& c = info.param;
                             return std::to_string(c.Width) + "x" + std::to_string(c.Height) + "Zoom" +
                                    std::to_string(c.Zoom);
                         });

}  // namespace
}  // namespace gw
