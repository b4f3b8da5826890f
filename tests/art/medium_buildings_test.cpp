// The medium one-cell buildings: houses and shops are the most common sprites of a medium
// city, so their shapes are held here, not only their sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "art_fixture.h"
#include "plume_shape.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/scene.h"

namespace gw {
namespace {

using test::Sprite;
using test::StoredSprite;

constexpr int Medium = 500;

bool IsGreen(int c) { return c >= 57 && c <= 74; }
bool IsGlass(int c) { return c >= 83 && c <= 89; }
bool IsGrey(int c) { return c >= 154 && c <= 170; }
// Grass, or grass darkened along the lot's lower rim.
bool IsLawn(int c) {
    for (int g = 57; g <= 74; ++g)
        if (c == g || c == art::DarkerOf(static_cast<int16_t>(g))) return true;
    return false;
}

int LightOf(int c) {
    const uint32_t rgb = art::ProgramColours[c];
    return 299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF);
}

const StoredSprite& MediumSprite(int tile) {
    const StoredSprite* s = Sprite(Medium + tile);
    EXPECT_NE(s, nullptr) << "no medium sprite " << tile;
    static const StoredSprite none;
    return s ? *s : none;
}

TEST(MediumBuildings, HousesStandOnALawnThatShowsRoundTheFrontTip) {
    // A house drawn out to the lot's edges is a blob of roof and wall: the front two rows of
    // the lot stay grass.
    for (int tile = 112; tile <= 123; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        for (int y = s.Height - 2; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = s.Pic.At(x, y);
                if (c == TransparentPixel) continue;
                EXPECT_TRUE(IsLawn(c)) << "house " << tile << " covers its lawn at " << x << "," << y << " with " << c;
            }
    }
}

TEST(MediumBuildings, HousesHaveAWallUnderTheirRoof) {
    // Somewhere on the house a column shows at least four pixels of one wall tone straight
    // under a roof of another colour: a box of wall, not a roof sitting on the grass.
    for (int tile = 112; tile <= 123; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        int best = 0;
        for (int x = 0; x < s.Width; ++x)
            for (int y = 1; y < s.Height; ++y) {
                const int c = s.Pic.At(x, y), above = s.Pic.At(x, y - 1);
                if (c == TransparentPixel || above == TransparentPixel || above == c || IsGreen(c)) continue;
                int run = 0;
                while (y + run < s.Height && s.Pic.At(x, y + run) == c) ++run;
                best = std::max(best, run);
            }
        EXPECT_GE(best, 4) << "house " << tile << " has no wall four pixels high";
    }
}

TEST(MediumBuildings, HouseRoofsAreNoDeeperThanTheWallUnderThem) {
    // A deep roof over a strip of wall is a red cap on the lawn. Up the door's column every
    // house shows a storey of wall over its door (three rows of one tone, room for a window
    // beside it), and no more roof above that than wall and door below.
    for (int tile = 112; tile <= 123; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        int door = -1, doorTop = -1;
        for (int x = 0; x < s.Width && door < 0; ++x)
            for (int y = 1; y + 1 < s.Height; ++y)
                if (s.Pic.At(x, y) == 128 && s.Pic.At(x, y + 1) == 128 && s.Pic.At(x, y - 1) != 128) {
                    door = x, doorTop = y;
                    break;
                }
        ASSERT_GE(door, 0) << "house " << tile << " has no door";
        int doorH = 0;
        while (doorTop + doorH < s.Height && s.Pic.At(door, doorTop + doorH) == 128) ++doorH;
        const int wall = s.Pic.At(door, doorTop - 1);
        int wallH = 0;
        while (doorTop - 1 - wallH >= 0 && s.Pic.At(door, doorTop - 1 - wallH) == wall) ++wallH;
        int top = 0;
        while (top < s.Height && s.Pic.At(door, top) == TransparentPixel) ++top;
        const int roof = doorTop - wallH - top;
        EXPECT_GE(wallH, 3) << "house " << tile << " has " << wallH << " rows of wall over its door";
        EXPECT_LE(roof, wallH + doorH) << "house " << tile << " has " << roof << " rows of roof over " << wallH + doorH
                                       << " of wall";
    }
}

TEST(MediumBuildings, HouseEdgesStayInTheirOwnRampsShortOfBlack) {
    // A black outline round a sixteen-pixel house swallows its roof and walls into one dark
    // blob: above its lot no house pixel is darker than the darkest brick.
    for (int tile = 112; tile <= 123; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        for (int y = 0; y < s.Height - s.Width / 2; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (const int c = s.Pic.At(x, y); c != TransparentPixel && !IsGreen(c))
                    EXPECT_GE(LightOf(c), LightOf(33)) << "house " << tile << " has a near-black pixel " << c << " at " << x << "," << y;
    }
}

TEST(MediumBuildings, NeighbouringIdsOfADevelopmentAreClearlyDifferent) {
    // A development places ids that follow one another; pictures that differ only in a few
    // pixels make a row of them a stamp and not a street.
    auto differing = [](int a, int b) {
        const StoredSprite &p = MediumSprite(a), &q = MediumSprite(b);
        if (p.Width != q.Width) return 1.0;
        int drawn = 0, differ = 0;
        for (int y = 1; y <= std::min(p.Height, q.Height); ++y)
            for (int x = 0; x < p.Width; ++x) {
                const int c = p.Pic.At(x, p.Height - y), d = q.Pic.At(x, q.Height - y);
                if (c == TransparentPixel && d == TransparentPixel) continue;
                ++drawn;
                differ += c != d;
            }
        return drawn ? static_cast<double>(differ) / drawn : 0.0;
    };
    for (auto [first, last] : {std::pair{112, 123}, std::pair{124, 131}, std::pair{132, 135}, std::pair{138, 139},
                               std::pair{140, 143}, std::pair{144, 147}})
        for (int tile = first; tile < last; ++tile)
            EXPECT_GT(differing(tile, tile + 1), 0.3) << "sprites " << tile << " and " << tile + 1;
}

// Sprites whose every pixel is tested, for the tables below.
std::vector<int> Pixels(const StoredSprite& s) {
    std::vector<int> out;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            if (s.Pic.At(x, y) != TransparentPixel) out.push_back(s.Pic.At(x, y));
    return out;
}

// A shop's accent: what is neither grey, earth nor window glass.
bool IsAccent(int c) { return c != TransparentPixel && !IsGrey(c) && !(c >= 115 && c <= 133) && !IsGlass(c); }

// A shop's accent as runs down its columns: the highest runs are the sign on the roof, the
// rest the awning (the lot's lower rim darkens what stands on it into other ramps, and is
// left out).
struct ShopAccent {
    struct Run {
        int X, Top, Bottom;
    };
    std::vector<Run> Awning, Sign;
};

ShopAccent AccentOf(const StoredSprite& s) {
    const int lotH = s.Width / 2, lotTop = s.Height - lotH;
    auto onRim = [&](int x, int y) { return y >= lotTop && art::OnLowerRim(x, y - lotTop, s.Width, lotH); };
    std::vector<ShopAccent::Run> runs;
    int top = s.Height;
    for (int x = 0; x < s.Width; ++x)
        for (int y = 0; y < s.Height; ++y) {
            if (!IsAccent(s.Pic.At(x, y)) || onRim(x, y)) continue;
            if (!runs.empty() && runs.back().X == x && runs.back().Bottom == y - 1) runs.back().Bottom = y;
            else runs.push_back({x, y, y});
            top = std::min(top, y);
        }
    ShopAccent out;
    for (const auto& r : runs) (r.Top == top ? out.Sign : out.Awning).push_back(r);
    return out;
}

bool IsShopWindow(int c) { return c >= 165 && c <= 167; }

// The longest unbroken run of timber tones down a column above the lot: a scaffold pole.
int LongestTimberRun(const StoredSprite& s, int x) {
    int run = 0, best = 0;
    for (int y = 0; y < s.Height - s.Width / 4; ++y) {
        const int c = s.Pic.At(x, y);
        run = c >= 115 && c <= 121 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// A shop's lit shop front, read off its sprite: the awning's top row and the door under it.
struct ShopFront {
    int AwningTop = -1, AwningColumns = 0, DoorColumns = 0, DoorBottom = -1;
    int Wall = 0;  // rows from the awning's top to the door's foot, in the door's columns
};

ShopFront FrontOf(const StoredSprite& s) {
    ShopFront out;
    for (const auto& r : AccentOf(s).Awning) {
        ++out.AwningColumns;
        out.AwningTop = std::max(out.AwningTop, r.Top);  // the front corner's, the lowest
        int y = r.Bottom + 1;
        // The lot's dark lower rim is no part of the door, though it shares its tones.
        const int lotTop = s.Height - s.Width / 2;
        while (y < s.Height && IsShopWindow(s.Pic.At(r.X, y)) &&
               !art::OnLowerRim(r.X, y - lotTop, s.Width, s.Width / 2))
            ++y;
        // A door is a dark run of three rows or more straight under the awning.
        if (y - (r.Bottom + 1) >= 3) {
            ++out.DoorColumns;
            out.DoorBottom = std::max(out.DoorBottom, y - 1);
            out.Wall = std::max(out.Wall, y - r.Top);
        }
    }
    return out;
}

TEST(MediumBuildings, ShopsWearAnAwningOverADoorAndOneSignOnTheirRoof) {
    // The large shop scaled down: an awning two rows deep along the lit face (at least four
    // columns), a dark door two columns wide under it, and one sign board of three by two
    // standing on the roof's front edge, a few rows over the awning. A bare slab with a
    // stripe is no shop, and one wearing white or windows over its shop floor is confetti:
    // the dark tones stand only under the awning and the sign, and pale glass only in the
    // display window hung straight under the awning (held below).
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        std::vector<int> colours;
        for (int p : Pixels(s)) {
            EXPECT_FALSE(p >= 154 && p <= 156) << "shop " << tile << " wears white " << p;
            if (std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
        }
        EXPECT_LE(colours.size(), 16u) << "shop " << tile << " is a patchwork";
        const ShopAccent accent = AccentOf(s);
        for (const auto& r : accent.Awning) {
            EXPECT_EQ(r.Bottom - r.Top, 1) << "shop " << tile << " awning is not two rows in column " << r.X << " from " << r.Top;
            EXPECT_LT(r.X, s.Width / 2) << "shop " << tile << " hangs its awning on the shaded face";
        }
        const ShopFront front = FrontOf(s);
        EXPECT_GE(front.AwningColumns, 4) << "shop " << tile << " has no awning along its lit face";
        EXPECT_EQ(front.DoorColumns, 2) << "shop " << tile << " has no door two columns wide under its awning";
        ASSERT_EQ(accent.Sign.size(), 3u) << "shop " << tile << " has no sign three columns wide";
        for (std::size_t i = 0; i < accent.Sign.size(); ++i) {
            const auto& r = accent.Sign[i];
            EXPECT_EQ(r.X, accent.Sign[0].X + static_cast<int>(i)) << "shop " << tile << " sign is broken";
            EXPECT_EQ(r.Top, accent.Sign[0].Top) << "shop " << tile << " sign is ragged";
            EXPECT_EQ(r.Bottom - r.Top, 1) << "shop " << tile << " sign is not two rows";
            EXPECT_GE(front.AwningTop - r.Bottom, 2) << "shop " << tile << " sign hangs on its awning";
            EXPECT_LE(front.AwningTop - r.Bottom, 6) << "shop " << tile << " sign stands off the roof's front edge";
        }
        for (int y = 1; y < s.Height - s.Width / 2; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = s.Pic.At(x, y), above = s.Pic.At(x, y - 1);
                if (IsShopWindow(c))
                    EXPECT_TRUE(IsAccent(above) || IsShopWindow(above)) << "shop " << tile << " has a dark opening at " << x << "," << y << " off its shop front";
            }
    }
}

TEST(MediumBuildings, ShopsShowADisplayWindowBesideTheirDoorUnderTheAwning) {
    // A box with an awning and a door and nothing else is a crate: the lit face reads awning
    // over window and door. Pale glass (83..88) stands only in two columns on the lit face,
    // each a run of two or three rows hanging straight from the awning, next to the door and
    // on the far side of it from the lit corner, over at least a row of plain wall before the
    // lot, so it is neither a second door nor a window up the wall.
    auto pale = [](int c) { return c >= 83 && c <= 88; };
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        const ShopAccent accent = AccentOf(s);
        std::vector<int> glassColumns, doorColumns;
        for (const auto& r : accent.Awning) {
            int y = r.Bottom + 1;
            if (IsShopWindow(s.Pic.At(r.X, y))) doorColumns.push_back(r.X);
            while (y < s.Height && pale(s.Pic.At(r.X, y))) ++y;
            const int rows = y - (r.Bottom + 1);
            if (rows == 0) continue;
            glassColumns.push_back(r.X);
            EXPECT_GE(rows, 2) << "shop " << tile << " window is a slit in column " << r.X;
            EXPECT_LE(rows, 3) << "shop " << tile << " window is a door in column " << r.X;
            const int under = s.Pic.At(r.X, y);
            // Wall, not the lot's paving or its rim.
            EXPECT_TRUE(under >= 115 && under <= 133) << "shop " << tile << " window stands on no wall in column " << r.X;
        }
        // Every pale pixel is one of those runs.
        int paleCount = 0, inWindow = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                if (!pale(s.Pic.At(x, y))) continue;
                ++paleCount;
                int up = y;
                while (up > 0 && pale(s.Pic.At(x, up - 1))) --up;
                const bool hung = up > 0 && IsAccent(s.Pic.At(x, up - 1)) &&
                                  std::find(glassColumns.begin(), glassColumns.end(), x) != glassColumns.end();
                inWindow += hung;
                EXPECT_TRUE(hung) << "shop " << tile << " has pale glass off its display window at " << x << "," << y;
            }
        EXPECT_EQ(paleCount, inWindow);
        ASSERT_EQ(glassColumns.size(), 2u) << "shop " << tile << " shows no display window two columns wide";
        EXPECT_EQ(glassColumns[1], glassColumns[0] + 1) << "shop " << tile << " window is split";
        ASSERT_EQ(doorColumns.size(), 2u) << "shop " << tile << " has no door two columns wide";
        // Window, then door, then the lit corner: the window on the far side of the door.
        EXPECT_EQ(doorColumns[0], glassColumns[1] + 1) << "shop " << tile << " window is not beside its door";
        EXPECT_LT(doorColumns[1], s.Width / 2 - 1) << "shop " << tile << " door takes its lit corner column";
        // Glass lit at the top: the window's top row no darker than its lowest.
        const int top = accent.Awning.front().Bottom + 1;
        int bottom = top;
        while (pale(s.Pic.At(glassColumns[0], bottom + 1))) ++bottom;
        EXPECT_GE(LightOf(s.Pic.At(glassColumns[0], top)), LightOf(s.Pic.At(glassColumns[0], bottom)))
            << "shop " << tile << " window is lit from below";
    }
}

TEST(MediumBuildings, ShopStreetsWearMoreThanOneWallTone) {
    // Eight shops in one wall tone make a row of stamps: their walls come in at least four
    // tones, and no two neighbouring ids share one. (Read off the shaded face, which is all
    // plain wall; the lit one is mostly awning, window and door.)
    std::vector<int> tones;
    int last = -1;
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        // The commonest earth on the shaded half (the lot is paving).
        std::array<int, 256> count{};
        for (int y = 0; y < s.Height; ++y)
            for (int x = s.Width / 2; x < s.Width; ++x)
                if (const int c = s.Pic.At(x, y); c >= 115 && c <= 133) ++count[c];
        const int wall = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
        EXPECT_NE(wall, last) << "shop " << tile << " wears its neighbour's wall";
        last = wall;
        if (std::find(tones.begin(), tones.end(), wall) == tones.end()) tones.push_back(wall);
    }
    EXPECT_GE(tones.size(), 4u);
}

TEST(MediumBuildings, ShopsStandAsTallAsAShopfrontNotACrate) {
    // A shop four or five rows tall under a roof as deep as its walls reads as a crate
    // beside the houses: from its awning's top down to the door's foot the lit wall stands at
    // least six rows, and the door comes down to two rows over the lot's front tip, so the
    // box stands on its lot and not over its rim.
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        const ShopFront front = FrontOf(s);
        ASSERT_GE(front.DoorBottom, 0) << "shop " << tile << " has no door";
        EXPECT_GE(front.Wall, 6) << "shop " << tile << " is a crate";
        EXPECT_EQ(front.DoorBottom, s.Height - 3) << "shop " << tile << " does not stand on its lot";
    }
}

