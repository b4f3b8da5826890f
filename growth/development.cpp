/*
 * Develops zoned land by rolling random draws against demand. DevelopBand sweeps a quarter of the
 * rows, and ApplyCellRule reads a zoned cell's level and state from its tile, then abandons,
 * completes, revives or grows what stands there. These outcomes go through PlaceBuilding, which
 * turns kind and level into a catalogue id. Growth places a construction site first, which a later
 * roll completes.
 */
#include "growth/development.h"

#include "city/grid.h"
#include "city/random.h"

namespace gw {

DemandState Demand = {{1000, 1000, 1000}};

namespace {

// Ids First to First + Count - 1, so {140, 4} means 140..143. Level 1 lies below 140, levels 2 and
// 3 in 140..173 and level 4 from 174; the id limits further down depend on this split.
struct CatalogueRange {
    uint16_t First;
    uint16_t Count;
};

// By kind, then level 1..4.
const CatalogueRange BuildingCatalogue[5][4] = {
    {{112, 12}, {140, 4}, {144, 4}, {174, 4}},
    {{124, 8}, {148, 5}, {153, 5}, {178, 10}},
    {{132, 4}, {158, 4}, {162, 4}, {188, 6}},
    {{136, 2}, {166, 2}, {168, 2}, {194, 2}},
    {{138, 2}, {170, 2}, {172, 2}, {196, 2}},
};

constexpr int FirstBuildingId = 112;
constexpr int LastBuildingId = 197;

struct BuildingInfo {
    uint16_t Level[LastBuildingId - FirstBuildingId + 1];
    uint8_t State[LastBuildingId - FirstBuildingId + 1];
};

BuildingInfo MakeBuildingInfo() {
    BuildingInfo info = {};
    for (int kind = 0; kind < 5; ++kind)
        for (int level = 1; level <= 4; ++level) {
            const CatalogueRange& range = BuildingCatalogue[kind][level - 1];
            for (int id = range.First; id < range.First + range.Count; ++id) {
                info.Level[id - FirstBuildingId] = static_cast<uint16_t>(level);
                info.State[id - FirstBuildingId] = kind < 3 ? BuildingState::Finished
                                                   : kind == Kind::UnderConstruction ? BuildingState::UnderConstruction
                                                                                     : BuildingState::Abandoned;
            }
        }
    return info;
}

const BuildingInfo Buildings = MakeBuildingInfo();

}  // namespace

int BuildingLevel(int id) { return Buildings.Level[id - FirstBuildingId]; }
int BuildingStateOf(int id) { return Buildings.State[id - FirstBuildingId]; }

void ResetDemand() { Demand = {{1000, 1000, 1000}}; }

// Each group moves by up to 99 either way. The clamp keeps d in ApplyCellRule, demand + 2000,
// within 0..4000.
void DriftDemand() {
    for (int group = 0; group < 3; ++group) {
        int m = Draw() % 100;
        if (Draw() & 1) m = -m;
        int value = Demand.ZoneDemand[group] + m;
        if (value > 2000) value = 2000;
        if (value < -2000) value = -2000;
        Demand.ZoneDemand[group] = static_cast<int16_t>(value);
    }
}

void PlaceBuilding(int row, int column, int level, int kind) {
    int id;
    if (kind == Kind::Residential && level == 1) {
        // Only 116..119 are used here, although the catalogue's range for this case is 112..123.
        id = 116 + (Draw() & 3);
    } else {
        const CatalogueRange& range = BuildingCatalogue[kind][level - 1];
        id = range.First + Draw() % range.Count;
    }
    PlaceFootprint(static_cast<uint8_t>(id), FootprintClass(id), row, column);
}

// Visits the n x n footprint in the order the footprint is written; the visitor returns
// false to stop. The result is false when a move up-right leaves the grid or the visitor stops.
template <typename Visit>
static bool WalkFootprint(int row, int column, int n, Visit visit) {
    // The anchor's row has n cells. Each move up-right gives a row one cell shorter, and row + 2 *
    // k is its mirror below: n = 3 visits 3 + 4 + 2 = 9 cells. Only the moves are checked, so
    // visitors test cells against the grid.
    for (int i = 0; i < n; ++i)
        if (!visit(row, column + i)) return false;
    for (int k = 1; k <= n - 1; ++k) {
        if (!MoveToNeighbour(UpRight, row, column)) return false;
        for (int i = 0; i <= n - k - 1; ++i) {
            if (!visit(row, column + i)) return false;
            if (!visit(row + 2 * k, column + i)) return false;
        }
    }
    return true;
}

// Every cell needs exactly this zone and no road. An idLimit of 140 rejects buildings of level 2
// and up, 174 those of level 4.
bool FootprintFits(int row, int column, int zone, int n, int idLimit) {
    return WalkFootprint(row, column, n, [&](int r, int c) {
        if (IsOutsideGrid(r, c)) return false;
        uint8_t tile = TileAt(r, c);
        return (FlagsAt(r, c) & ZoneMask) == zone && tile < idLimit && !IsRoad(tile);
    });
}

// Leaves single abandoned, anchored buildings. A larger building whose anchor is met is broken up
// over its whole footprint, so cells outside the requested area can change too.
void ClearFootprint(int row, int column, int n) {
    WalkFootprint(row, column, n, [](int r, int c) {
        if (IsOutsideGrid(r, c)) return false;
        bool anchored = FlagsAt(r, c) & AnchorFlag;
        uint8_t tile = TileAt(r, c);
        PlaceBuilding(r, c, 1, Kind::Abandoned);
        if (anchored) {
            // Cleared first, so the nested walk, which starts on this very cell, does not descend again.
            FlagsAt(r, c) &= ~AnchorFlag;
            if (tile >= 174)
                ClearFootprint(r, c, 3);
            else if (tile >= 140)
                ClearFootprint(r, c, 2);
        }
        FlagsAt(r, c) |= AnchorFlag;
        return true;
    });
}

void GrowBuilding(int row, int column, int level, int zone) {
    switch (level) {
        case 0:
            PlaceBuilding(row, column, 1, Kind::UnderConstruction);
            break;
        case 1:
            if (FootprintFits(row, column, zone, 2, 140)) PlaceBuilding(row, column, 2, Kind::UnderConstruction);
            break;
        case 2:
            // Levels 2 and 3 cover the same 2 x 2 cells, so no fit test is needed.
            PlaceBuilding(row, column, 3, Kind::UnderConstruction);
            break;
        case 3:
            if (FootprintFits(row, column, zone, 3, 174)) {
                ClearFootprint(row, column, 3);
                PlaceBuilding(row, column, 4, Kind::UnderConstruction);
            }
            break;
        default:
            break;
    }
}

static void PlaceAbandonedPiece(int row, int column) { PlaceBuilding(row, column, 1, Kind::Abandoned); }

// With split 0 the building is abandoned whole. Otherwise level 3 drops to an abandoned level 2,
// level 2 breaks into four single pieces and level 4 into nine.
void AbandonBuilding(int row, int column, int level, int split) {
    if (level == 1 || split == 0) {
        PlaceBuilding(row, column, level, Kind::Abandoned);
        return;
    }
    if (level == 3) {
        PlaceBuilding(row, column, 2, Kind::Abandoned);
        return;
    }
    int r1 = row, c1 = column;
    MoveToNeighbour(UpRight, r1, c1);
    if (level == 2) {
        PlaceAbandonedPiece(row, column);
        PlaceAbandonedPiece(row, column + 1);
        PlaceAbandonedPiece(r1, c1);
        PlaceAbandonedPiece(r1 + 2, c1);
        return;
    }
    int r2 = r1, c2 = c1;
    MoveToNeighbour(UpRight, r2, c2);
    PlaceAbandonedPiece(row, column);
    PlaceAbandonedPiece(row, column + 1);
    PlaceAbandonedPiece(row, column + 2);
    PlaceAbandonedPiece(r1, c1);
    PlaceAbandonedPiece(r1, c1 + 1);
    PlaceAbandonedPiece(r1 + 2, c1);
    PlaceAbandonedPiece(r1 + 2, c1 + 1);
    PlaceAbandonedPiece(r2, c2);
    PlaceAbandonedPiece(r2 + 4, c2);
}

// Level and state of a zoned cell; false when the cell is not developed.
static bool DevelopedState(uint8_t tile, uint8_t flags, int& level, int& state) {
    // Ids below 29 count as level 0 and need no anchor. A building is reported only at its anchor,
    // so its other cells do not roll as well.
    if (tile < 29) {
        level = 0;
        state = BuildingState::Finished;
        return true;
    }
    if (tile >= FirstBuildingId && tile <= LastBuildingId && (flags & AnchorFlag)) {
        level = BuildingLevel(tile);
        state = BuildingStateOf(tile);
        return true;
    }
    return false;
}

static void ApplyCellRule(int row, int column) {
    uint8_t flags = FlagsAt(row, column);
    int zone = flags & ZoneMask;
    if (zone < 1 || zone > 6) return;
    int level, state;
    if (!DevelopedState(TileAt(row, column), flags, level, state)) return;
    // Zones pair up: 1 and 2 give group 0, 3 and 4 give 1, 5 and 6 give 2. The group doubles as
    // the building kind.
    int group = (zone - 1) / 2;
    int d = Demand.ZoneDemand[group] + 2000;

    if (level >= 1 && state == BuildingState::Finished) {
        // With demand 1000, d is 3000 and the limit is 1000 at level 1 but 250 at level 4. Level 0
        // never reaches the divisions by level.
        if (Draw() < (4000 - d) / level) {
            AbandonBuilding(row, column, level, Draw() & 1);
            return;
        }
    } else if (state == BuildingState::UnderConstruction) {
        if (Draw() < 16384 / level) {
            PlaceBuilding(row, column, level, group);
            return;
        }
    } else if (state == BuildingState::Abandoned) {
        if (Draw() < 15 * d / level) PlaceBuilding(row, column, level, group);
        return;
    }
    if (level == 4) return;
    // Reached by level 0, by finished buildings that stay and by sites not completed this time. At
    // d = 3000 the limit falls from 9000 at level 0 to 2250 at level 3.
    if (Draw() < 3 * d / (level + 1)) GrowBuilding(row, column, level, zone);
}

void DevelopBand(int band) {
    int quarter = Grid.Rows / 4;
    int first = band * quarter;
    // The last band also takes the remainder: 42 rows give 0..9, 10..19, 20..29 and 30..41.
    int last = band == 3 ? Grid.Rows - 1 : first + quarter - 1;
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < Grid.Columns; ++column) ApplyCellRule(row, column);
    Changes.GridChanged = true;
    // A band changes cells only through SetTile, which marks the DirtyRect.
    MarkHintComplete();
}

}  // namespace gw
