/*
 * Drives the phase scheduler through CityStep and PhaseBudget and checks how long each phase lasts
 * and which one follows it. Tests that need a city build it with FreshEngine, and the fixture
 * releases it afterwards. Scheduler, Grid, Zoning, Crawler and Changes are globals shared with the
 * engine, so a test can write StepPhase and StepBudget to stand at the end of a phase and then
 * take a single step. Where chance decides what follows, the generator is seeded before that step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "city/zoning.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseEngine(); }
};

TEST_F(SchedulerTest, FirstRoadsBudgetFollowsTheFirstPassRule) {
    struct Case { int zoom, budget, steps, laterLow, laterHigh; } cases[] = {
        {0, 215, 108, 60, 79}, {1, 110, 110, 30, 40}, {2, 58, 58, 15, 20}};
    for (const Case& c : cases) {
        FreshEngine(640, 480, c.zoom);
        CityStep();
        EXPECT_EQ(Scheduler.StepPhase, Phase::Roads);
        // The step that enters Roads also spends part of its budget, so the full budget is what is
        // left plus one step's cost: 213 + 2 = 215 at zoom 0, 109 + 1 = 110 at zoom 1.
        EXPECT_EQ(Scheduler.StepBudget + (c.zoom == 0 ? 2 : 1), c.budget) << c.zoom;
        int steps = 1;
        // At zoom 0 the odd budget must stop at 0 and not pass it: 213 falls by 2 to 1 in 106
        // steps, one more brings 0, and with the entering step that makes 108.
        while (Scheduler.StepBudget != 0) {
            CityStep();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.zoom;
        for (int i = 0; i < 200; ++i) {
            // The first pass was used up by the steps above, so these calls give the shorter
            // budget of later passes, which varies within the range.
            int b = PhaseBudget(Phase::Roads);
            EXPECT_GE(b, c.laterLow);
            EXPECT_LE(b, c.laterHigh);
        }
    }
}

TEST_F(SchedulerTest, BudgetsScaleWithTheZoomFactor) {
    struct Case { int zoom, zoning, landmarks, development; } cases[] = {{0, 16, 4, 4}, {1, 8, 2, 2}, {2, 4, 1, 1}};
    for (const Case& c : cases) {
        FreshEngine(640, 480, c.zoom);
        EXPECT_EQ(PhaseBudget(Phase::Zoning), c.zoning);
        EXPECT_EQ(PhaseBudget(Phase::Landmarks), c.landmarks);
        EXPECT_EQ(PhaseBudget(Phase::Development), c.development);
        // Fire's 1000 does not scale with the zoom, and the plain number 9 gets the same value.
        EXPECT_EQ(PhaseBudget(Phase::Fire), 1000);
        EXPECT_EQ(PhaseBudget(9), 1000);
    }
}

TEST_F(SchedulerTest, TinyGridGetsTheMinimumRoadsBudget) {
    FreshEngine(24, 32, 0);
    ASSERT_EQ(Grid.Columns, 5);
    ASSERT_EQ(Grid.Rows, 18);
    // Asking for the Roads budget uses up the first pass, so the same call gives 12 and then 8;
    // the order of these two lines matters.
    EXPECT_EQ(PhaseBudget(Phase::Roads), 12);
    EXPECT_EQ(PhaseBudget(Phase::Roads), 8);
}

TEST_F(SchedulerTest, CyclesWithoutDisastersLastTheirBudgets) {
    FreshEngine(640, 480, 1);
    std::vector<int> phases;
    int steps = 0, cycleStart = 0;
    std::vector<int> cycleLengths;
    for (; steps < 5000; ++steps) {
        int before = Scheduler.StepPhase;
        CityStep();
        if (Scheduler.StepPhase != before) {
            // The step at index 0 enters Roads from the starting state and completes no cycle, so
            // it is left out.
            if (Scheduler.StepPhase == Phase::Roads && steps > 0) {
                cycleLengths.push_back(steps - cycleStart);
                cycleStart = steps;
            }
            phases.push_back(Scheduler.StepPhase);
        }
    }
    ASSERT_GE(cycleLengths.size(), 10u);
    // 110 Roads steps, 8 Zoning, 2 Development and 2 Landmarks make 122.
    EXPECT_EQ(cycleLengths[0], 122);
    for (size_t i = 1; i < cycleLengths.size(); ++i) {
        // Later Roads passes take 30 to 40 steps, and the other three phases add their fixed 12.
        EXPECT_GE(cycleLengths[i], 42);
        EXPECT_LE(cycleLengths[i], 52);
    }
    static const int order[4] = {Phase::Roads, Phase::Zoning, Phase::Development, Phase::Landmarks};
    for (size_t i = 0; i < phases.size(); ++i) EXPECT_EQ(phases[i], order[i % 4]) << i;
}

// Only left and right move, outwards to a multiple of 4: 5..13 becomes 4..16. Below zero the left
// edge still goes down, so -3 becomes -4 and not 0.
TEST_F(SchedulerTest, DirtyRectIsAlignedToFourPixels) {
    struct Case { Rect in, out; } cases[] = {
        {{5, 10, 13, 20}, {4, 10, 16, 20}}, {{-3, 1, 2, 2}, {-4, 1, 4, 2}}, {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{8, 0, 12, 1}, {8, 0, 12, 1}}};
    for (const Case& c : cases) {
        Changes.DirtyRect = c.in;
        AlignDirtyRect();
        EXPECT_EQ(Changes.DirtyRect.left, c.out.left);
        EXPECT_EQ(Changes.DirtyRect.top, c.out.top);
        EXPECT_EQ(Changes.DirtyRect.right, c.out.right);
        EXPECT_EQ(Changes.DirtyRect.bottom, c.out.bottom);
    }
}

TEST_F(SchedulerTest, AZoningStepChangesTheGridWithAnEmptyDirtyRect) {
    FreshEngine(640, 480, 2);
    Scheduler.StepPhase = Phase::Zoning;
    Scheduler.StepBudget = 4;
    bool changed = CityStep();
    ASSERT_EQ(Zoning.ZoneBlockCount, 1);
    // Zoning writes flags and leaves the tile at 0, so nothing needs redrawing. A caller must go
    // by the returned value, since an empty rectangle does not mean an unchanged grid.
    EXPECT_TRUE(changed);
    EXPECT_TRUE(IsRectEmpty(Changes.DirtyRect));
}

TEST_F(SchedulerTest, AFireWithNothingToBurnBecomesLandmarks) {
    FreshEngine(640, 480, 2, true);
    // The end of Development draws a disaster (a multiple of 48), then a fire (low bits not all 0).
    uint32_t seed = FindSeed([] { return Draw() % 48 == 0 && (Draw() & 31) != 0; });
    // The search condition takes draws of its own, so the generator is seeded again to give
    // CityStep the same two draws from the start.
    SeedRandom(seed);
    Scheduler.StepPhase = Phase::Development;
    Scheduler.StepBudget = 0;
    Zoning.ZoneBlockCount = 7;
    // A position on the grid makes the reset to row -1 visible below.
    SetCrawler(3, 3, 1);
    CityStep();
    EXPECT_EQ(Scheduler.StepPhase, Phase::Landmarks);
    // The Landmarks budget at zoom 2 is 1, and the step that switched phase has already spent it.
    EXPECT_EQ(Scheduler.StepBudget, 1 - 1);
    EXPECT_EQ(Crawler.Row, -1) << "the growth state was reset";
    EXPECT_TRUE(Scheduler.FirstRoadPass);
}

TEST_F(SchedulerTest, WithoutDisastersDevelopmentIsFollowedByLandmarks) {
    FreshEngine(320, 240, 2, false);
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SeedRandom(seed);
        Scheduler.StepPhase = Phase::Development;
        Scheduler.StepBudget = 0;
        CityStep();
        ASSERT_EQ(Scheduler.StepPhase, Phase::Landmarks);
    }
}

TEST_F(SchedulerTest, AFireLastsWhileAnythingBurnsThenRoadsResume) {
    FreshEngine(640, 480, 2, true);
    PlaceFootprint(150, 2, 30, 10);
    // An anchor in the very last cell: every scan from a corner finds something to burn.
    SetTile(30, Grid.Rows - 1, Grid.Columns - 1);
    FlagsAt(Grid.Rows - 1, Grid.Columns - 1) = AnchorFlag;
    uint32_t seed = FindSeed([] { return Draw() % 48 == 0 && (Draw() & 31) != 0; });
    SeedRandom(seed);
    Scheduler.StepPhase = Phase::Development;
    Scheduler.StepBudget = 0;
    CityStep();
    ASSERT_EQ(Scheduler.StepPhase, Phase::Fire);
    int steps = 1;
    while (Scheduler.StepPhase == Phase::Fire) {
        bool anyBurning = false;
        // Sampled before the step, because the budget left afterwards depends on what was burning
        // when the step began.
        for (int i = 0; i < Grid.CellCount; ++i) anyBurning |= Grid.FlagPlane[i] == BurningMark;
        int budgetBefore = Scheduler.StepBudget;
        CityStep();
        if (Scheduler.StepPhase == Phase::Fire) {
            // A step that finds fire sets the budget back to 1000 and spends 1; one that finds
            // none sets it to 0, and the next step moves on to Roads.
            EXPECT_EQ(Scheduler.StepBudget, anyBurning ? 999 : 0);
        } else {
            EXPECT_EQ(budgetBefore, 0) << "the fire ends on the step after the one that found nothing";
            EXPECT_EQ(Scheduler.StepPhase, Phase::Roads);
            EXPECT_TRUE(Changes.RestoreBackground);
        }
        ASSERT_LT(++steps, 5000);
    }
}

}  // namespace
}  // namespace gw
