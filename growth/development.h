// Zoned land that develops into buildings by drifting demand.
#pragma once
#include <cstdint>

namespace gw {

// BuildingKind: the three zone groups, then building sites and abandoned buildings.
namespace Kind {
enum : int { Residential = 0, Commercial = 1, Industrial = 2, UnderConstruction = 3, Abandoned = 4 };
}
namespace BuildingState {
enum : int { Finished = 0, UnderConstruction = 1, Abandoned = 2 };
}

struct DemandState {
    int16_t ZoneDemand[3];
};

extern DemandState Demand;

// Puts the demand back to its program-start values.
void ResetDemand();
void DriftDemand();
void DevelopBand(int band);
void PlaceBuilding(int row, int column, int level, int kind);
void GrowBuilding(int row, int column, int level, int zone);
void AbandonBuilding(int row, int column, int level, int split);
void ClearFootprint(int row, int column, int size);
bool FootprintFits(int row, int column, int zone, int size, int idLimit);

// Level 1..4 and state of a catalogue id 112..197.
int BuildingLevel(int id);
int BuildingStateOf(int id);

}  // namespace gw
