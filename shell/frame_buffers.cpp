/*
 * Owns the memory of the two pixel buffers and puts background pixels back into the frame.
 * Creating a pair first frees the old one. Both buffers share one size and row layout, so the same
 * coordinates address either, which is what lets ClearToBackground copy row by row between them.
 */
#include "shell/frame_buffers.h"

#include <cstring>

#include "platform/buffers.h"
#include "settings/settings.h"
#include "shell/locks.h"

namespace gw {

FrameBuffersState Buffers = {0, 0, {nullptr, nullptr, 0, 0}, {nullptr, nullptr, 0, 0}};

namespace {

bool CreateBuffer(PixelBuffer& buffer, int kind, int width, int height) {
    int bufferWidth = width + 8;
    int bufferHeight = height + 4;
    // Rounds up to a multiple of 4: a width of 801 gives 809 bytes a row, stored in 812.
    int stride = (bufferWidth + 3) & ~3;
    // Emptied before the allocation, so that a failure leaves null pointers for the existence
    // checks to find.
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

bool CreateFrameBuffers(int width, int height) {
    FreeFrameBuffers();
    if (width < 0 || height < 0) return false;
    Buffers.W = width;
    Buffers.H = height;
    bool made = CreateBuffer(Buffers.Frame, FrameBufferKind, width, height);
    // CreateBuffer stands before made so that the background is still tried after the frame has
    // failed.
    if (!ActiveSettings.HideDesktop) made = CreateBuffer(Buffers.Background, BackgroundBufferKind, width, height) && made;
    return made;
}

void FreeFrameBuffers() {
    EnterFrameLock();
    FreeBuffer(Buffers.Frame, FrameBufferKind);
    FreeBuffer(Buffers.Background, BackgroundBufferKind);
    Buffers.W = 0;
    Buffers.H = 0;
    LeaveFrameLock();
}

void ClearToBackground(const Rect& area) {
    if (!Buffers.Frame.Memory) return;
    bool whole = area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0;
    // At 640 x 480 the whole area runs from (4, 2) to (644, 482), which leaves the border
    // untouched.
    Rect wanted = whole ? Rect{FrameOriginX, FrameOriginY, FrameOriginX + Buffers.W, FrameOriginY + Buffers.H} : area;
    Rect inside;
    // The cut is to the full buffer, border included, and keeps each row's copy inside its memory.
    if (!IntersectRect(&inside, wanted, Rect{0, 0, Buffers.W + 8, Buffers.H + 4})) return;
    std::size_t width = static_cast<std::size_t>(inside.right - inside.left);
    for (int y = inside.top; y < inside.bottom; ++y) {
        uint8_t* to = BufferPixel(Buffers.Frame, inside.left, y);
        if (Buffers.Background.Memory)
            std::memcpy(to, BufferPixel(Buffers.Background, inside.left, y), width);
        else
            std::memset(to, BackgroundColour, width);
    }
}

}  // namespace gw
