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

// Reads the file whole: Missing only when it does not exist; Failed, with the reason, when it
// exists but cannot be read or is not a regular file (a FIFO is never waited on).
enum class SettingsRead { Missing, Read, Failed };
SettingsRead ReadSettingsFile(const std::string& path, std::string& text, std::string& error);
// Why the settings file was last not read (empty when it was read or is missing) or not written.
extern std::string SettingsFileProblem;

// Writes text to path through a temporary file beside it and a rename, so that a reader sees the
// old file or the new one, never a part; the folders on the way are made. false (and path
// untouched) on any failure, with the reason in error.
bool ReplaceFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace gw
