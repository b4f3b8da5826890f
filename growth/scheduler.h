// The step scheduler: phases, budgets and one city step.
#pragma once
#include <cstdint>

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

void ResetGrowth();
// The growth state of a program that has just started: the generator seeded, no crawler, the
// demand at its first values, then ResetGrowth. The grid is not touched.
void StartNewCity(uint32_t seed);
// One step of the city; the result is whether the grid changed. What the step changed on
// screen is left in Changes for the composition that follows it (StepNeedsComposition).
bool CityStep();
int NextPhase(int current);
int PhaseBudget(int phase);
// Widens the DirtyRect horizontally to multiples of 4.
void AlignDirtyRect();

}  // namespace gw
