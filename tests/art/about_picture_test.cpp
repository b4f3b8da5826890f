// The about picture carries the credits in black: whatever lies under the text must stay
// light in every colour the palette cycling may give it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw {
namespace {

constexpr int Width = 484, Height = 316;
// The about box lays the credits inside the picture inset by these margins.
constexpr int InsetX = 18, InsetY = 16;

uint32_t Little(const std::vector<uint8_t>& b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// The picture's indices, top row first.
std::vector<uint8_t> Pixels(const std::vector<uint8_t>& bmp) {
    const uint32_t offset = Little(bmp, 10, 4);
    std::vector<uint8_t> px(Width * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) px[y * Width + x] = bmp[offset + (Height - 1 - y) * Width + x];
    return px;
}

double Linear(uint32_t channel) {
    double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The contrast of black text on a colour, as the accessibility guidelines measure it.
double ContrastWithBlack(uint32_t rgb) {
    double l = 0.2126 * Linear(rgb >> 16 & 0xFF) + 0.7152 * Linear(rgb >> 8 & 0xFF) + 0.0722 * Linear(rgb & 0xFF);
    return (l + 0.05) / 0.05;
}

bool Cycled(int index) { return index >= 171 && index <= 233; }

TEST(AboutPicture, EveryPixelUnderTheCreditsIsStillAndLightEnoughForBlackText) {
    std::vector<uint8_t> bmp = art::BuildAboutBitmap();
    ASSERT_EQ(bmp.size(), 1078u + Width * Height);
    std::vector<uint8_t> px = Pixels(bmp);
    int dark = 0, moving = 0;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x) {
            const int c = px[y * Width + x];
            if (Cycled(c)) {
                if (moving++ < 5) ADD_FAILURE() << "cycled index " << c << " at " << x << "," << y;
            } else if (ContrastWithBlack(art::ProgramColours[c]) < 7.0) {
                if (dark++ < 5) ADD_FAILURE() << "index " << c << " at " << x << "," << y << " is too dark";
            }
        }
    EXPECT_EQ(dark, 0);
    EXPECT_EQ(moving, 0);
}

TEST(AboutPicture, ContrastMeasureSeparatesDarkFromLight) {
    // The palette's darkest greys and the fire's dark red must fail; its pale tones pass.
    struct Case {
        uint32_t Rgb;
        bool Light;
    } cases[] = {{0xFFFFFF, true}, {0xBBBBBB, true}, {0xBFB777, true}, {0x8BDBE7, true},
                 {0x676767, false}, {0x401003, false}, {0x8F8F8F, false}};
    for (const Case& k : cases) EXPECT_EQ(ContrastWithBlack(k.Rgb) >= 7.0, k.Light) << std::hex << k.Rgb;
}

}  // namespace
}  // namespace gw
