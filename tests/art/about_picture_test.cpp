// The about picture carries the credits in black: whatever lies under the text must stay
// light in every colour the palette cycling may give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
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

// How far apart two colours lie to the eye, as the same guidelines measure it (1 is equal).
double ContrastBetween(uint32_t a, uint32_t b) {
    const double ca = ContrastWithBlack(a), cb = ContrastWithBlack(b);
    return ca > cb ? ca / cb : cb / ca;
}

// The marks of stroke size under the credits: regions of one index, eight-connected (so that
// a stair of outline is one line), of at most 24 pixels (a lane dash is some twenty, a pane
// six) inside the credits' rectangle, whose every neighbour outside the region has one and
// the same index; each as (its index, the index around it).
std::vector<std::pair<int, int>> MarksUnderTheCredits(const std::vector<uint8_t>& px) {
    std::vector<int> region(px.size(), -1);
    std::vector<std::pair<int, int>> marks;
    for (int y0 = InsetY; y0 < Height - InsetY; ++y0)
        for (int x0 = InsetX; x0 < Width - InsetX; ++x0) {
            if (region[y0 * Width + x0] >= 0) continue;
            const int id = y0 * Width + x0, c = px[id];
            std::vector<int> stack = {id};
            std::size_t size = 0;
            region[id] = id;
            int around = -1;
            bool plain = true, inside = true;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                ++size;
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
            if (inside && plain && around >= 0 && size <= 24) marks.push_back({c, around});
        }
    return marks;
}

// A dither's checkerboard under the letters makes them buzz wherever it lies.
TEST(AboutPicture, UnderTheCreditsLiesNoDither) {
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
}

// Windows, lane dashes and specks under the credits are marks a letter's stem lands in: there
// each is only a soft step off what surrounds it (a pane one tone off its wall), never a dark
// pane in a white wall or a dash on a road, which the strokes would be lost among.
TEST(AboutPicture, MarksUnderTheCreditsAreOneSoftStepOffTheirGround) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int hard = 0;
    for (auto [mark, around] : MarksUnderTheCredits(px)) {
        const double step = ContrastBetween(art::ProgramColours[mark], art::ProgramColours[around]);
        if (step > 1.7 && hard++ < 5) ADD_FAILURE() << "a mark of " << mark << " in " << around << " differs by " << step;
    }
    EXPECT_EQ(hard, 0);
}

// The city under the text is the saver's city, not a mock-up of flat boxes: its walls carry
// rows of window panes, each one of the soft marks above.
TEST(AboutPicture, TheWallsUnderTheCreditsCarryWindowPanes) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int panes = 0;
    for (auto [mark, around] : MarksUnderTheCredits(px)) panes += mark != around;
    EXPECT_GE(panes, 100);
}

// The credits and the first paragraph fill the upper part of the text rectangle at the
// smallest font: there the picture is the plain sky and nothing else, so no edge, roof or
// mast crosses a letter of them.
TEST(AboutPicture, TheUpperPartOfTheCreditsLiesOnPlainSky) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = px[1 * Width + 1];
    const int plainTo = InsetY + (Height - 2 * InsetY) * 6 / 10;
    int other = 0;
    for (int y = InsetY; y < plainTo; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x)
            if (px[y * Width + x] != sky && other++ < 5) ADD_FAILURE() << "not sky at " << x << "," << y;
    EXPECT_EQ(other, 0);
}

// The sprites' saturated colours (red brick, terracotta, deep greens, dark glass) make the
// letters over them hard to read: under the credits the city wears them a step or two paler.
TEST(AboutPicture, NoSaturatedColourLiesUnderTheCredits) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    auto saturated = [](int c) { return (c >= 28 && c <= 42) || (c >= 69 && c <= 74) || (c >= 87 && c <= 89) ||
                                        (c >= 92 && c <= 106); };
    int found = 0;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x)
            if (saturated(px[y * Width + x]) && found++ < 5)
                ADD_FAILURE() << "saturated " << int(px[y * Width + x]) << " at " << x << "," << y;
    EXPECT_EQ(found, 0);
}

// The city below the sky reads as the saver's: coral roofs, tree crowns of the middle green,
// and a grey street with white kerbs beside its asphalt.
TEST(AboutPicture, TheCityHasRoofsTreesAndAKerbedStreet) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    constexpr int Coral = 43, Rose = 44, Crown = 68, Asphalt = 160, Kerb = 154;
    int roof = 0, crown = 0, asphalt = 0, kerbed = 0;
    for (int y = 2; y < Height - 1; ++y)
        for (int x = 1; x < Width - 1; ++x) {
            const int c = px[y * Width + x];
            roof += c == Coral || c == Rose;
            crown += c == Crown;
            asphalt += c == Asphalt;
            kerbed += c == Asphalt && px[(y - 1) * Width + x] == Kerb;
        }
    EXPECT_GE(roof, 300);
    EXPECT_GE(crown, 100);
    EXPECT_GE(asphalt, 800);
    EXPECT_GE(kerbed, 40);
}

// A calm sky: one plain tone from the frame's top row down the picture's two sides, so no
// band or step of a gradient crosses the credits' first lines.
TEST(AboutPicture, TheSkyIsOnePlainTone) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = px[1 * Width + 1];
    for (int x = 1; x < Width - 1; ++x) ASSERT_EQ(px[1 * Width + x], sky) << "the top row at " << x;
    for (int y = 1; y < 120; ++y) {
        ASSERT_EQ(px[y * Width + 1], sky) << "the left side at row " << y;
        ASSERT_EQ(px[y * Width + Width - 2], sky) << "the right side at row " << y;
    }
}

// Every building stands whole inside the frame: down the two sides, to where the ground
// meets them, nothing but sky touches the frame, so no tower is cut by the picture's edge.
TEST(AboutPicture, NoBuildingIsCutByTheSides) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = px[1 * Width + 1];
    // The city's back corner is at (242, 196); its back edges fall half a row a column.
    const int ground = std::min(196 + (Width / 2 - 2) / 2 - 4, Height - 1);
    for (int y = 1; y < ground; ++y)
        for (int x : {1, Width - 2}) ASSERT_EQ(px[y * Width + x], sky) << "something cut at " << x << "," << y;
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
            // The lamps are on whole cars: clear of the frame's bottom rows.
            EXPECT_LT(y, Height - 3) << "a lamp cut by the bottom edge at " << x << "," << y;
            ++outside[c - 195];
            ++lights;
        }
    for (int k = 0; k < 4; ++k) EXPECT_GE(outside[k], 2) << "fire colour " << 195 + k;
    EXPECT_GE(lights, 16);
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
