// The city grid: tile and flag planes over staggered isometric rows, the geometry of
// neighbours and footprints, and the change tracking of one city step.
#pragma once
#include <cstdint>

#include "frame/rect.h"

namespace gw {

enum Direction : int { UpLeft = 0, UpRight = 1, DownRight = 2, DownLeft = 3 };

constexpr uint8_t ZoneMask = 0x07;
constexpr uint8_t AnchorFlag = 0x08;
constexpr uint8_t FloodedMark = 0x40;
constexpr uint8_t BurningMark = 0x80;

struct CityGrid {
    int ZoomLevel;       // as sized: 0, 1 or 2
    int TileWidth;       // 8, 16, 32
    int TileHeight;      // 4, 8, 16
    int SpriteIdOffset;  // 0, 500, 1000
    int FootprintDrop[5];  // by footprint class; entry 0 is the drop for class 0 (always 0)
    int Columns;
    int Rows;
    int CellCount;
    int ScreenWidth;   // W and H of the screen the grid was sized for
    int ScreenHeight;
    uint8_t* TilePlane;  // nullptr while absent
    uint8_t* FlagPlane;
};

// Step-wide change tracking.
struct ChangeTracking {
    Rect DirtyRect;
    bool GridChanged;
    bool RestoreBackground;
    // Where a step that leaves the DirtyRect empty changed the picture (zoning marks lots but
    // names no dirty area); empty: anywhere, unless HintComplete. Only composition and
    // presentation read these two.
    Rect ComposeHint;
    // The ComposeHint holds every change the DirtyRect does not: a development band that changed
    // no cell shows nothing new although it reports the grid changed.
    bool HintComplete;
};

extern CityGrid Grid;
extern ChangeTracking Changes;

struct LandmarkEntry {
    uint8_t TileId;
    uint8_t FootprintClass;
};
constexpr int LandmarkCount = 41;
extern const LandmarkEntry LandmarkCatalogue[LandmarkCount];

// Sizes the grid for the screen of width x height pixels; a zoom outside 0..2 counts as 2.
void SizeGrid(int zoomLevel, int screenWidth, int screenHeight);
void FreeGrid();

inline int CellIndex(int row, int column) { return row * Grid.Columns + column; }
inline uint8_t TileAt(int row, int column) { return Grid.TilePlane[CellIndex(row, column)]; }
inline uint8_t& FlagsAt(int row, int column) { return Grid.FlagPlane[CellIndex(row, column)]; }

void SetTile(uint8_t tileId, int row, int column);
void ClearTile(int row, int column);
void MarkTileChanged(int row, int column, int tileId);
void PlaceFootprint(uint8_t tileId, int n, int row, int column);

inline bool IsOutsideGrid(int row, int column) {
    return row < 0 || row >= Grid.Rows || column < 0 || column >= Grid.Columns;
}
// Moves (row, column) one cell in the direction when the target lies inside the grid.
bool MoveToNeighbour(int direction, int& row, int& column);
void TileToScreen(int row, int column, int& x, int& y);
int FootprintClass(int id);
inline bool IsRoad(int id) { return id >= 29 && id <= 43; }

// ZoomFactor for the sized zoom level: 4, 2, 1 (1 for anything else).
int ZoomFactor();

// Whether the step that left these changes changed nothing that can be seen.
inline bool StepShowsNothingNew(const ChangeTracking& changes) {
    return IsRectEmpty(changes.DirtyRect) && changes.HintComplete && IsRectEmpty(changes.ComposeHint);
}

// Whether the frame must be composed after the step that left these changes. Redrawing what did
// not change would leave the same pixels, so a step that shows nothing new is passed over.
inline bool StepNeedsComposition(const ChangeTracking& changes) {
    return (changes.GridChanged || !IsRectEmpty(changes.DirtyRect)) && !StepShowsNothingNew(changes);
}

// The area that composition must redraw after the step that left these changes: the DirtyRect,
// else the ComposeHint; empty: the whole frame.
inline Rect ComposeArea(const ChangeTracking& changes) {
    return IsRectEmpty(changes.DirtyRect) ? changes.ComposeHint : changes.DirtyRect;
}

// Grows the ComposeHint by the zone marking that (row, column) shows now; the DirtyRect stays.
void HintZoneMarked(int row, int column);
// Says that every change of this step not in the DirtyRect is in the ComposeHint.
inline void MarkHintComplete() { Changes.HintComplete = true; }

// Empties the DirtyRect and the ComposeHint and lowers both step flags.
void ClearChanges();
// Makes the whole frame buffer dirty, for the end of a disaster.
void MarkWholeFrame();

}  // namespace gw
