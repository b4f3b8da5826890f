// Stand-ins for the frame buffers and palettes, which the lifecycle only starts and releases.
#include "tests/shell/fake_parts.h"

#include <cstring>

#include "platform/null/null_shell.h"
#include "settings/settings.h"
#include "shell/pending_calls.h"
#include "shell/saver_parts.h"

namespace gw {

FakePartsState FakeParts;

// The flags and sizes go back to nothing failed and nothing built. ThreadsAtRelease goes to -1 and
// not 0, because 0 is a real result: buffers freed with no worker left.
void ResetFakeParts() {
    FakeParts.FailFrameBuffer = FakeParts.FailBackgroundBuffer = FakeParts.FailPalettes = false;
    FakeParts.FrameBuffer = FakeParts.BackgroundBuffer = FakeParts.Palettes = false;
    FakeParts.Width = FakeParts.Height = 0;
    FakeParts.ThreadsAtRelease = -1;
    FakeParts.Calls.clear();
}

// The two buffers succeed or fail separately, but the result reports the frame buffer alone. A
// missing background shows only through BackgroundBufferExists, which is also false when the
// desktop is hidden and no background was wanted.
bool CreateFrameBuffers(int width, int height) {
    FakeParts.Calls.push_back("CreateFrameBuffers");
    FakeParts.FrameBuffer = !FakeParts.FailFrameBuffer;
    FakeParts.BackgroundBuffer = !ActiveSettings.HideDesktop && !FakeParts.FailBackgroundBuffer;
    FakeParts.Width = FakeParts.FrameBuffer ? width : 0;
    FakeParts.Height = FakeParts.FrameBuffer ? height : 0;
    return FakeParts.FrameBuffer;
}
void FreeFrameBuffers() {
    FakeParts.Calls.push_back("FreeFrameBuffers");
    // Counted at the moment of the call, so a test can tell whether the workers had ended before
    // their buffers went. A second call overwrites the count.
    FakeParts.ThreadsAtRelease = NullPlatformLiveThreads();
    FakeParts.FrameBuffer = FakeParts.BackgroundBuffer = false;
    FakeParts.Width = FakeParts.Height = 0;
}
void ClearToBackground(const Rect&) { FakeParts.Calls.push_back("ClearToBackground"); }
void SetUpPalettes() {
    FakeParts.Calls.push_back("SetUpPalettes");
    // Nothing is returned, so a failure shows only through PalettesExist.
    FakeParts.Palettes = !FakeParts.FailPalettes;
}
void ReleasePalettes() {
    FakeParts.Calls.push_back("ReleasePalettes");
    FakeParts.Palettes = false;
}
// Leaves no entry in Calls, unlike its neighbours, so the recorded order does not depend on how
// often colours cycle.
void CycleColours() {}
void ResetClip() { FakeParts.Calls.push_back("ResetClip"); }
void LoadTileSetFile(const char*) { FakeParts.Calls.push_back("LoadTileSetFile"); }

bool FrameBufferExists() { return FakeParts.FrameBuffer; }
bool BackgroundBufferExists() { return FakeParts.BackgroundBuffer; }
bool PalettesExist() { return FakeParts.Palettes; }
int ScreenWidth() { return FakeParts.Width; }
int ScreenHeight() { return FakeParts.Height; }
void CopyColourTable(PresentColours& colours) { std::memset(&colours, 0, sizeof colours); }
void FitCapturedDesktop() { FakeParts.Calls.push_back("FitCapturedDesktop"); }

}  // namespace gw
