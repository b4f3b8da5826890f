/*
 * Builds and frees the bare engine that the tests run on, and offers helpers to fill and inspect
 * its grid. FreshEngine frees the old grid before starting a new city, so a test may call it
 * repeatedly.
 */
#include "tests/city/engine_fixture.h"

#include "city/crawler.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "growth/development.h"
#include "settings/settings.h"
#include "shell/startup.h"

namespace gw {

void FreshEngine(int width, int height, int zoom, bool disasters, uint32_t seed) {
    ReleaseEngine();
    DialogSettingsState settings;
    SetDefaultSettings(settings);
    settings.Zoom = zoom;
    settings.Disaster = disasters ? 1 : 0;
    settings.HideDesktop = 1;
    // The engine alone: no palettes, buffers or sprites.
    StartUp({.Seed = seed, .NewCity = true, .Settings = &settings, .Width = width, .Height = height});
}

void ReleaseEngine() { FreeGrid(); }

std::vector<Cell> NonBlankCells() {
    std::vector<Cell> cells;
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column)
            if (TileAt(row, column) || FlagsAt(row, column)) cells.push_back({row, column});
    return cells;
}

// Writes the planes directly, so no redraw is recorded and pieces do not join neighbouring roads.
// A road that meets the grid edge ends there, shorter than asked.
void LayRoad(int row, int column, int direction, int length, uint8_t piece) {
    for (int i = 0; i < length; ++i) {
        Grid.TilePlane[CellIndex(row, column)] = piece;
        FlagsAt(row, column) = AnchorFlag;
        if (i + 1 < length && !MoveToNeighbour(direction, row, column)) return;
    }
}

}  // namespace gw