TEST(MediumBuildings, ShopRoofsAreNoPalePads) {
    // A shop's roof in the light greys reads as a car park: no more than its lit rim is pale.
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        int pale = 0, drawn = 0;
        for (int y = 0; y < s.Height - 8; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = s.Pic.At(x, y);
                if (c == TransparentPixel) continue;
                ++drawn;
                pale += c >= 154 && c <= 156;
            }
        EXPECT_LT(pale * 6, drawn) << "shop " << tile << " is a pale pad";
    }
}

TEST(MediumBuildings, ShopsComeInMoreThanOneShape) {
    // Eight shops of one box make a street of stamps: their silhouettes (the top drawn row of
    // every column) take at least three different shapes.
    std::vector<std::vector<int>> shapes;
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        std::vector<int> outline(s.Width, -1);
        for (int x = 0; x < s.Width; ++x)
            for (int y = s.Height - 1; y >= 0; --y)
                if (s.Pic.At(x, y) != TransparentPixel) outline[x] = s.Height - y;
        if (std::find(shapes.begin(), shapes.end(), outline) == shapes.end()) shapes.push_back(outline);
    }
    EXPECT_GE(shapes.size(), 3u);
}

TEST(MediumBuildings, WorkshopsAreLowBoxesUnderOneGlazedSawStepWithAFlueOnAYard) {
    // The large shed scaled down: a low box (a tall one with a notch or a gable on a one-cell
    // lot reads as a post box), its roof one saw step with a strip of deep glass no more than
    // two rows deep and no white, and one flue a pixel wide standing free over it, no stack,
    // breathing one pixel of smoke at most. The yard's front rows stay paving.
    for (int tile = 132; tile <= 135; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        const int lotTop = s.Height - s.Width / 2;
        for (int y = s.Height - 2; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = s.Pic.At(x, y);
                if (c == TransparentPixel) continue;
                EXPECT_TRUE(IsGrey(c)) << "workshop " << tile << " covers its yard at " << x << "," << y;
            }
        auto drawn = [&](int x, int y) {
            const int c = x < 0 || x >= s.Width || y < 0 ? TransparentPixel : s.Pic.At(x, y);
            return c != TransparentPixel && !(c >= 212 && c <= 219);
        };
        auto topOf = [&](int x) {
            int y = 0;
            while (y < s.Height && !drawn(x, y)) ++y;
            return y;
        };
        int glass = 0, white = 0, smoke = 0, roofTop = s.Height, flue = 0;
        for (int x = 0; x < s.Width; ++x) {
            int strip = 0;
            for (int y = 0; y < s.Height - 2; ++y) {
                const int c = s.Pic.At(x, y);
                const bool g = c >= 86 && c <= 89;
                glass += g;
                strip = g ? strip + 1 : 0;
                EXPECT_LE(strip, 2) << "workshop " << tile << " glazing is deeper than a saw step in column " << x;
                white += y < lotTop && c >= 154 && c <= 156;
                smoke += c >= 212 && c <= 219;
            }
            // A column standing over both its neighbours is the flue; the roof is the rest.
            const int here = topOf(x), beside = std::min(topOf(x - 1 < 0 ? x : x - 1), topOf(x + 1 < s.Width ? x + 1 : x));
            if (here < beside && x > 0 && x + 1 < s.Width) {
                flue = std::max(flue, beside - here);
                roofTop = std::min(roofTop, beside);
            } else {
                roofTop = std::min(roofTop, here);
            }
        }
        EXPECT_GE(glass, 4) << "workshop " << tile << " has no glazed saw step";
        EXPECT_EQ(white, 0) << "workshop " << tile << " has white on its roof";
        EXPECT_LE(lotTop - roofTop, 6) << "workshop " << tile << " is a tall box";
        EXPECT_GE(flue, 2) << "workshop " << tile << " has no flue";
        EXPECT_LE(flue, 4) << "workshop " << tile << " has a tall stack";
        EXPECT_LE(smoke, 1) << "workshop " << tile << " smokes a plume";
    }
}

