#include "settings/settings.h"

#include <cstring>

namespace gw {

DialogSettingsState DialogSettings = {2, 2, 1, 0, {}, 0};
ActiveSettingsState ActiveSettings = {2, false, true, 25, {}, 0};

void SetDefaultSettings(DialogSettingsState& settings) {
    settings.Speed = 2;
    settings.Zoom = 2;
    settings.Disaster = 1;
    settings.HideDesktop = 0;
    std::memset(settings.TilesetName, 0, sizeof settings.TilesetName);
    settings.PixelSize = 0;
}

void ActivateSettings() {
    // A stored value out of range (a hand-edited store, or a list saved without a selection)
    // must not give a negative interval or a tile size that does not exist.
    int speed = (DialogSettings.Speed >= 0 && DialogSettings.Speed <= 3) ? DialogSettings.Speed : 2;
    int zoom = (DialogSettings.Zoom >= 0 && DialogSettings.Zoom <= 2) ? DialogSettings.Zoom : 2;
    ActiveSettings.ZoomLevel = zoom;
    ActiveSettings.HideDesktop = DialogSettings.HideDesktop != 0;
    ActiveSettings.Disaster = DialogSettings.Disaster != 0;
    ActiveSettings.StepInterval = (3 - speed) * 25;
    ActiveSettings.PixelSize =
        DialogSettings.PixelSize >= 0 && DialogSettings.PixelSize <= LargestPixelSize ? DialogSettings.PixelSize : 0;
    DialogSettings.TilesetName[TilesetNameSize - 1] = 0;
    std::memcpy(ActiveSettings.TilesetName, DialogSettings.TilesetName, TilesetNameSize);
}

}  // namespace gw
