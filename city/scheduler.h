// The step scheduler: phases, budgets and one city step.
#pragma once

namespace gw {

namespace Phase {
enum : int { Start = 0, Roads = 1, Zoning = 2, Landmarks = 3, Development = 4, Fire = 5, Flood = 6 };
}

struct SchedulerState {
    int StepPhase;
    int StepBudget;
    bool FirstRoadPass;
    int DevelopmentBand;
};

extern SchedulerState Scheduler;

// ZoomFactor for the active zoom level: 4, 2, 1 (1 for anything else).
int ZoomFactor();

void ResetGrowth();
// One step; the result is whether the grid changed.
bool CityStep();
int NextPhase(int current);
int PhaseBudget(int phase);
// Widens the DirtyRect horizontally to multiples of 4.
void AlignDirtyRect();

}  // namespace gw
