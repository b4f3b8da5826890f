// The large one-cell houses and first building sites: their roofs and frames are what make
// them read in a grown city, so their tones are held here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "art_fixture.h"

namespace gw {
namespace {

using test::Sprite;

constexpr int Large = 1000;

int Count(const art::Picture& pic, int colour) {
    int n = 0;
    for (int16_t c : pic.Pixels) n += c == colour;
    return n;
}

// Each house's roof ramp (rim, top, left), as the houses pick it (the brick house under slate,
// not red on red); houses whose walls share their roof's tones are left out.
struct HouseRoof {
    int Tile;
    std::array<int, 3> Tones;
};
constexpr std::array<int, 3> Red{28, 29, 31}, Terracotta{36, 37, 38}, DarkGrey{160, 162, 164}, Wood{119, 120, 127};

TEST(LargeHouses, BothSlopesAndTheRimShowInTheirOwnTones) {
    const HouseRoof houses[] = {{112, Red}, {113, Terracotta}, {114, Wood}, {115, DarkGrey}, {116, Terracotta},
                                {117, Red}, {118, DarkGrey},   {120, Wood}, {122, Terracotta}};
    for (const HouseRoof& h : houses) {
        const auto* s = Sprite(Large + h.Tile);
        ASSERT_NE(s, nullptr) << h.Tile;
        EXPECT_GE(Count(s->Pic, h.Tones[0]), 4) << "eave and ridge rim of " << h.Tile;
        EXPECT_GE(Count(s->Pic, h.Tones[1]), 6) << "lit slope of " << h.Tile;
        EXPECT_GE(Count(s->Pic, h.Tones[2]), 6) << "shaded slope of " << h.Tile;
    }
}

TEST(LargeHouses, GardenGreensStayOutOfTheNeonEnd) {
    // A garden in the light greens outshines its house: 64..66 are only the lawn's sunlit
    // upper edge, and the lighter tufts stay a few among the middle greens.
    for (int tile = 112; tile < 124; ++tile) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const int w = 32, h = 16, top = s->Height - h;
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c < 64 || c > 66) continue;
                const bool upperRim = y >= top && y - top < h / 2 && art::InDiamond(x, y - top, w, h) &&
                                      !art::InDiamond(x, y - top - 1, w, h);
                EXPECT_TRUE(upperRim) << tile << " wears " << c << " at " << x << "," << y;
            }
        int middle = 0;
        for (int g = 68; g <= 70; ++g) middle += Count(s->Pic, g);
        EXPECT_GE(middle, 3 * Count(s->Pic, 67)) << tile << " is a field of light tufts";
    }
}

// The first sites stand columns on their slab: the rust of rebar tips shows on each, and
// the later look has more of them than the first.
TEST(LargeSites, FirstSitesRaiseRebarOnTheSlab) {
    const auto* a = Sprite(Large + 136);
    const auto* b = Sprite(Large + 137);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const int tipsA = Count(a->Pic, 39) + Count(a->Pic, 40) + Count(a->Pic, 41);
    const int tipsB = Count(b->Pic, 39) + Count(b->Pic, 40) + Count(b->Pic, 41);
    EXPECT_GE(tipsA, 2 * 3);
    EXPECT_GT(tipsB, tipsA);
}


// A one-cell site is a fenced plot, not a toadstool: a fence of dark timber shows on both
// sides of the lot, and nothing on it rises higher than a storey.
TEST(LargeSites, FirstSitesAreLowFencedPlots) {
    for (int tile : {136, 137}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        int left = 0, right = 0, highest = pic.Height;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) {
                const int c = pic.At(x, y);
                if (c == TransparentPixel) continue;
                highest = std::min(highest, y);
                if (c >= 127 && c <= 131) (x < pic.Width / 2 ? left : right) += 1;
            }
        EXPECT_GE(left, 6) << tile << " has no fence on its left";
        EXPECT_GE(right, 6) << tile << " has no fence on its right";
        // The footprint's top row is pic.Height - 16.
        EXPECT_GE(highest, pic.Height - 16 - 7) << tile << " stands too tall for a plot";
    }
}