TEST(MediumBuildings, WorksSawsAreTwoBaysOfDarkGlassWithNoWhiteBesideThem) {
    // Three or four glazed teeth with white crests between them are a zebra over a works
    // district: down any column a factory's or plant's roof crosses at most two strips of
    // glass (and both somewhere), and no glass pixel has a white crest straight above it
    // (under the front strip stands the wall, whose lit corner may be pale).
    for (int tile : {158, 159, 160, 161, 188, 189, 190, 191, 192, 193}) {
        const StoredSprite& s = MediumSprite(tile);
        int most = 0, whiteBeside = 0;
        for (int x = 0; x < s.Width; ++x) {
            int strips = 0;
            bool in = false;
            for (int y = 0; y < s.Height; ++y) {
                const int c = s.Pic.At(x, y);
                const bool g = IsGlass(c);
                strips += g && !in;
                in = g;
                if (!g) continue;
                const int above = y == 0 ? TransparentPixel : s.Pic.At(x, y - 1);
                whiteBeside += above >= 154 && above <= 156;
            }
            most = std::max(most, strips);
        }
        EXPECT_EQ(most, 2) << "works " << tile << " saw is not two bays";
        EXPECT_EQ(whiteBeside, 0) << "works " << tile << " has white stripes beside its glass";
    }
}


