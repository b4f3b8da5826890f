/*
 * One test reduces a 4x3 picture of pure red, green, blue and white into the background of a 6x4
 * frame, then looks each resulting index up in the system palette. The settings are made active
 * first because the buffers are created from one of them; buffers, palettes and the shared picture
 * are given back at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "assets/palette.h"
#include "platform/x11/desktop_picture.h"
#include "render/frame_buffers.h"
#include "settings/settings.h"

namespace gw {
namespace {

TEST(ReduceDesktop, TakesTheTopLeftOfThePictureAndBlackBeyondIt) {
    SetDefaultSettings(DialogSettings);
    ActivateSettings();
    SetUpPalettes();
    ASSERT_TRUE(CreateFrameBuffers(6, 4, !ActiveSettings.HideDesktop));
    DesktopPicture = {4, 3, std::vector<uint8_t>(4 * 3 * 3)};
    for (int i = 0; i < 12; ++i) {  // a row of red, green, blue and white, three times
        static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int c = 0; c < 3; ++c) DesktopPicture.Rgb[i * 3 + c] = colours[i % 4][c];
    }
    ReduceDesktopIntoBackground(BackgroundViewOf(Buffers), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            uint8_t index = *BufferPixel(Buffers.Background, FrameOriginX + x, FrameOriginY + y);
            const PaletteEntry& e = Palettes.SystemPaletteCopy.Entries[index];
            // Columns 4 and 5 and row 3 lie outside the picture: there the index itself must be 0,
            // not just some entry that looks black.
            if (x >= 4 || y >= 3) {
                EXPECT_EQ(index, 0) << x << "," << y;
                continue;
            }
            const uint8_t* want = &DesktopPicture.Rgb[(y * 4 + x) * 3];
            EXPECT_EQ(e.Red, want[0]) << x << "," << y;
            EXPECT_EQ(e.Green, want[1]) << x << "," << y;
            EXPECT_EQ(e.Blue, want[2]) << x << "," << y;
        }
    FreeFrameBuffers();
    ReleasePalettes();
    DesktopPicture = {0, 0, {}};
}

}  // namespace
}  // namespace gw
