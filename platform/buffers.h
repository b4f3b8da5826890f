// Pixel memory of the FrameBuffer and the BackgroundBuffer (device-independent sections on
// Windows, plain memory elsewhere).
#pragma once
#include <cstdint>

namespace gw {

enum BufferKind : int { FrameBufferKind = 0, BackgroundBufferKind = 1 };

// Memory for a bottom-up 8-bit bitmap of width x height pixels whose rows take stride bytes:
// height x stride bytes, the bottom row first. nullptr when none can be had. A kind that
// already has memory gets it released first.
uint8_t* PlatformCreateBufferMemory(int kind, int width, int height, int stride);
void PlatformFreeBufferMemory(int kind);

}  // namespace gw