TEST(MediumBuildings, WorksRoofsCarryNoPaleGlassAndAtMostOneStack) {
    // Strips of pale sky glass on every saw turn an industrial district into noise: the
    // glazed teeth of the works are a sky blue no paler than 136, and a lot has one stack, or
    // none, whose plume starts at one puff of the first smoke index.
    struct Case {
        int First, Count, Stacks;
    };
    for (const Case& c : {Case{132, 4, 1}, Case{158, 4, 1}, Case{162, 4, 0}, Case{188, 6, 1}})
        for (int tile = c.First; tile < c.First + c.Count; ++tile) {
            int mouths = 0;
            for (int p : Pixels(MediumSprite(tile)))
                EXPECT_FALSE((p >= 83 && p <= 86) || p == 134 || p == 135) << "works " << tile << " has pale glass " << p;
            const StoredSprite& s = MediumSprite(tile);
            for (int y = 0; y < s.Height; ++y)
                for (int x = 0; x < s.Width; ++x)
                    mouths += s.Pic.At(x, y) == 213 && (x == 0 || s.Pic.At(x - 1, y) != 213) &&
                              (y + 1 == s.Height || s.Pic.At(x, y + 1) != 213);
            EXPECT_LE(mouths, c.Stacks) << "works " << tile << " has more stacks than it should";
        }
}

TEST(MediumBuildings, GabledWorksHallsEndInACleanEaveOnTheirShadedFace) {
    // Where a gable's shaded slope meets the wall under it, the slope's height rounding up
    // and down from column to column leaves a saw of single pixels, a dotted, jagged eave:
    // along the shaded face of the sheds and of the plants' brick hall the first wall pixel
    // under the roof climbs as a 2:1 stair with no pixel out of line, and is the eave's
    // shadow, a step darker than the wall.
    struct Case {
        int Tile;
        std::vector<int> Roof;
        int Wall, Eave;
    };
    std::vector<Case> cases;
    // The gabled ones: the long shed, the office by the containers and the tank shed; the
    // plants under a brick hall.
    const int shedWalls[4][2] = {{120, 121}, {54, 55}, {165, 166}, {40, 41}};
    for (int v : {0, 2, 3}) cases.push_back({162 + v, {157, 159, 160}, shedWalls[v][0], shedWalls[v][1]});
    for (int tile : {188, 192}) cases.push_back({tile, {163, 164, 165}, 32, 33});
    for (const Case& k : cases) {
        const StoredSprite& s = MediumSprite(k.Tile);
        auto roof = [&](int c) { return std::find(k.Roof.begin(), k.Roof.end(), c) != k.Roof.end(); };
        std::vector<int> eave(s.Width, -1);
        for (int x = 0; x < s.Width; ++x)
            for (int y = 1; y < s.Height; ++y) {
                const int c = s.Pic.At(x, y);
                if ((c == k.Wall || c == k.Eave) && roof(s.Pic.At(x, y - 1))) {
                    eave[x] = y;
                    EXPECT_EQ(c, k.Eave) << "sprite " << Medium + k.Tile << " has no eave shadow at " << x << "," << y;
                    break;
                }
            }
        int run = 0;
        for (int x = 0; x < s.Width; ++x) {
            run = eave[x] < 0 ? 0 : run + 1;
            if (run < 2) continue;
            EXPECT_LE(eave[x], eave[x - 1]) << "sprite " << Medium + k.Tile << "'s eave drops at column " << x;
            EXPECT_GE(eave[x], eave[x - 1] - 1) << "sprite " << Medium + k.Tile << "'s eave leaps at column " << x;
            if (run >= 3 && eave[x] < eave[x - 1])
                EXPECT_EQ(eave[x - 1], eave[x - 2]) << "sprite " << Medium + k.Tile << "'s eave is no 2:1 stair at " << x;
        }
        EXPECT_GE(std::count_if(eave.begin(), eave.end(), [](int y) { return y >= 0; }), 6)
            << "sprite " << Medium + k.Tile << " shows no shaded eave";
    }
}

TEST(MediumBuildings, WorksYardsCloseWithADarkRimNeverBlack) {
    // A works lot's grey yard on a light grey desktop melts into it unless its front keeps a
    // dark rim: along its two lower sides the rim is darker than the yard inside it, the
    // lower right side (turned from the light) no lighter than the lower left, and never the
    // near-black 169/170 that reads as a hole.
    for (int tile : {132, 135, 158, 161, 162, 165, 188, 193}) {
        const StoredSprite& s = MediumSprite(tile);
        const int w = s.Width, h = w / 2, top = s.Height - h;
        long left = 0, right = 0;
        int nLeft = 0, nRight = 0;
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (art::OnLowerRim(x, y, w, h)) {
                    const int c = s.Pic.At(x, top + y), in = s.Pic.At(x, top + y - 1);
                    EXPECT_GE(LightOf(c), LightOf(168)) << "works " << tile << " rim " << x << "," << y << " is " << c;
                    if (in >= 154 && in <= 166 && !art::OnLowerRim(x, y - 1, w, h))
                        EXPECT_LT(LightOf(c), LightOf(in)) << "works " << tile << " rim " << x << "," << y << " no darker than its yard";
                    (x >= w / 2 ? right : left) += LightOf(c);
                    ++(x >= w / 2 ? nRight : nLeft);
                }
        ASSERT_GT(nLeft * nRight, 0);
        EXPECT_LE(right / nRight, left / nLeft) << "works " << tile << " is lit on its lower right side";
    }
}