// The larger sites read as concrete floors under timber formwork, warm and not a grey
// cage: timber shows on every one, less of it than concrete, and each carries the yellow
// beacon.
TEST(LargeSites, SitesCarryTimberFormworkOnConcreteAndABeacon) {
    for (int tile : {166, 167, 168, 169, 194, 195}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        const int w = pic.Width, h = w / 2, top = pic.Height - h;
        int timber = 0, concrete = 0, beacon = 0;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = pic.At(x, y);
                if (c == TransparentPixel) continue;
                beacon += c == 226;
                // Not the front of the lot, where the sand lies; nor the earth's own tones.
                if (y >= top && art::InDiamond(x, y - top, w, h) && y > top + h / 2) continue;
                timber += c >= 115 && c <= 119;
                concrete += c >= 158 && c <= 166;
            }
        EXPECT_GE(timber, 30) << tile << " shows no formwork";
        EXPECT_GT(concrete, timber) << tile << " is more timber than concrete";
        EXPECT_GE(beacon, 1) << tile << " has no beacon";
    }
}

// A crane's jib is a truss: between its chords the sky shows on every other pair of
// columns, where a bare bar would be solid.
TEST(LargeSites, CraneJibsAreLattices) {
    for (int tile : {169, 194, 195}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        auto yellow = [&](int x, int y) {
            const int c = pic.At(x, y);
            return c >= 48 && c <= 56;
        };
        int holes = 0;
        for (int y = 1; y + 1 < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x)
                holes += pic.At(x, y) == TransparentPixel && yellow(x, y - 1) && yellow(x, y + 1);
        EXPECT_GE(holes, 6) << tile << " has a solid jib";
    }
}

bool IsSmoke(int c) { return c >= 212 && c <= 219; }

// The smoke pixels of a sprite split into connected lumps: pixels touching side by side or above.
std::vector<std::vector<std::pair<int, int>>> Puffs(const art::Picture& pic) {
    std::vector<int> seen(pic.Pixels.size(), 0);
    std::vector<std::vector<std::pair<int, int>>> out;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            if (!IsSmoke(pic.At(x, y)) || seen[y * pic.Width + x]) continue;
            std::vector<std::pair<int, int>> puff, todo{{x, y}};
            seen[y * pic.Width + x] = 1;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                puff.push_back({px, py});
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= pic.Width || ny >= pic.Height) continue;
                    if (!IsSmoke(pic.At(nx, ny)) || seen[ny * pic.Width + nx]) continue;
                    seen[ny * pic.Width + nx] = 1;
                    todo.push_back({nx, ny});
                }
            }
            out.push_back(puff);
        }
    return out;
}

// Smoke over every shed swamps a district: the one-cell workshops and the sheds stand cold,
// and each factory and plant smokes one plume, even where it has two or three stacks. The
// plume is a few overlapping puffs, each mostly one index, one more than the puff below:
// going up a column the index holds or rises by one, never falls, so the cycle hands each
// colour up the plume; and most pixels share their index with the one below, where a plume
// laid one index a row reads as a striped hat.
TEST(LargeSmoke, OnlyFactoriesAndPlantsSmokeOnePlumeThatClimbs) {
    struct Works {
        int First, Count, Puffs;
    };
    for (const Works& w : {Works{132, 4, 0}, Works{162, 4, 0}, Works{158, 4, 3}, Works{188, 6, 3}})
        for (int tile = w.First; tile < w.First + w.Count; ++tile) {
            const auto* s = Sprite(Large + tile);
            ASSERT_NE(s, nullptr) << tile;
            const art::Picture& pic = s->Pic;
            if (w.Puffs == 0) {
                EXPECT_TRUE(Puffs(pic).empty()) << tile << " smokes";
                continue;
            }
            EXPECT_EQ(Puffs(pic).size(), 1u) << tile << " smokes no plume, or more than one";
            int same = 0, climbs = 0;
            std::set<int> indices;
            for (int y = 0; y < pic.Height; ++y)
                for (int x = 0; x < pic.Width; ++x) {
                    if (!IsSmoke(pic.At(x, y))) continue;
                    indices.insert(pic.At(x, y));
                    if (y + 1 >= pic.Height || !IsSmoke(pic.At(x, y + 1))) continue;
                    const int step = (pic.At(x, y) - pic.At(x, y + 1) + 8) % 8;
                    EXPECT_LE(step, 1) << tile << " smoke falls at " << x << "," << y;
                    (step == 0 ? same : climbs)++;
                }
            EXPECT_GE(static_cast<int>(indices.size()), w.Puffs) << tile << " smokes too few puffs";
            EXPECT_GE(same, 2 * climbs) << tile << " smoke is striped row by row";
        }
}

