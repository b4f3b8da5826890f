// The about picture carries the credits in black: whatever lies under the text must stay
// light in every colour the palette cycling may give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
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

// The sky is the tone of the rectangle's most pixels.
int SkyOf(const std::vector<uint8_t>& px) {
    std::vector<int> count(256, 0);
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x) ++count[px[y * Width + x]];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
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

// At the largest font the credits reach every row of their rectangle, so the whole of it is
// calm sky: the sky tone and at most two cloud tones a gentle step off it, never the edge of
// a building, tree, road or mast.
TEST(AboutPicture, TheCreditsRectangleIsSkyAndSoftCloudOnly) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = SkyOf(px);
    std::set<int> others;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x)
            if (px[y * Width + x] != sky) others.insert(px[y * Width + x]);
    EXPECT_LE(others.size(), 2u) << "more than a cloud's two tones beside the sky under the credits";
    for (int c : others)
        EXPECT_LE(ContrastBetween(art::ProgramColours[c], art::ProgramColours[sky]), 1.25)
            << "index " << c << " is more than a gentle step off the sky " << sky;
}

// Clouds are soft heaps, not specks or lines a letter's stroke could be taken for: every cloud
// pixel has cloud on at least two of its four sides.
TEST(AboutPicture, CloudsAreSoftHeapsNotSpecks) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = SkyOf(px);
    int specks = 0;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x) {
            const int c = px[y * Width + x];
            if (c == sky) continue;
            const int same = (px[y * Width + x - 1] == c) + (px[y * Width + x + 1] == c) +
                             (px[(y - 1) * Width + x] == c) + (px[(y + 1) * Width + x] == c);
            if (same < 2 && specks++ < 5) ADD_FAILURE() << "a speck of " << c << " at " << x << "," << y;
        }
    EXPECT_EQ(specks, 0);
}

// Clouds are two-tone: a light body over a slightly darker underside, so each cloud's lowest
// row is the darker tone, never the body. And most of them sit in the top corners, beside the
// short credit lines, where the most sky shows.
TEST(AboutPicture, CloudsHaveADarkerUndersideAndGatherInTheTopCorners) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = SkyOf(px);
    auto bright = [&](int c) { return ContrastWithBlack(art::ProgramColours[c]); };
    int undersides = 0, bodies = 0, corners = 0, middle = 0;
    for (int y = InsetY; y < Height - InsetY; ++y)
        for (int x = InsetX; x < Width - InsetX; ++x) {
            const int c = px[y * Width + x];
            if (c == sky) continue;
            const bool corner = y < 110 && (x < 120 || x >= Width - 120);
            corners += corner;
            middle += !corner && y < 110;
            if (px[(y + 1) * Width + x] != sky) continue;
            // The cloud's lowest pixel in this column.
            if (bright(c) < bright(sky)) ++undersides;
            else if (bodies++ < 5) ADD_FAILURE() << "a cloud's underside in its light body tone at " << x << "," << y;
        }
    EXPECT_GE(undersides, 200) << "clouds without a visible shaded underside";
    EXPECT_EQ(bodies, 0);
    EXPECT_GT(corners, middle) << "the clouds do not gather in the top corners";
}

// The city around the sky is the saver's own, in its saturated ramps, not a paled copy: glass
// blues, red brick and roofs, leaf green, grey plinths and street.
TEST(AboutPicture, TheMarginsCarryTheCityInTheSpritesRamps) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int glass = 0, brick = 0, leaf = 0, grey = 0;
    for (int y = 1; y < Height - 1; ++y)
        for (int x = 1; x < Width - 1; ++x) {
            if (InText(x, y)) continue;
            const int c = px[y * Width + x];
            glass += c >= 86 && c <= 89;
            brick += c >= 29 && c <= 34;
            leaf += c >= 68 && c <= 72;
            grey += c >= 157 && c <= 166;
        }
    EXPECT_GE(glass, 1500);
    EXPECT_GE(brick, 1000);
    EXPECT_GE(leaf, 3000);
    EXPECT_GE(grey, 200);
}

