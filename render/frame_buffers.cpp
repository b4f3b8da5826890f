/*
 * Creates, frees and clears the global pair of pixel buffers. The memory comes from the platform
 * by buffer kind, and each buffer is then addressed through a pixel origin and a negative row
 * step, because its bottom row is stored first.
 */
#include "render/frame_buffers.h"

#include "platform/buffers.h"

namespace gw {

FrameBuffersState Buffers = {0, 0, {nullptr, nullptr, 0, 0}, {nullptr, nullptr, 0, 0}};

namespace {

bool CreateBuffer(PixelBuffer& buffer, int kind, int width, int height) {
    int bufferWidth = width + 8;
    int bufferHeight = height + 4;
    // Rounds up to a multiple of 4: width 101 gives 109 bytes, padded to 112. With height 50 the
    // origin lies 51 x 112 + 4 = 5716 bytes in.
    int stride = (bufferWidth + 3) & ~3;
    buffer = {nullptr, nullptr, 0, 0};
    uint8_t* memory = PlatformCreateBufferMemory(kind, bufferWidth, bufferHeight, stride);
    if (!memory) return false;
    buffer.Memory = memory;
    buffer.Stride = stride;
    buffer.RowStep = -stride;
    // The bottom row, H + 3, comes first, so row 2 starts H + 1 strides into the memory.
    buffer.PixelOrigin = memory + static_cast<intptr_t>(height + 1) * stride + FrameOriginX;
    return true;
}

void FreeBuffer(PixelBuffer& buffer, int kind) {
    if (buffer.Memory) PlatformFreeBufferMemory(kind);
    buffer = {nullptr, nullptr, 0, 0};
}

}  // namespace

bool CreateFrameBuffers(int width, int height, bool withBackground) {
    FreeFrameBuffers();
    if (width < 0 || height < 0) return false;
    Buffers.W = width;
    Buffers.H = height;
    bool made = CreateBuffer(Buffers.Frame, FrameBufferKind, width, height);
    // CreateBuffer stands before made so that the background is still attempted when the frame
    // failed.
    if (withBackground) made = CreateBuffer(Buffers.Background, BackgroundBufferKind, width, height) && made;
    return made;
}

void FreeFrameBuffers() {
    FreeBuffer(Buffers.Frame, FrameBufferKind);
    FreeBuffer(Buffers.Background, BackgroundBufferKind);
    Buffers.W = 0;
    Buffers.H = 0;
}

void ClearToBackground(const Rect& area) {
    if (!Buffers.Frame.Memory) return;
    // Without a background buffer, a view with no pixels is passed instead.
    FrameView background = Buffers.Background.Memory ? BackgroundViewOf(Buffers) : FrameView{nullptr, 0, 0, 0};
    RestoreBackground(FrameViewOf(Buffers), background, area);
}

}  // namespace gw
