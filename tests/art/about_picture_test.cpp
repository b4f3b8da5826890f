// The about picture carries the credits in black: whatever lies under the text must stay
// light in every colour the palette cycling may give it.
#include <gtest/gtest.h>

#include <algorithm>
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

bool InText(int x, int y) { return x >= InsetX && x < Width - InsetX && y >= InsetY && y < Height - InsetY; }

// Texture of stroke size under the letters makes them buzz: a dither's checkerboard, or a
// small spot inside a field of one other colour (a window, a speck of noise). Neither may lie
// where the credits go; the edges of boxes, their rims and outlines, may.
TEST(AboutPicture, UnderTheCreditsLiesNoDitherAndNoSpot) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    auto at = [&](int x, int y) { return px[y * Width + x]; };
    int checks = 0;
    for (int y = InsetY; y + 2 < Height - InsetY; ++y)
        for (int x = InsetX; x + 2 < Width - InsetX; ++x) {
            const int a = at(x, y), b = at(x + 1, y);
            bool checker = a != b;
            for (int j = 0; j < 3 && checker; ++j)
                for (int i = 0; i < 3 && checker; ++i) checker = at(x + i, y + j) == ((i + j) % 2 ? b : a);
            if (checker && checks++ < 5) ADD_FAILURE() << "a checkerboard at " << x << "," << y;
        }
    EXPECT_EQ(checks, 0);
    // Spots: regions of one index, eight-connected (so that a stair of outline is one line), of
    // at most 24 pixels (a lane mark on a road is some twenty), inside the credits'
    // rectangle, whose every neighbour outside the region has one and the same index.
    std::vector<int> region(px.size(), -1);
    int spots = 0;
    for (int y0 = InsetY; y0 < Height - InsetY; ++y0)
        for (int x0 = InsetX; x0 < Width - InsetX; ++x0) {
            if (region[y0 * Width + x0] >= 0) continue;
            const int id = y0 * Width + x0, c = at(x0, y0);
            std::vector<int> stack = {id}, cells;
            region[id] = id;
            int around = -1;
            bool plain = true, inside = true;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                cells.push_back(p);
                const int x = p % Width, y = p / Width;
                const int nx[8] = {x - 1, x + 1, x, x, x - 1, x + 1, x - 1, x + 1};
                const int ny[8] = {y, y, y - 1, y + 1, y - 1, y - 1, y + 1, y + 1};
                for (int k = 0; k < 8; ++k) {
                    if (!InText(nx[k], ny[k])) {
                        inside = false;
                        continue;
                    }
                    const int q = ny[k] * Width + nx[k];
                    if (px[q] == c) {
                        if (region[q] < 0) {
                            region[q] = id;
                            stack.push_back(q);
                        }
                    } else if (around < 0) {
                        around = px[q];
                    } else if (around != px[q]) {
                        plain = false;
                    }
                }
            }
            if (inside && plain && cells.size() <= 24 && spots++ < 5)
                ADD_FAILURE() << "a spot of " << c << " (" << cells.size() << " px) at " << x0 << "," << y0;
        }
    EXPECT_EQ(spots, 0);
}

// The sky over the credits' first lines is one flat tone in each row, as far as the
// picture's middle half reaches: no clouds, no gradient dither, no building.
TEST(AboutPicture, TheSkyUnderTheFirstLinesIsFlat) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    for (int y = InsetY; y < InsetY + 80; ++y)
        for (int x = Width / 4; x < Width * 3 / 4; ++x)
            ASSERT_EQ(px[y * Width + x], px[y * Width + Width / 4]) << "row " << y << " is not one tone at " << x;
}

// Black strokes crossing a saturated blue column, or its hard edge against the sky, buzz; so
// the glass behind the credits' paragraphs is pale haze, and the deep blue of glass keeps to
// the margins and the lowest rows, where the houses and cars stand.
TEST(AboutPicture, NoSaturatedBlueLiesBehindTheParagraphs) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int saturated = 0;
    for (int y = InsetY; y < Height - InsetY - 50; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x) {
            const uint32_t rgb = art::ProgramColours[px[y * Width + x]];
            const int red = rgb >> 16 & 0xFF, blue = rgb & 0xFF;
            if (blue - red > 0x80 && saturated++ < 5)
                ADD_FAILURE() << "saturated blue " << std::hex << rgb << std::dec << " at " << x << "," << y;
        }
    EXPECT_EQ(saturated, 0);
}

