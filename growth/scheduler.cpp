/*
 * Runs the city as a cycle of phases, each with a budget of steps. CityStep clears the recorded
 * changes, picks the next phase when the budget is 0, runs one slice of work and spends one unit.
 * Roads, Zoning and Development lead to Landmarks or sometimes a disaster, then back to Roads.
 */
#include "growth/scheduler.h"

#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "city/zoning.h"
#include "growth/development.h"
#include "growth/fire.h"
#include "growth/flood.h"
#include "settings/settings.h"

namespace gw {

SchedulerState Scheduler = {Phase::Start, 0, true, 0};

void ResetGrowth() {
    Scheduler.FirstRoadPass = true;
    Scheduler.StepPhase = Phase::Start;
    Zoning.ZoneBlockCount = 0;
    SetCrawler(-1, -1, -1);
    Scheduler.StepBudget = 0;
    Scheduler.DevelopmentBand = 0;
    ClearChanges();
}

void StartNewCity(uint32_t seed) {
    SeedRandom(seed);
    ResetCrawler();
    ResetDemand();
    ResetGrowth();
}

// About one visit in 48 brings a disaster, and about one in 32 of those is a flood. With disasters
// off, no draw is used.
static int PhaseAfterDevelopment() {
    if (!ActiveSettings.Disaster) return Phase::Landmarks;
    if (Draw() % 48 != 0) return Phase::Landmarks;
    return (Draw() & 31) == 0 ? Phase::Flood : Phase::Fire;
}

int NextPhase(int current) {
    int next;
    switch (current) {
        case Phase::Start: next = Phase::Roads; break;
        case Phase::Roads: next = Phase::Zoning; break;
        case Phase::Zoning: next = Phase::Development; break;
        case Phase::Development: next = PhaseAfterDevelopment(); break;
        case Phase::Fire: EndFire(); next = Phase::Roads; break;
        case Phase::Flood: EndFlood(); next = Phase::Roads; break;
        default: next = Phase::Roads; break;  // Landmarks and anything unknown
    }
    switch (next) {
        case Phase::Roads:
            CrawlerStart();
            break;
        case Phase::Fire:
            // Must precede StartFire, which places the crawler that this reset removes. The Start
            // phase it sets is replaced by CityStep with the value returned here.
            ResetGrowth();
            if (!StartFire()) next = Phase::Landmarks;
            break;
        case Phase::Flood:
            ResetGrowth();
            StartFlood();
            break;
        default:
            break;
    }
    return next;
}

static int RoadsBudget() {
    int z = ZoomFactor();
    int n = Grid.Columns * Grid.Rows;
    int r = Grid.Rows;
    int budget;
    if (Scheduler.FirstRoadPass) {
        // With z = 1 and 80 columns by 60 rows, the first pass gets (600 + 60) / 4 = 165 steps;
        // later passes get 15 to 33.
        budget = (64 * z > n) ? n / 8 + 1 : (n / (8 * z) + r) / 4;
        Scheduler.FirstRoadPass = false;
    } else if (n < 64 * z) {
        budget = n / 16 + 1;
    } else {
        budget = (r + Draw() % (n / (64 * z))) / 4;
    }
    return budget < 8 ? 8 : budget;
}

int PhaseBudget(int phase) {
    int z = ZoomFactor();
    switch (phase) {
        case Phase::Roads: return RoadsBudget();
        case Phase::Zoning: return 4 * z;
        case Phase::Landmarks: return z;
        case Phase::Development: return z;
        default: return 1000;  // Fire, Flood and anything unknown
    }
}

static void RunPhaseStep() {
    switch (Scheduler.StepPhase) {
        case Phase::Roads:
            CrawlStep();
            // A second crawl costs a second unit. The test for more than 1 keeps CityStep's
            // decrement from passing below 0, which its comparison with 0 would miss.
            if (Grid.ZoomLevel == 0 && Scheduler.StepBudget > 1) {
                CrawlStep();
                --Scheduler.StepBudget;
            }
            break;
        case Phase::Zoning: ZoneBlock(); break;
        case Phase::Landmarks: PlaceLandmark(); break;
        case Phase::Development:
            if ((Draw() & 7) == 0) DriftDemand();
            DevelopBand(Scheduler.DevelopmentBand);
            Scheduler.DevelopmentBand = (Scheduler.DevelopmentBand + 1) % 4;
            break;
        // The result replaces the budget: 1000 keeps the phase going, while 1 becomes 0 after this
        // step, so the next one ends the fire.
        case Phase::Fire: Scheduler.StepBudget = FireStep(); break;
        case Phase::Flood: Scheduler.StepBudget = FloodStep(); break;
        default: break;
    }
}

void AlignDirtyRect() {
    Rect& r = Changes.DirtyRect;
    // Rounds outwards: left 5 becomes 4 and right 9 becomes 12.
    r.left &= ~3;
    r.right = (r.right + 3) & ~3;
}

bool CityStep() {
    ClearChanges();
    if (Scheduler.StepBudget == 0) {
        Scheduler.StepPhase = NextPhase(Scheduler.StepPhase);
        Scheduler.StepBudget = PhaseBudget(Scheduler.StepPhase);
    }
    RunPhaseStep();
    AlignDirtyRect();
    --Scheduler.StepBudget;
    return Changes.GridChanged;
}

}  // namespace gw
