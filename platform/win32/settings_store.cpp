// The six settings in the registry: HKEY_CURRENT_USER\Software\Corvane\The Gridwitch.
#include <windows.h>

#include <cstring>

#include "platform/settings_store.h"

namespace gw {

namespace {

constexpr char SettingsKeyParent[] = "Software\\Corvane\\";
constexpr char SettingsKeyName[] = "The Gridwitch";

// The joined name takes 17 + 13 characters and a zero, 31 of the 64 bytes. The copies are
// unchecked, so longer constants need a larger buffer here and in both callers.
void BuildSubkeyName(char (&name)[64]) {
    std::strcpy(name, SettingsKeyParent);
    std::strcat(name, SettingsKeyName);
}

// The field is assigned only when the query succeeds, so a missing value leaves the caller's
// setting as it was.
void ReadDword(HKEY key, const char* valueName, int32_t& field) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS)
        field = static_cast<int32_t>(value);
}

// The query goes into a local buffer first: a value too long for it fails with ERROR_MORE_DATA,
// and the caller's path stays untouched.
void ReadPath(HKEY key, char (&path)[TilesetNameSize]) {
    char stored[TilesetNameSize] = {};
    DWORD type = 0;
    DWORD size = sizeof stored;
    if (RegQueryValueExA(key, "Tileset Name", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size) !=
        ERROR_SUCCESS)
        return;
    // A value of exactly 260 bytes arrives without its zero.
    stored[TilesetNameSize - 1] = 0;
    // The whole array is copied, zero tail included, so nothing of a longer earlier path remains
    // behind the new one.
    std::memcpy(path, stored, TilesetNameSize);
}

// The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF and ReadDword's cast turns it back
// into -1.
void WriteDword(HKEY key, const char* valueName, int32_t value) {
    DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

}  // namespace

// Callers must fill settings with defaults beforehand. When the key cannot be opened, as before
// the first save, nothing is changed; otherwise each value found replaces its own field.
void PlatformReadSettings(DialogSettingsState& settings) {
    char subkey[64];
    BuildSubkeyName(subkey);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS || !key) return;
    ReadDword(key, "Speed", settings.Speed);
    ReadDword(key, "Zoom", settings.Zoom);
    ReadDword(key, "Disaster", settings.Disaster);
    ReadDword(key, "Hide Desktop", settings.HideDesktop);
    ReadDword(key, "Pixel Size", settings.PixelSize);
    ReadPath(key, settings.TilesetName);
    RegCloseKey(key);
}

bool PlatformWriteSettings(const DialogSettingsState& settings) {
    char subkey[64];
    BuildSubkeyName(subkey);
    HKEY key = nullptr;
    DWORD disposition = 0;
    char noClass[] = "";
    // Opens the key if it exists and creates it otherwise, so a first save needs no separate step.
    // A non-volatile key outlasts a restart of the system.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, noClass, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS ||
        !key)
        return false;
    // These value names must match the ones in PlatformReadSettings exactly; a name changed on one
    // side alone would make that setting fall back to its default at the next read.
    WriteDword(key, "Speed", settings.Speed);
    WriteDword(key, "Zoom", settings.Zoom);
    WriteDword(key, "Disaster", settings.Disaster);
    WriteDword(key, "Hide Desktop", settings.HideDesktop);
    WriteDword(key, "Pixel Size", settings.PixelSize);
    // The stored string carries its zero, as the registry expects of REG_SZ data.
    const size_t length = strnlen(settings.TilesetName, TilesetNameSize - 1);
    // At most TilesetNameSize - 1 characters are copied into the zeroed array, so a zero always
    // follows them. A name of 5 characters is written as 6 bytes.
    char path[TilesetNameSize] = {};
    std::memcpy(path, settings.TilesetName, length);
    RegSetValueExA(key, "Tileset Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   static_cast<DWORD>(length + 1));
    RegCloseKey(key);
    return true;
}

}  // namespace gw