// Fifteen indices in all, the four flickering fire colours among them.
TEST(AboutPicture, FifteenIndicesAtMostWithTheFireColours) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    std::set<int> used(px.begin(), px.end());
    EXPECT_LE(used.size(), 15u);
    for (int c = 195; c <= 198; ++c) EXPECT_TRUE(used.count(c)) << "fire colour " << c << " unused";
}

bool Fire(int c) { return c >= 195 && c <= 198; }
bool GlassBlue(int c) { return c >= 83 && c <= 89; }
bool Brick(int c) { return c >= 29 && c <= 34; }
bool Green(int c) { return c >= 64 && c <= 74; }

// One whole tower to each side margin: it rises from the street past the middle of the
// picture, 14..16 pixels across its shaft, never touching the frame; a blinking light tops
// its mast; one material over the whole shaft, the two towers in different materials and of
// different heights; the same windows on both faces (never lit fire-coloured panes on one
// face and glass on the other). And no cloud touches the frame's top.
TEST(AboutPicture, EachSideMarginHoldsOneWholeTowerWithAMast) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    auto at = [&](int x, int y) { return static_cast<int>(px[y * Width + x]); };
    const int sky = at(1, 1);
    int tops[2] = {}, bricks[2] = {};
    for (int side = 0; side < 2; ++side) {
        const int x0 = side ? Width - InsetX : 0;
        int top = Height;
        for (int y = 1; y < Height - InsetY; ++y)
            for (int x = x0 + 1; x < x0 + InsetX - 1; ++x)
                if (at(x, y) != sky) top = std::min(top, y);
        tops[side] = top;
        EXPECT_LT(top, Height / 2) << "no tower rises in the margin at " << x0;
        EXPECT_GT(top, 4) << "a tower cut by the top of the frame at " << x0;
        bool light = false;
        for (int y = top; y < top + 4; ++y)
            for (int x = x0; x < x0 + InsetX; ++x) light |= Fire(at(x, y));
        EXPECT_TRUE(light) << "no light on the mast of the tower at " << x0;
        // The shaft: from below the crown down to the street.
        int fire = 0, glass = 0, brick = 0;
        for (int y = top + 30; y < Height - InsetY; ++y) {
            int across = 0;
            for (int x = x0 + 1 - side; x < x0 + InsetX - side; ++x) {
                const int c = at(x, y);
                across += c != sky;
                fire += Fire(c);
                glass += GlassBlue(c);
                brick += Brick(c);
            }
            if (across < 14 || across > 16) ADD_FAILURE() << "the shaft at " << x0 << " is " << across << " across at row " << y;
        }
        EXPECT_EQ(fire, 0) << "lit panes on the tower at " << x0;
        EXPECT_GT(glass, 0);
        bricks[side] = brick;
    }
    EXPECT_NE(bricks[0] > 500, bricks[1] > 500) << "both towers in the same material";
    EXPECT_GE(std::abs(tops[0] - tops[1]), 8) << "the two towers stand the same height";
    for (int y = 1; y < Height - InsetY; ++y)
        for (int x : {1, Width - 2}) ASSERT_EQ(at(x, y), sky) << "something cut at " << x << "," << y;
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x < Width - 1; ++x) ASSERT_EQ(at(x, y), sky) << "cut at the top, " << x << "," << y;
}

// Each tower stands on a paving plinth wider than its shaft, and the verge rises in the corner
// to meet it, higher than along the street, so the towers are tied into the ground.
TEST(AboutPicture, TheTowersStandOnPlinthsWhereTheVergeRises) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    auto at = [&](int x, int y) { return static_cast<int>(px[y * Width + x]); };
    const int sky = at(1, 1);
    auto vergeTop = [&](int x) {
        int y = Height - 2;
        while (y > InsetY && Green(at(x, y - 1))) --y;
        return y;
    };
    // Along the street the verge's top is the row where it most often ends.
    std::vector<int> tops(Height, 0);
    for (int x = InsetX + 12; x < Width - InsetX - 12; ++x) ++tops[vergeTop(x)];
    const int street = static_cast<int>(std::max_element(tops.begin(), tops.end()) - tops.begin());
    for (int side = 0; side < 2; ++side) {
        const int x0 = side ? Width - InsetX : 0;
        int widest = 0;
        for (int y = Height - InsetY; y < Height - 1; ++y) {
            int paving = 0;
            for (int x = x0 + 1 - side; x < x0 + InsetX - side; ++x) paving += at(x, y) != sky && !Green(at(x, y));
            widest = std::max(widest, paving);
        }
        EXPECT_EQ(widest, 16) << "no plinth under the tower at " << x0;
        const int corner = vergeTop(side ? Width - 2 : 1);
        EXPECT_GE(street - corner, 4) << "the verge does not rise under the tower at " << x0;
        EXPECT_LE(street - corner, 6);
    }
}

