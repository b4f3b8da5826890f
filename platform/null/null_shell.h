// The null platform's window and settings store, which a test or a tool can look into.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace gw {

// A window of the null platform: give its address as the WindowHandle.
struct NullWindow {
    int Width;
    int Height;
    int PixelSize = 1;
    std::atomic<int> Presents{0};
    int Failures = 0;
    int CloseRequests = 0;
    int Updates = 0;
    std::string FailureText;
    std::string FailureCaption;
};
// The size the null screen (the window nullptr) reports.
constexpr int NullScreenWidth = 640;
constexpr int NullScreenHeight = 480;

// The null settings store: which values are stored, and their stored values.
struct NullSettingsStore {
    bool Stored[6];  // Speed, Zoom, Disaster, Hide Desktop, Tileset Name, Pixel Size
    DialogSettingsState Values;
    bool RefuseWrites;
    int Writes;
};
extern NullSettingsStore NullSettings;
// An empty store that accepts writes.
void ResetNullSettings();

}  // namespace gw
