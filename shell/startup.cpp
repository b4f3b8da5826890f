/*
 * Builds the state a city runs on in one pass. Settings come before everything that reads
 * ActiveSettings: the choice of a background buffer, the tile-set file and the zoom. No step's
 * result is checked here, so only an exception cuts the sequence short.
 */
#include "shell/startup.h"

#include "assets/palette.h"
#include "assets/sprite_table.h"
#include "assets/tileset_file.h"
#include "city/grid.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "render/frame_buffers.h"
#include "shell/locks.h"
#include "shell/saver_settings.h"

namespace gw {

namespace {

void TakeSettings(const DialogSettingsState* settings) {
    if (!settings) {
        LoadSettings(false);
        return;
    }
    DialogSettings = *settings;
    ActivateSettings();
}

void LoadSprites(const SpriteContainerSet* containers) {
    InitSpriteTable();
    for (int set = 0; set < 3; ++set) {
        if (containers) LoadSpriteContainer(containers->Bytes[set], containers->Sizes[set]);
        else LoadSpriteSet(set);
    }
    // Comes after the three sets, once the table is filled; an empty name skips it.
    if (ActiveSettings.TilesetName[0] != 0) LoadTileSetFile(ActiveSettings.TilesetName);
}

}  // namespace

void StartUp(const StartUpPlan& plan) {
    if (plan.NewCity) {
        StartNewCity(plan.Seed);
    } else {
        SeedRandom(plan.Seed);
        ResetGrowth();
    }
    TakeSettings(plan.Settings);
    if (plan.Palettes) SetUpPalettes();
    int width = plan.Width, height = plan.Height;
    if (plan.FrameBuffers) {
        FrameLockHolder hold;
        CreateFrameBuffers(plan.Width, plan.Height, !ActiveSettings.HideDesktop);
        // Read back so that the grid matches the buffers; without buffers the plan's own size is
        // used.
        width = Buffers.W;
        height = Buffers.H;
    }
    if (plan.Sprites) LoadSprites(plan.Containers);
    SizeGrid(ActiveSettings.ZoomLevel, width, height);
}

}  // namespace gw
