// A small frame and a sprite table of hand-made sprites for the draw and composition tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "assets/sprite_encoder.h"
#include "assets/sprite_table.h"
#include "render/sprite_draw.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

namespace gw::test {

// Frame pixels by (x, y) over the whole buffer, margins included.
struct FrameCopy {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
    uint8_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // Height needs no comparison: CopyFrame makes Pixels Width * Height long, so equal widths and
    // equal pixels mean equal heights.
    bool operator==(const FrameCopy& o) const { return Width == o.Width && Pixels == o.Pixels; }
};

inline FrameCopy CopyFrame() {
    FrameCopy copy;
    // The margins add 8 columns and 4 rows: a 40 x 30 frame gives a copy of 48 x 34. BufferPixel
    // hides that the rows lie bottom-up in memory, so the copy runs from the top.
    copy.Width = Buffers.W + 8;
    copy.Height = Buffers.H + 4;
    copy.Pixels.resize(static_cast<std::size_t>(copy.Width) * copy.Height);
    for (int y = 0; y < copy.Height; ++y)
        for (int x = 0; x < copy.Width; ++x) copy.At(x, y) = *BufferPixel(Buffers.Frame, x, y);
    return copy;
}

// The copy must come from buffers of the present size, since its own width and height decide which
// pixels are written.
inline void PaintFrame(const FrameCopy& copy) {
    for (int y = 0; y < copy.Height; ++y)
        for (int x = 0; x < copy.Width; ++x) *BufferPixel(Buffers.Frame, x, y) = copy.Pixels[static_cast<std::size_t>(y) * copy.Width + x];
}

// The first differing pixel, for a readable failure.
inline std::string FirstDifference(const FrameCopy& a, const FrameCopy& b) {
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            if (a.Pixels[static_cast<std::size_t>(y) * a.Width + x] != b.Pixels[static_cast<std::size_t>(y) * b.Width + x])
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    return "same";
}

class DrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops what an earlier test may have left before the table is set up again.
        ReleaseSprites();
        ActiveSettings.TilesetName[0] = 0;
        ASSERT_TRUE(InitSpriteTable());
        // Must be set before the buffers are made, so that they come without a background copy.
        ActiveSettings.HideDesktop = true;
        ASSERT_TRUE(CreateFrameBuffers(FrameW, FrameH, !ActiveSettings.HideDesktop));
    }
    void TearDown() override {
        ResetClip();
        FreeFrameBuffers();
        // The sprites go before Stored is cleared, so the table never refers to pixel bytes
        // already freed.
        ReleaseSprites();
        ActiveSettings.HideDesktop = false;
        Stored.clear();
    }
    // Puts hand-made pixel data under an id; the fixture keeps the bytes alive.
    void Store(int id, const PixelRows& rows, EncodeOptions options = {}) {
        // A growing Stored moves the inner vectors but not their bytes, so the pointers handed out
        // for earlier sprites stay good.
        Stored.push_back(EncodeSprite(rows, options));
        // No rows means a sprite of size 0 x 0; rows[0] must not be touched then.
        int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
        StoreSpritePixels(id, Stored.back().data(), nullptr, static_cast<int>(rows.size()), width);
    }
    static void Fill(uint8_t colour) {
        // Paints the margins as well, so that drawing outside the visible area can be seen.
        for (int y = 0; y < Buffers.H + 4; ++y)
            for (int x = 0; x < Buffers.W + 8; ++x) *BufferPixel(Buffers.Frame, x, y) = colour;
    }
    static void Target(const Rect& clip) { SetDrawTarget(Buffers.Frame.PixelOrigin, Buffers.Frame.RowStep, clip); }

    static constexpr int FrameW = 40;
    static constexpr int FrameH = 30;
    std::vector<std::vector<uint8_t>> Stored;
};

}  // namespace gw::test