// The plume is one soft shape over the stack, not a chain across the district: its puffs
// (one index each) widen as they climb, each one's middle a pixel or so right of the one
// below rather than a rigid stair, and the whole plume stays within a tile and a half.
TEST(LargeSmoke, APlumeWidensAndDriftsGentlyAsItRises) {
    for (int tile : {158, 161, 188, 190, 193}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        std::map<int, std::vector<std::pair<int, int>>> byIndex;
        int top = pic.Height, bottom = -1;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x)
                if (IsSmoke(pic.At(x, y))) {
                    byIndex[pic.At(x, y)].push_back({x, y});
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(byIndex.size(), 3u) << tile;
        EXPECT_GE(bottom - top + 1, 6) << tile << " smokes a stub";
        EXPECT_LE(bottom - top + 1, 24) << tile << " plume stands over the district";
        // Puffs in climbing order: the lowest pixel row of each, bottom first.
        struct Seen {
            int Bottom, Left, Right;
            double MidX;
        };
        std::vector<Seen> puffs;
        for (const auto& [index, px] : byIndex) {
            Seen p{-1, pic.Width, -1, 0};
            for (auto [x, y] : px) p.Bottom = std::max(p.Bottom, y), p.Left = std::min(p.Left, x), p.Right = std::max(p.Right, x), p.MidX += x;
            p.MidX /= px.size();
            puffs.push_back(p);
        }
        std::sort(puffs.begin(), puffs.end(), [](const Seen& a, const Seen& b) { return a.Bottom > b.Bottom; });
        for (std::size_t i = 1; i < puffs.size(); ++i) {
            const Seen &low = puffs[i - 1], &high = puffs[i];
            EXPECT_GE(high.Right - high.Left, low.Right - low.Left) << tile << " smoke narrows as it climbs";
            EXPECT_GE(high.MidX - low.MidX, 0.4) << tile << " smoke rises straight up";
            EXPECT_LE(high.MidX - low.MidX, 2.5) << tile << " smoke leans off in a stair";
        }
    }
}

// The boarded windows: two tan planks with the dark inside showing between them.
int BoardedWindows(const art::Picture& pic) {
    int n = 0;
    for (int y = 1; y + 1 < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            const int c = pic.At(x, y);
            const bool tan = [](int t) { return t == 118 || t == 120; }(pic.At(x, y - 1));
            n += (c == 168 || c == 169) && tan && pic.At(x, y + 1) == pic.At(x, y - 1);
        }
    return n;
}

// An empty block drawn with only dim windows reads as a dull office: a ruin's windows gape
// dark, some nailed over with tan planks, and chunks are knocked out to the dark inside; the
// empty house has a hole in its roof.
TEST(LargeRuins, AbandonedBuildingsAreBoardedAndBroken) {
    for (int tile : {138, 139, 170, 171, 172, 173, 196, 197}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        int holes = 0, roofHole = 0;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) {
                holes += pic.At(x, y) == 169;
                roofHole += pic.At(x, y) == 132;
            }
        EXPECT_GE(BoardedWindows(pic), tile == 138 || tile == 139 ? 1 : 4) << tile << " has no boarded windows";
        EXPECT_GE(holes, 8) << tile << " has no dark window holes";
        if (tile == 138) EXPECT_GE(roofHole, 10) << "the empty house's roof is whole";
    }
}

