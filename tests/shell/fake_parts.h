// Buffers, palettes and sprite loading as the lifecycle tests see them: each can be made to fail,
// and every call is written down in order.
#pragma once
#include <string>
#include <vector>

namespace gw {

struct FakePartsState {
    bool FailFrameBuffer;
    bool FailBackgroundBuffer;
    bool FailPalettes;
    bool FrameBuffer;
    bool BackgroundBuffer;
    bool Palettes;
    int Width, Height;
    int ThreadsAtRelease;  // live worker threads when the buffers were freed (-1: not yet)
    std::vector<std::string> Calls;
};
extern FakePartsState FakeParts;
void ResetFakeParts();

}  // namespace gw
