/*
 * Moves settings between the platform's store and DialogSettings, the copy that both directions
 * share.
 */
#include "shell/saver_settings.h"

#include "platform/settings_store.h"
#include "settings/settings.h"

namespace gw {

int LoadSettings(bool dialog) {
    SetDefaultSettings(DialogSettings);
    PlatformReadSettings(DialogSettings);
    // Ends the name before ActivateSettings runs, whatever the read left there.
    DialogSettings.TilesetName[TilesetNameSize - 1] = 0;
    if (!dialog) ActivateSettings();
    return 1;
}

bool StoreSettings() { return PlatformWriteSettings(DialogSettings); }

}  // namespace gw