// A ruin in near-black maroon with bright edges and a jagged crown reads as a fire: its walls
// are soot grey or the dullest brick, nothing is near black, and the roof edge of its one box is broken by a few notches two rows deep, not a saw-tooth.
// Grey rubble lies at its foot.
TEST(LargeRuins, RuinsAreColdShellsWithANotchedRoofEdge) {
    for (int tile : {139, 170, 171, 172, 173, 196, 197}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) {
                const int c = pic.At(x, y);
                EXPECT_FALSE((c >= 28 && c <= 32) || (c >= 36 && c <= 42)) << tile << " has live brick " << c << " at " << x << "," << y;
                EXPECT_NE(c, 131) << tile << " is near black at " << x << "," << y;
            }
        auto topOf = [&](int x) {
            int y = 0;
            while (y < pic.Height && pic.At(x, y) == TransparentPixel) ++y;
            return y;
        };
        int notches = 0;
        for (int x = 2; x + 2 < pic.Width; x += 2) {
            // A bite two rows deep out of the 2:1 edge; a wall's corner drops far more.
            const int dip = 2 * topOf(x) - topOf(x - 2) - topOf(x + 2);
            notches += dip >= 4 && dip <= 6;
        }
        EXPECT_GE(notches, 2) << tile << " stands to a clean edge";
        EXPECT_LE(notches, 4) << tile << " has a jagged crown";

        int rubble = 0;
        for (int y = pic.Height - pic.Width / 2; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) rubble += pic.At(x, y) >= 163 && pic.At(x, y) <= 165;
        EXPECT_GE(rubble, 3) << tile << " has no rubble at its foot";
    }
}

// The pixels of a sprite's two lower footprint sides, where its lot meets the desktop.
std::vector<int> LowerRim(const art::Picture& pic) {
    const int w = pic.Width, h = w / 2, top = pic.Height - h;
    std::vector<int> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (art::OnLowerRim(x, y, w, h)) out.push_back(pic.At(x, top + y));
    return out;
}

// A plaza of pale concrete inside an edge only a step darker melts into a near-white desktop:
// wherever grey shows on the lower sides of a tower's or a monument's lot it is a mid-dark
// grey (163 or darker).
TEST(LargeLots, PaleConcreteLotsCloseInAMidDarkEdge) {
    std::vector<int> tiles{251, 252, 255};
    for (int t = 148; t < 158; ++t) tiles.push_back(t);
    for (int t = 178; t < 188; ++t) tiles.push_back(t);
    for (int tile : tiles) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        for (int c : LowerRim(s->Pic))
            if (c >= 154 && c <= 170) EXPECT_GE(c, 163) << tile << " has a pale edge " << c;
    }
}

// Site earth close to the plain background's brown loses its edges on the plain backdrop:
// no earth on the lot takes the background's neighbours (122..126), and its lower sides,
// where earth shows, are a dark brown (128..132).
TEST(LargeSites, SiteEarthStandsClearOfThePlainBackground) {
    for (int tile : {136, 137, 166, 167, 194, 195}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        const int w = pic.Width, h = w / 2, top = pic.Height - h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (art::InDiamond(x, y, w, h)) {
                    const int c = pic.At(x, top + y);
                    EXPECT_FALSE(c >= 122 && c <= 126) << tile << " has earth " << c << " at " << x << "," << y;
                }
        for (int c : LowerRim(pic))
            if (c >= 115 && c <= 132) EXPECT_GE(c, 128) << tile << " has an earth edge near the background: " << c;
    }
}

}  // namespace
}  // namespace gw
