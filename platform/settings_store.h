// Where the five settings are kept between runs (the registry on Windows, a text file elsewhere).
#pragma once

#include "settings/settings.h"

namespace gw {

// Reads every stored value into settings by its value name; a value that is missing or cannot
// be read leaves that field as it is, so the caller fills in the defaults first.
void PlatformReadSettings(DialogSettingsState& settings);
// Stores all five values, Speed, Zoom, Disaster, Hide Desktop, Tileset Name, in that order;
// false when nothing could be written (the stored values are then as they were).
bool PlatformWriteSettings(const DialogSettingsState& settings);

}  // namespace gw
