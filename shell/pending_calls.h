// Calls into the buffers, palettes, colour cycling and sprite loaders whose own headers are still
// on their way; this file goes once they are in.
#pragma once
#include "city/grid.h"

namespace gw {

bool CreateFrameBuffers(int width, int height);
void FreeFrameBuffers();
void ClearToBackground(const Rect& area);
void SetUpPalettes();
void ReleasePalettes();
void CycleColours();
void ResetClip();
void LoadTileSetFile(const char* path);

}  // namespace gw
