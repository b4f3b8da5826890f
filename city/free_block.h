// Random places for blocks of free cells.
#pragma once

namespace gw {

// A cell is free when it holds no tile and no zone.
bool IsFreeCell(int row, int column);
// On success writes the anchor; on failure leaves row and column as they were.
bool FindFreeBlock(int length, int lines, bool slide, int& row, int& column);

}  // namespace gw