// Black strokes over a near-pure green crown or an orange roof lose their edges: the
// trees, lawns and roofs behind the credits are pale, each colour's strongest channel at
// most 0xA0 over its weakest. (Blue glass has a rule of its own above.)
TEST(AboutPicture, TreesAndRoofsUnderTheCreditsArePale) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int loud = 0;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x) {
            const uint32_t rgb = art::ProgramColours[px[y * Width + x]];
            const int red = rgb >> 16 & 0xFF, green = rgb >> 8 & 0xFF, blue = rgb & 0xFF;
            if (blue > red && blue > green) continue;
            if (std::max({red, green, blue}) - std::min({red, green, blue}) > 0xA0 && loud++ < 5)
                ADD_FAILURE() << "saturated " << std::hex << rgb << std::dec << " at " << x << "," << y;
        }
    EXPECT_EQ(loud, 0);
}

// The about box cycles the palette while it is open: the picture must carry lights in all
// four fire colours, which flicker as they rotate, and only where no letter lies.
TEST(AboutPicture, TheMarginsCarryFlickeringLights) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int outside[4] = {}, lights = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int c = px[y * Width + x];
            if (c < 195 || c > 198) continue;
            EXPECT_FALSE(InText(x, y)) << "a fire colour under the credits at " << x << "," << y;
            ++outside[c - 195];
            ++lights;
        }
    for (int k = 0; k < 4; ++k) EXPECT_GE(outside[k], 2) << "fire colour " << 195 + k;
    EXPECT_GE(lights, 16);
}

// The credits grow with the font until they fill the whole rectangle: a roof's coral or
// red under them, at any size, is a mark the strokes cross. No roof colour lies there.
TEST(AboutPicture, NoRoofLiesUnderTheCredits) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    auto roof = [](int c) { return (c >= 28 && c <= 47) || (c >= 148 && c <= 153); };
    int roofs = 0;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x)
            if (roof(px[y * Width + x]) && roofs++ < 5) ADD_FAILURE() << "a roof colour under the credits at " << x << "," << y;
    EXPECT_EQ(roofs, 0);
}

// A column of windows is a stripe of stroke width that a letter's stem lands in and is lost:
// under the credits no run of one colour two pixels wide or less stands six rows tall with
// one and the same other colour on both sides of it all the way, beside a second such
// stripe a few pixels on (one stripe alone is the edge of a box against its like).
bool StripeAt(const std::vector<uint8_t>& px, int x, int y, int width, int c, int side) {
    auto at = [&](int i, int j) { return px[j * Width + i]; };
    if (x < 1 || x + width >= Width) return false;
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < width; ++i)
            if (at(x + i, y + k) != c) return false;
        if (at(x - 1, y + k) != side || at(x + width, y + k) != side) return false;
    }
    return true;
}

TEST(AboutPicture, UnderTheCreditsLiesNoColumnOfWindows) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int columns = 0;
    for (int y = InsetY; y + 6 <= Height - InsetY; ++y)
        for (int x = InsetX + 1; x + 3 < Width - InsetX; ++x) {
            const int c = px[y * Width + x], side = px[y * Width + x - 1];
            if (side == c) continue;
            for (int width = 1; width <= 2; ++width) {
                if (!StripeAt(px, x, y, width, c, side)) continue;
                bool pair = false;
                for (int gap = 1; gap <= 3 && !pair; ++gap)
                    for (int next = 1; next <= 2 && !pair; ++next)
                        pair = StripeAt(px, x + width + gap, y, next, c, side);
                if (pair && columns++ < 5) ADD_FAILURE() << "a column of " << c << " in " << side << " at " << x << "," << y;
            }
        }
    EXPECT_EQ(columns, 0);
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