// The street is a row of whole buildings and groves with air between them: above the verge,
// the silhouettes along the band are separate, none wider than a cell and a few pixels (two
// sprites overlapping into one smear would be), with at least two columns of sky between
// neighbours.
TEST(AboutPicture, TheStreetIsARowOfSeparateBuildings) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    auto at = [&](int x, int y) { return static_cast<int>(px[y * Width + x]); };
    const int sky = at(1, 1);
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    // Clear of the verge's slopes up to the plinths.
    for (int x = InsetX + 12; x < Width - InsetX - 12; ++x) {
        bool standing = false;
        // A lamp's head and one-pixel pole in a gap is not a building.
        for (int y = Height - InsetY; y < Height - InsetY + 7; ++y)
            standing |= at(x, y) != sky && !Fire(at(x, y)) && !(at(x - 1, y) == sky && at(x + 1, y) == sky);
        if (standing && start < 0) start = x;
        if (!standing && start >= 0) runs.emplace_back(start, x - 1), start = -1;
    }
    EXPECT_GE(runs.size(), 15u) << "too few separate buildings along the street";
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_LE(runs[k].second - runs[k].first + 1, 19) << "a smear of overlapping sprites at x " << runs[k].first;
        if (k > 0) EXPECT_GE(runs[k].first - runs[k - 1].second - 1, 2) << "no air before x " << runs[k].first;
    }
}

// The bottom band stands on a continuous verge: its lowest rows above the frame hold no sky.
TEST(AboutPicture, TheStreetStandsOnUnbrokenGround) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    const int sky = SkyOf(px);
    for (int y = Height - 8; y < Height - 1; ++y)
        for (int x = 1; x < Width - 1; ++x)
            ASSERT_NE(px[y * Width + x], sky) << "sky between the street's feet at " << x << "," << y;
}

// No stretch of the street repeats: shifted by any whole number of half cells, the band
// matches itself in well under nine pixels of ten.
TEST(AboutPicture, TheStreetRepeatsNoPattern) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    for (int shift = 8; shift <= 240; shift += 8) {
        int same = 0, all = 0;
        for (int y = Height - InsetY; y < Height - 1; ++y)
            for (int x = InsetX; x + shift < Width - InsetX; ++x) {
                ++all;
                same += px[y * Width + x] == px[y * Width + x + shift];
            }
        EXPECT_LT(same, all * 0.75) << "the street repeats every " << shift << " pixels";
    }
}

// The about box cycles the palette while it is open: the picture carries lamps and beacons in
// all four fire colours, which flicker as they rotate, only in the margins, on the street and
// on the towers at both sides, and enough of them that the picture is seen to move.
TEST(AboutPicture, LampsInTheFireColoursLieOnlyInTheMargins) {
    std::vector<uint8_t> px = Pixels(art::BuildAboutBitmap());
    int each[4] = {}, lights = 0, left = 0, right = 0, street = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int c = px[y * Width + x];
            if (c < 195 || c > 198) continue;
            EXPECT_FALSE(InText(x, y)) << "a fire colour under the credits at " << x << "," << y;
            ++each[c - 195];
            ++lights;
            if (y >= Height - InsetY && x >= InsetX && x < Width - InsetX)
                ++street;
            else if (x < InsetX)
                ++left;
            else if (x >= Width - InsetX)
                ++right;
        }
    for (int k = 0; k < 4; ++k) EXPECT_GE(each[k], 4) << "fire colour " << 195 + k;
    EXPECT_GE(lights, 60);
    EXPECT_GE(street, 30);
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 2);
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
