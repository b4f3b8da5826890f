// Flood: a straight front sweeps from a corner across the grid in one to four waves.
#pragma once

namespace gw {

struct FloodState {
    int Corner;
    int Waves;
    int Wave;
    int Direction;
    int LineRow;
    int LineColumn;
};

extern FloodState Flooding;

void StartFlood();
void SetFloodFront(int corner);
int FloodStep();
void FloodCell(int row, int column);
void EndFlood();

}  // namespace gw