// The family of a tower's glass: sky blues, deep blues, teals, greys or other.
int GlassFamily(int c) {
    if (c >= 83 && c <= 89) return 1;
    if (c >= 134 && c <= 139) return 2;
    if (c >= 18 && c <= 24) return 3;
    if (IsGrey(c)) return 4;
    return 0;
}

TEST(MediumBuildings, TowersWearTheGlassTheyWearAtTheLargeSize) {
    // A tower that is teal at one zoom and grey at the next is another building: above its
    // lot, the commonest family of colour of each tower is the same at the medium and the
    // large size. (155 is left out: its large frame of concrete outcounts its pale glass.)
    auto commonest = [](const StoredSprite& s) {
        std::array<int, 5> count{};
        for (int y = 0; y < s.Height - s.Width / 2; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (const int c = s.Pic.At(x, y); c != TransparentPixel) ++count[GlassFamily(c)];
        return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    };
    for (int tile : {153, 154, 157, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187}) {
        const StoredSprite* large = Sprite(1000 + tile);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(commonest(MediumSprite(tile)), commonest(*large)) << "tower " << tile;
    }
}

TEST(MediumBuildings, AbandonedBlocksAreJaggedBoardedShellsWithNothingNearBlack) {
    // A brown heap on the roof reads as spilt chocolate, a wedge of near black as a tent: a
    // ruin is a block whose top silhouette has lost steps, its flat roof broken into a dark
    // grey hole, some windows boarded in wood, weeds on its lot, no brown on its top and no
    // pixel black (the holes go down to the dark greys, no further).
    for (int tile : {170, 171, 172, 173, 196, 197}) {
        const StoredSprite& s = MediumSprite(tile);
        int boards = 0, holes = 0, weeds = 0, brown = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int p = s.Pic.At(x, y);
                if (p == TransparentPixel) continue;
                EXPECT_FALSE(p >= 169 && p <= 170) << "ruin " << tile << " has a near-black pixel " << p;
                // Dark boards (on dark brick a pale one reads as a lit window) are two tones
                // crossed, each pixel beside and over the other tone; brown anywhere else
                // above the lot is a heap.
                auto at = [&](int dx, int dy) {
                    const int xx = x + dx, yy = y + dy;
                    return xx >= 0 && yy >= 0 && xx < s.Width && yy < s.Height ? int(s.Pic.At(xx, yy)) : -1;
                };
                const int other = p == 129 ? 131 : p == 131 ? 129 : -1;
                const bool darkBoard = other >= 0 && (at(-1, 0) == other || at(1, 0) == other) &&
                                       (at(0, -1) == other || at(0, 1) == other);
                boards += ((p >= 118 && p <= 120) || darkBoard) && y < s.Height - s.Width / 4;
                // Above the lot, where its darkened rim cannot add to the count.
                holes += p >= 166 && p <= 168 && y < s.Height - s.Width / 2;
                weeds += IsGreen(p);
            }
        EXPECT_GE(boards, 4) << "ruin " << tile << " has no boarded windows";
        EXPECT_GE(holes, 3) << "ruin " << tile << " has no hole in its roof";
        EXPECT_EQ(brown, 0) << "ruin " << tile << " carries a brown heap";
        EXPECT_GE(weeds, 3) << "ruin " << tile << " has no weeds";
        // The top silhouette, column by column: an intact block rises to one peak and falls,
        // a broken one turns up and down several times. Brown there is a heap on the roof.
        std::vector<int> top;
        for (int x = 0; x < s.Width; ++x) {
            int y = 0;
            while (y < s.Height && s.Pic.At(x, y) == TransparentPixel) ++y;
            top.push_back(y);
            if (y < s.Height - s.Width / 2) brown += s.Pic.At(x, y) >= 115 && s.Pic.At(x, y) <= 132;
        }
        int turns = 0, last = 0;
        for (std::size_t x = 1; x < top.size(); ++x) {
            const int d = top[x] - top[x - 1];
            if (d == 0) continue;
            const int sign = d > 0 ? 1 : -1;
            turns += last != 0 && sign != last;
            last = sign;
        }
        EXPECT_GE(turns, 3) << "ruin " << tile << " keeps an unbroken top";
    }
}

