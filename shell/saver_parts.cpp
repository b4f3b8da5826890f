#include "shell/saver_parts.h"

#include <cstring>

#include "shell/pending_calls.h"

namespace gw {

// Until the buffers and palettes land these know of nothing, and the saver is never ready.
bool FrameBufferExists() { return false; }
bool BackgroundBufferExists() { return false; }
bool PalettesExist() { return false; }
int ScreenWidth() { return 0; }
int ScreenHeight() { return 0; }
void CopyColourTable(PresentColours& colours) { std::memset(&colours, 0, sizeof colours); }
void FitCapturedDesktop() {}

}  // namespace gw
