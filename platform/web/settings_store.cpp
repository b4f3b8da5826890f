#include <cstring>

#include "platform/settings_store.h"
#include "platform/web/web_screen.h"

namespace gw {

// The page reads localStorage and the address, and hands the result in before each start.
void PlatformReadSettings(DialogSettingsState& settings) {
    settings = WebScreen.Stored;
    settings.TilesetName[TilesetNameSize - 1] = 0;
}

bool PlatformWriteSettings(const DialogSettingsState& settings) {
    WebScreen.Stored = settings;
    return true;
}

}  // namespace gw
