// Frame composition: brings the frame buffer up to date from the grid.
#pragma once

namespace gw {

// Restores and redraws the dirty area (or every cell over the whole clip when the
// DirtyRect is empty) under the FrameLock.
void ComposeFrame();

}  // namespace gw