TEST(MediumBuildings, SitesAreSlabsOverDarkGapsUnderOneOpenFloorWithNoGlazing) {
    // A grey box with a grid of dark panes reads as a finished concrete block: above its lot
    // a medium site wears only grey, timber and its crane, no glass and no panes boxed in by
    // columns; tan scaffold poles run up its faces; one yellow beacon blinks where work goes
    // on, and a site works under a crane (only the tallest, 194 and 195: a crane on every
    // site is a forest of masts over the city) or raises dust of the smoke range. (Counted above the lot's middle, where the earth is
    // hidden.) Its poured storeys are pale slabs each over a dark one-row gap: walls solid
    // from slab to slab read as a finished grey block, so every poured storey shows its gap
    // as a dark line along both faces. Only the top storey stands open: open floors stacked
    // over each other are dark air behind thin lines, a lattice over a district of sites, so
    // dark grey more than a row deep stays rare (the shaded sides of the posts).
    auto light = [](int c) { return c >= 154 && c <= 160; };
    auto dark = [](int c) { return c >= 162 && c <= 169; };
    struct Case {
        int Tile, Poured;
    };
    // The pit (166) has no frame yet; the second crane look of a level is a storey behind.
    for (const Case& k : {Case{167, 1}, Case{168, 3}, Case{169, 2}, Case{194, 5}, Case{195, 4}}) {
        const int tile = k.Tile;
        const StoredSprite& s = MediumSprite(tile);
        auto at = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < s.Width && y < s.Height ? int(s.Pic.At(x, y)) : -1;
        };
        int drawn = 0, known = 0, beacon = 0, crane = 0, dust = 0, panes = 0, poles = 0, deep = 0, gaps = 0;
        for (int y = 0; y < s.Height - s.Width / 4; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = s.Pic.At(x, y);
                if (c == TransparentPixel) continue;
                ++drawn;
                EXPECT_FALSE((c >= 83 && c <= 106) || (c >= 134 && c <= 147)) << "site " << tile << " is glazed at " << x << "," << y;
                known += IsGrey(c) || (c >= 115 && c <= 121) || (c >= 127 && c <= 129);  // timber, rebar
                beacon += c == 226;
                crane += c >= 48 && c <= 55;
                // A gap: dark between pale slab rows, running on beside another gap pixel.
                auto gap = [&](int gx) { return dark(at(gx, y)) && light(at(gx, y - 1)) && light(at(gx, y + 1)); };
                gaps += gap(x) && (gap(x - 1) || gap(x + 1));
                if (y < s.Height - s.Width / 2) deep += dark(c) && dark(at(x, y - 1)) && dark(at(x, y + 1));
            }
        for (int16_t c : s.Pic.Pixels) dust += c >= 212 && c <= 219;
        // A pane: two or three dark pixels between two columns of pale concrete, each of them
        // pale a row above and below too.
        auto column = [&](int x, int y) {
            return y > 0 && y + 1 < s.Height && light(s.Pic.At(x, y - 1)) && light(s.Pic.At(x, y)) &&
                   light(s.Pic.At(x, y + 1));
        };
        for (int y = 0; y < s.Height; ++y)
            for (int x = 1; x + 1 < s.Width; ++x) {
                if (!column(x - 1, y) || !dark(s.Pic.At(x, y))) continue;
                int run = 0;
                while (x + run < s.Width && dark(s.Pic.At(x + run, y))) ++run;
                panes += run <= 3 && x + run < s.Width && column(x + run, y);
            }
        for (int x = 0; x < s.Width; ++x) {
            poles += LongestTimberRun(s, x) >= 3;
        }
        EXPECT_GE(known * 10, (drawn - crane) * 9) << "site " << tile << " wears other colours";
        EXPECT_LE(panes, 2) << "site " << tile << " has a grid of window panes";
        // A face's gap is a 2:1 stair, one pixel per column: each poured storey's gap runs
        // along both faces between the poles (which break it only at a face's ends and middle;
        // the lowest one sits on the foundation).
        EXPECT_GE(gaps, k.Poured * s.Width / 8) << "site " << tile << " has solid walls between its slabs";
        EXPECT_LE(deep, 16) << "site " << tile << " stands open below its top storey";
        EXPECT_GE(poles, 2) << "site " << tile << " has no scaffold poles";
        EXPECT_GE(beacon, 1) << "site " << tile << " has no beacon";
        const bool hasCrane = tile >= 194;
        if (hasCrane) EXPECT_GE(crane, 20) << "site " << tile << " has lost its crane";
        else {
            EXPECT_EQ(crane, 0) << "site " << tile << " has a crane of its own";
            EXPECT_GE(dust, 4) << "site " << tile << " raises no dust";
        }
    }
}

TEST(MediumBuildings, AbandonedHousesAreDarkerThanLiveOnesButNeverNearBlack) {
    // An empty house in the pale grey of a lived-in one reads as lived in: above its lot each
    // abandoned house is clearly darker than the live houses are on average, and still shows
    // nothing near black.
    auto meanLight = [](const StoredSprite& s, int& darkest) {
        long sum = 0, n = 0;
        darkest = 1 << 30;
        for (int y = 0; y < s.Height - s.Width / 2; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (const int c = s.Pic.At(x, y); c != TransparentPixel) {
                    sum += LightOf(c);
                    ++n;
                    darkest = std::min(darkest, LightOf(c));
                }
        return n ? sum / n : 0;
    };
    int unused = 0;
    long live = 0;
    for (int tile = 112; tile <= 123; ++tile) live += meanLight(MediumSprite(tile), unused);
    live /= 12;
    for (int tile : {138, 139}) {
        int darkest = 0;
        EXPECT_LT(meanLight(MediumSprite(tile), darkest) * 10, live * 9) << "abandoned house " << tile;
        // The shaded brick may go down to its darkest step, never to the greys of black.
        EXPECT_GE(darkest, LightOf(35)) << "abandoned house " << tile << " has a near-black pixel";
    }
}

TEST(MediumBuildings, AbandonedHouseHasTheLiveHousesTallWalls) {
    // The live houses stand a full storey of wall under a shallow roof; an empty house on the
    // old deep roof over a strip of wall reads as another kind of building in their street:
    // over the empty house's middle columns its grey walls outnumber its dark roof (and the
    // boards) by a clear margin, as a live house's walls do its roof.
    for (int tile : {138}) {
        const StoredSprite& s = MediumSprite(tile);
        int wall = 0, roof = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 4; x < 12; ++x) {
                const int c = s.Pic.At(x, y);
                wall += c >= 157 && c <= 168 && c != 161;
                roof += c >= 127 && c <= 131;
            }
        EXPECT_GE(wall * 4, roof * 5) << "abandoned house " << tile << ": " << wall << " wall pixels under " << roof
                                      << " of roof";
    }
}

