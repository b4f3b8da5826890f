// The six settings as a text file under $XDG_CONFIG_HOME/gridwitch/, one "name=value" line each,
// and the command-line values that override what the file holds.
#pragma once
#include <string>

#include "settings/settings.h"

namespace gw {

// Values given on the command line: each applies over the file at every start-up.
struct SettingsOverridesState {
    bool Given[6];  // Speed, Zoom, Disaster, Hide Desktop, Tileset Name, Pixel Size
    DialogSettingsState Values;
};
extern SettingsOverridesState SettingsOverrides;
void ClearSettingsOverrides();

// $XDG_CONFIG_HOME/gridwitch/settings, or ~/.config/gridwitch/settings; empty when neither
// variable gives an absolute folder.
std::string SettingsFilePath();

// Reads the lines it knows into settings; a line whose value does not read as its type leaves
// that field as it is. Unknown lines are ignored.
void ParseSettingsText(const std::string& text, DialogSettingsState& settings);
std::string FormatSettingsText(const DialogSettingsState& settings);

// Writes text to path through a temporary file beside it and a rename, so that a reader sees the
// old file or the new one, never a part. false (and path untouched) on any failure.
bool ReplaceFileAtomically(const std::string& path, const std::string& text);

}  // namespace gw
