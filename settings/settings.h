// The six user settings: the stored copy and the copy the running saver uses.
#pragma once
#include <cstdint>

namespace gw {

constexpr int TilesetNameSize = 260;  // 259 characters and the terminating zero

struct DialogSettingsState {
    int32_t Speed;        // 0..3, default 2
    int32_t Zoom;         // 0..2, default 2
    int32_t Disaster;     // non-zero: disasters may happen; default 1
    int32_t HideDesktop;  // non-zero: plain background; default 0
    char TilesetName[TilesetNameSize];
    int32_t PixelSize;    // screen pixels a side for each frame pixel: 1..4, or 0 (default) for the
                          // display's own scale
};

// The largest pixel size a user may choose.
constexpr int LargestPixelSize = 4;

struct ActiveSettingsState {
    int ZoomLevel;
    bool HideDesktop;
    bool Disaster;
    int StepInterval;  // milliseconds: (3 - Speed) * 25
    char TilesetName[TilesetNameSize];
    int PixelSize;  // 1..4, or 0: the display's own scale
};

extern DialogSettingsState DialogSettings;
extern ActiveSettingsState ActiveSettings;

void SetDefaultSettings(DialogSettingsState& settings);
// Fills ActiveSettings from DialogSettings; values outside their ranges count as the defaults.
void ActivateSettings();

}  // namespace gw