TEST(MediumBuildings, AbandonedHouseRoofIsNoPatchwork) {
    // A pale ridge, three slope tones and a grey hole on one small roof read as blotches:
    // the top three drawn rows of the empty house (its roof) hold three colours at most.
    const StoredSprite& s = MediumSprite(138);
    int top = 0;
    while (top < s.Height && [&] {
        for (int x = 0; x < s.Width; ++x)
            if (s.Pic.At(x, top) != TransparentPixel) return false;
        return true;
    }())
        ++top;
    std::vector<int> colours;
    for (int y = top; y < top + 3 && y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            if (const int c = s.Pic.At(x, y); c != TransparentPixel && std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
    EXPECT_LE(colours.size(), 3u);
}

TEST(MediumBuildings, FactoriesSmokeOnePlumeThatGrowsLeansAndRises) {
    // One speck over a chimney does not move and a brown one reads as dirt: each medium works
    // has one plume, 8 to 10 rows over its stack, two pixels wide only at the mouth, three or
    // four from two rows up (not a stem) and four at the widest, leaning right, in still greys round a rising core of the cycling smoke. Not a cloud:
    // a big plume over every works swamps a district.
    for (int tile : {158, 159, 160, 161, 188, 189, 190, 191, 192, 193}) {
        const StoredSprite& s = MediumSprite(tile);
        const std::vector<test::SmokeLump> lumps = test::SmokeLumps(s.Pic);
        ASSERT_EQ(lumps.size(), 1u) << "works " << tile << " smokes no plume, or one whose core is in pieces, or more";
        const test::SmokeLump plume = test::PlumeAround(s.Pic, lumps[0]);
        const test::PlumeRows rows = test::RowsOf(plume);
        const int n = rows.Rows();
        EXPECT_GE(n, 8) << "works " << tile << " hardly smokes";
        EXPECT_LE(n, 10) << "works " << tile << " plume stands like a pole";
        EXPECT_LE(static_cast<int>(plume.size()), 30) << "works " << tile << " smokes a cloud";
        EXPECT_EQ(rows.Width[0], 2) << "works " << tile << " plume's mouth is not two pixels wide";
        EXPECT_GE(rows.Width[2], 3) << "works " << tile << " plume stands on a thin stem";
        EXPECT_EQ(*std::max_element(rows.Width.begin(), rows.Width.end()), 4) << "works " << tile << " plume's width";
        // The plume is three or four wide from its second row, so its growth shows in its
        // broadest puff, not in the mean of a round head against the foot.
        const int upperWidest = *std::max_element(rows.Width.begin() + n / 2, rows.Width.end());
        EXPECT_GT(upperWidest, rows.MeanWidth(0, 3)) << "works " << tile << " smoke does not grow";
        EXPECT_GT(rows.MeanMid(n - 3, n), rows.MeanMid(0, 3)) << "works " << tile << " smoke does not lean off";
        test::ExpectGreyBodyRisingCore(s.Pic, plume, "works " + std::to_string(tile));
    }
}

TEST(MediumBuildings, ShopsWearOneAccentOnEarthyWalls) {
    // A street of shops in pink walls, many awning colours and signs of another colour is
    // confetti: each shop has one accent (its awning's two tones and the sign's board) on
    // greys, earths and its window glass.
    for (int tile = 124; tile <= 131; ++tile) {
        std::vector<int> accents;
        for (int p : Pixels(MediumSprite(tile))) {
            EXPECT_FALSE(p >= 43 && p <= 47) << "shop " << tile << " is pink";
            if (IsGrey(p) || (p >= 115 && p <= 133) || IsGlass(p)) continue;
            if (std::find(accents.begin(), accents.end(), p) == accents.end()) accents.push_back(p);
        }
        // The lot's lower rim darkens whatever covers it: those are the accent too.
        int own = 0;
        for (int p : accents) {
            bool rim = false;
            for (int q : accents) rim |= q != p && art::DarkerOf(static_cast<int16_t>(q)) == p;
            own += !rim;
        }
        EXPECT_LE(own, 2) << "shop " << tile << " wears more than one accent";
    }
}

TEST(MediumBuildings, AbandonedBuildingsAreDirtyWithNoWindowBrighterThanItsWall) {
    // A maroon shell is taken for a fire and a pale board on a dark wall for a lit window, so
    // an empty block reads as an office at night: above its lot an abandoned building wears
    // no red, orange or pink and no glass, and every board or opening (timber or dark grey,
    // one or two pixels between two pixels of the same wall tone) is no lighter than that
    // wall. (Runs inside the dark of a hole are its broken edge.)
    auto warm = [](int c) { return c >= 26 && c <= 47; };
    auto glass = [](int c) { return (c >= 83 && c <= 106) || (c >= 134 && c <= 147); };
    for (int tile : {138, 139, 170, 171, 172, 173, 196, 197}) {
        const StoredSprite& s = MediumSprite(tile);
        for (int y = 0; y < s.Height - s.Width / 2; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int wall = s.Pic.At(x, y);
                if (wall == TransparentPixel) continue;
                EXPECT_FALSE(warm(wall)) << "abandoned " << tile << " wears red at " << x << "," << y;
                EXPECT_FALSE(glass(wall)) << "abandoned " << tile << " is glazed at " << x << "," << y;
                if (IsGreen(wall) || (wall >= 166 && wall <= 170)) continue;
                for (int run = 1; run <= 2 && x + run + 1 < s.Width; ++run) {
                    if (s.Pic.At(x + run + 1, y) != wall) continue;
                    bool patch = true;
                    for (int i = 1; i <= run; ++i) {
                        const int p = s.Pic.At(x + i, y);
                        patch = patch && p != wall && ((p >= 115 && p <= 132) || (p >= 162 && p <= 168));
                    }
                    for (int i = 1; patch && i <= run; ++i)
                        EXPECT_LE(LightOf(s.Pic.At(x + i, y)), LightOf(wall))
                            << "abandoned " << tile << " has a patch lighter than its wall at " << x + i << "," << y;
                }
            }
    }
}

TEST(MediumBuildings, SiteCranesAreOneMastWithAShortJibInsideTheirLot) {
    // Two thin masts at the sprite's far tips with a jib strung between them cross the
    // neighbouring lots like a drawing glitch: a crane is one mast two pixels wide, its
    // yellow kept off the outer eighth of the lot on each side, its jib no longer than a cell
    // along the lot's edge, a red load on its hook and the beacon on the jib.
    for (int tile : {194, 195}) {
        const StoredSprite& s = MediumSprite(tile);
        std::vector<int> mast;
        int left = s.Width, right = -1, load = 0, beaconOnJib = 0;
        for (int x = 0; x < s.Width; ++x) {
            int yellow = 0;
            for (int y = 0; y < s.Height; ++y) {
                const int c = s.Pic.At(x, y);
                if (c >= 48 && c <= 55) {
                    ++yellow;
                    left = std::min(left, x), right = std::max(right, x);
                }
                load += c >= 28 && c <= 32;
                beaconOnJib += c == 226 && y + 1 < s.Height && s.Pic.At(x, y + 1) >= 48 && s.Pic.At(x, y + 1) <= 55;
            }
            if (yellow >= 8) mast.push_back(x);
        }
        ASSERT_EQ(mast.size(), 2u) << "crane " << tile << " has no single two-pixel mast";
        EXPECT_EQ(mast[1], mast[0] + 1) << "crane " << tile << " stands on two masts";
        EXPECT_GE(left, s.Width / 8) << "crane " << tile << " reaches over the lot's left corner";
        EXPECT_LT(right, s.Width - s.Width / 8) << "crane " << tile << " reaches over the lot's right corner";
        // Jib, mast and counter-jib: about a cell (16 px, a pixel or two over at the most).
        EXPECT_LE(right - left + 1, 18) << "crane " << tile << " has a jib across the city";
        EXPECT_EQ(load, 4) << "crane " << tile << " carries no 2x2 red load";
        EXPECT_GE(beaconOnJib, 1) << "crane " << tile << " has no beacon on its jib";
    }
}

TEST(MediumBuildings, SiteCranesAreOliveLitOnlyUpTheMast) {
    // A dozen light yellow jibs over a district of sites are the loudest lines on screen: the
    // medium crane is ochre and olive, nothing lighter than 52 anywhere, and 52 only in the
    // mast's two columns (its lit side); the jib is the dark end of the ramp.
    for (int tile : {194, 195}) {
        const StoredSprite& s = MediumSprite(tile);
        std::vector<int> mast;
        for (int x = 0; x < s.Width; ++x) {
            int yellow = 0;
            for (int y = 0; y < s.Height; ++y) yellow += s.Pic.At(x, y) >= 48 && s.Pic.At(x, y) <= 55;
            if (yellow >= 8) mast.push_back(x);
        }
        ASSERT_FALSE(mast.empty()) << "crane " << tile;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = s.Pic.At(x, y);
                EXPECT_FALSE(c >= 48 && c <= 51) << "crane " << tile << " is bright yellow at " << x << "," << y;
                if (c == 52)
                    EXPECT_TRUE(x >= mast.front() && x <= mast.back()) << "crane " << tile << " has a lit jib at " << x << "," << y;
            }
    }
}

TEST(MediumBuildings, SitesShowTimberScaffoldAndABareDeckWithRebar) {
    // Grey poles on grey slabs make a site a grey store: at the medium size each face of a
    // framed site carries tan poles (runs of timber five rows and more, the front corner's
    // post and the hoist over it aside) at its side end and in its middle, and its top is a
    // bare deck with dark rebar stubs on it, not a frame of grey posts and beams. Poles every
    // few columns cross the slab lines into a check that shimmers like static at 1:1, so a
    // face carries no more than three and they stand at least four columns apart. The sites
    // without a crane hang their beacon on a short timber hoist, two or three rows over the
    // deck's back corner: a tall one with a light on top reads as an aerial.
    for (int tile : {167, 168, 169, 194, 195}) {
        const StoredSprite& s = MediumSprite(tile);
        const int hoist = s.Width / 2 - 1;
        int poles[2] = {0, 0}, rebar = 0, hoisted = 0, hoistRows = 0;
        std::vector<int> poleAt[2];
        for (int x = 0; x < s.Width; ++x) {
            const int best = LongestTimberRun(s, x);
            for (int y = 0; y < s.Height - s.Width / 4; ++y) {
                const int c = s.Pic.At(x, y);
                rebar += c >= 127 && c <= 129;
                if (c == 226 && y + 3 < s.Height) {
                    bool timber = true;
                    for (int k = 1; k <= 3; ++k) timber = timber && s.Pic.At(x, y + k) >= 115 && s.Pic.At(x, y + k) <= 121;
                    hoisted += timber;
                    if (timber) {
                        int run = 0;
                        while (y + 1 + run < s.Height && s.Pic.At(x, y + 1 + run) >= 115 && s.Pic.At(x, y + 1 + run) <= 121) ++run;
                        hoistRows = std::max(hoistRows, run);
                    }
                }
            }
            if (best >= 5 && x != hoist && x != hoist + 1) {
                const int face = x < s.Width / 2 ? 0 : 1;
                ++poles[face];
                poleAt[face].push_back(x);
            }
        }
        for (int face : {0, 1}) {
            const char* name = face == 0 ? "lit" : "shaded";
            EXPECT_GE(poles[face], 2) << "site " << tile << " has no timber scaffold on its " << name << " face";
            EXPECT_LE(poles[face], 3) << "site " << tile << " has a striped scaffold on its " << name << " face";
            for (size_t i = 1; i < poleAt[face].size(); ++i)
                EXPECT_GE(poleAt[face][i] - poleAt[face][i - 1], 4)
                    << "site " << tile << " has poles crowded at " << poleAt[face][i] << " on its " << name << " face";
        }
        EXPECT_GE(rebar, 6) << "site " << tile << " has no rebar on its deck";
        if (tile < 194) {
            EXPECT_GE(hoisted, 1) << "site " << tile << " hangs its beacon on no timber hoist";
            // The hoist's timber under the beacon: its post over the deck and the deck row it stands on.
            EXPECT_LE(hoistRows, 4) << "site " << tile << " raises its beacon on an aerial";
        }
    }
}

TEST(MediumBuildings, ShopSignsAreBarsWithoutLightDots) {
    // A board with two light dots on it is a pair of eyes: the shops peer over their roofs
    // like robots. Above its lot no shop has a pixel lighter than all four of its neighbours,
    // each of another colour.
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        for (int y = 1; y + 1 < s.Height - s.Width / 2; ++y)
            for (int x = 1; x + 1 < s.Width; ++x) {
                const int c = s.Pic.At(x, y);
                if (c == TransparentPixel) continue;
                bool dot = true;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int n = s.Pic.At(x + dx, y + dy);
                    dot = dot && n != TransparentPixel && n != c && LightOf(n) < LightOf(c);
                }
                EXPECT_FALSE(dot) << "shop " << tile << " has a light dot at " << x << "," << y;
            }
    }
}

