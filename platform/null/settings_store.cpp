/*
 * Keeps the settings in one global that a test can fill or look into, so a read after a successful
 * write gives the written values back.
 */
#include <cstring>

#include "platform/null/null_shell.h"
#include "platform/settings_store.h"

namespace gw {

NullSettingsStore NullSettings = {};

// All zero means that no value is stored, writes are accepted and the count starts again.
void ResetNullSettings() { std::memset(&NullSettings, 0, sizeof NullSettings); }

void PlatformReadSettings(DialogSettingsState& settings) {
    const DialogSettingsState& stored = NullSettings.Values;
    if (NullSettings.Stored[0]) settings.Speed = stored.Speed;
    if (NullSettings.Stored[1]) settings.Zoom = stored.Zoom;
    if (NullSettings.Stored[2]) settings.Disaster = stored.Disaster;
    if (NullSettings.Stored[3]) settings.HideDesktop = stored.HideDesktop;
    if (NullSettings.Stored[4]) std::memcpy(settings.TilesetName, stored.TilesetName, TilesetNameSize);
    if (NullSettings.Stored[5]) settings.PixelSize = stored.PixelSize;
}

bool PlatformWriteSettings(const DialogSettingsState& settings) {
    // Refusing comes before any change, so values, flags and count stay as they were.
    if (NullSettings.RefuseWrites) return false;
    NullSettings.Values = settings;
    for (bool& stored : NullSettings.Stored) stored = true;
    ++NullSettings.Writes;
    return true;
}

}  // namespace gw
