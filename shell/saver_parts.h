// What the lifecycle asks of the buffers, palettes and sprites, in the lifecycle's own terms, so
// that the start-up check and the presentation read one place.
#pragma once

#include "platform/present.h"

namespace gw {

bool FrameBufferExists();
bool BackgroundBufferExists();
bool PalettesExist();  // both the SystemPaletteCopy and the ProgramPalette
int ScreenWidth();     // W and H of the buffers; 0 while none exist
int ScreenHeight();
// The ColourTable as it is now; read under the PaletteLock.
void CopyColourTable(PresentColours& colours);
// Rewrites the captured desktop in the program's colours and installs the ColourTable.
void FitCapturedDesktop();

}  // namespace gw