TEST(MediumBuildings, AbandonedBlocksKeepRedOffTheirTopsAndOffTheGreyShells) {
    // Dark red under a bright red rim is a fire: no ruin's topmost pixel in any column is of
    // the red or orange ramps, and the grey shells wear none of them at all.
    for (int tile : {139, 170, 171, 172, 173, 196, 197}) {
        const StoredSprite& s = MediumSprite(tile);
        auto reddish = [](int c) { return c >= 26 && c <= 47; };
        for (int x = 0; x < s.Width; ++x)
            for (int y = 0; y < s.Height; ++y)
                if (const int c = s.Pic.At(x, y); c != TransparentPixel) {
                    EXPECT_FALSE(reddish(c)) << "ruin " << tile << " has a red top at column " << x;
                    break;
                }
        if (tile % 2 == 0)
            for (int y = 0; y < s.Height - s.Width / 2; ++y)
                for (int x = 0; x < s.Width; ++x)
                    EXPECT_FALSE(reddish(s.Pic.At(x, y))) << "grey ruin " << tile << " wears red at " << x << "," << y;
    }
}

TEST(MediumBuildings, WoodsAreRoundCrownsLitFromTheUpperLeftOnTrunks) {
    // Speckles of green whose density shows only as a change of hue read as rough lawn: each
    // medium wood shows at least one trunk under a crown, and its crowns are lit, a lit pixel
    // finding a shaded one of its crown below and to its right more often than above and to
    // its left. Crowns are green or yellow-green; the wood's grass wears 70..71.
    auto lit = [](int c) { return (c >= 64 && c <= 67) || c == 60 || c == 61; };
    auto shade = [](int c) { return c == 63 || c == 69 || c == 72; };
    for (int tile = 6; tile <= 12; ++tile) {
        const StoredSprite& s = MediumSprite(tile);
        auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < s.Width && y < s.Height ? int(s.Pic.At(x, y)) : -1; };
        int trunks = 0, litPixels = 0, lowerRight = 0, upperLeft = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                const int c = at(x, y);
                if (c >= 127 && c <= 131 && at(x, y - 1) >= 60 && at(x, y - 1) <= 74) ++trunks;
                if (!lit(c)) continue;
                ++litPixels;
                for (int d = 1; d <= 2; ++d) {
                    lowerRight += shade(at(x + d, y + d)) || shade(at(x + d, y)) || shade(at(x, y + d));
                    upperLeft += shade(at(x - d, y - d)) || shade(at(x - d, y)) || shade(at(x, y - d));
                }
            }
        EXPECT_GE(trunks, 1) << "wood " << tile << " has no tree on a trunk";
        ASSERT_GT(litPixels, 0) << "wood " << tile << " has no lit crown";
        EXPECT_GT(lowerRight, upperLeft) << "wood " << tile << " is not lit from the upper left";
    }
}

}  // namespace
}  // namespace gw
