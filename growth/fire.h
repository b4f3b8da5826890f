// Fire: starts near a corner, spreads from building to building, burns out to bare ground.
#pragma once
#include <cstdint>

namespace gw {

bool StartFire();
int FireStep();
void Ignite(int row, int column);
void EndFire();

}  // namespace gw

namespace gw {

// Writes a whole-byte mark over the n x n footprint anchored at (row, column), cells outside
// the grid skipped; a failed move up-right ends it. Shared by fire and flood.
void MarkFootprint(int row, int column, int n, uint8_t mark);

}  // namespace gw
