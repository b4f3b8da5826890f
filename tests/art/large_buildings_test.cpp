// The large one-cell houses and first building sites: their roofs and frames are what make
// them read in a grown city, so their tones are held here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "art_fixture.h"
#include "tools/artgen/build.h"
#include "tools/artgen/palette.h"
#include "plume_shape.h"

namespace gw {
namespace {

using test::Sprite;
using test::Luma;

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

// The neon end of the greens: on a lawn only its 1 px sunlit edge along the two upper sides.
bool NeonGreen(int c) { return c >= 64 && c <= 67; }

bool OnUpperRim(int x, int y, int w, int h) {
    return y < h / 2 && art::InDiamond(x, y, w, h) && !art::InDiamond(x, y - 1, w, h);
}

TEST(LargeHouses, GardenGreensStayOutOfTheNeonEnd) {
    // A garden in the light greens outshines its house: 64..67 are only the lawn's sunlit
    // upper edge, and the lighter tufts stay a few among the middle green.
    for (int tile = 112; tile < 124; ++tile) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const int w = 32, h = 16, top = s->Height - h;
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x)
                if (NeonGreen(s->Pic.At(x, y)))
                    EXPECT_TRUE(y >= top && OnUpperRim(x, y - top, w, h))
                        << tile << " wears " << s->Pic.At(x, y) << " at " << x << "," << y;
        int middle = 0;
        for (int g = 69; g <= 72; ++g) middle += Count(s->Pic, g);
        EXPECT_GE(middle, 3 * Count(s->Pic, 68)) << tile << " is a field of light tufts";
    }
}

TEST(LawnLots, GardensAroundFlatsAreAMidGreenWithOnlyALitEdge) {
    // Round the flats and towers the lawn is a ring a few pixels wide, and one in the neon
    // greens makes the loudest colour of a residential block. On the footprint's rows the
    // neon shows only as the upper sides' 1 px edge and a few lit crowns of the trees, and the
    // green the lawn is mostly laid in is no lighter than a mid green.
    for (int size : {500, 1000})
        for (int tile : {140, 141, 142, 143, 144, 145, 146, 147, 174, 175, 176, 177}) {
            const auto* s = Sprite(size + tile);
            ASSERT_NE(s, nullptr) << tile;
            const int w = s->Width, h = w / 2, top = s->Height - h;
            std::map<int, int> greens;
            int offRim = 0, total = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int c = s->Pic.At(x, top + y);
                    if (c < 64 || c > 74 || !art::InDiamond(x, y, w, h)) continue;
                    ++total;
                    ++greens[c];
                    offRim += NeonGreen(c) && !OnUpperRim(x, y, w, h);
                }
            ASSERT_GT(total, 0) << size + tile << " has no lawn";
            EXPECT_LE(offRim * 10, total) << size + tile << " lays " << offRim << " of " << total << " lawn pixels in neon";
            const int most = std::max_element(greens.begin(), greens.end(), [](auto a, auto b) {
                                 return a.second < b.second;
                             })->first;
            EXPECT_LE(Luma(most), Luma(69) - 8) << size + tile << " lawn is laid in " << most;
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
    for (int tile : {168, 169, 194, 195}) {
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

// A site's crane, as the eye finds it: the yellows' pixels, the bright ones among them, and
// the mast, the one run of columns that holds yellow eight pixels high.
struct SiteCrane {
    int Yellow = 0, Bright = 0, Left = -1, Right = -1;
    std::vector<int> Mast;
    int Reach = 0;  // how much farther the yellow runs out right of the mast than left: the jib's side
};

SiteCrane FindCrane(const art::Picture& pic) {
    SiteCrane c;
    for (int x = 0; x < pic.Width; ++x) {
        int column = 0;
        for (int y = 0; y < pic.Height; ++y) {
            const int p = pic.At(x, y);
            if (p < 48 || p > 55) continue;
            ++c.Yellow, ++column;
            c.Bright += p <= 50;
            if (c.Left < 0) c.Left = x;
            c.Right = x;
        }
        if (column >= 8) c.Mast.push_back(x);
    }
    if (!c.Mast.empty()) c.Reach = (c.Right - c.Mast.back()) - (c.Mast.front() - c.Left);
    return c;
}

// Sites stand by the dozen in a growing city: bright yellow over all of them is the loudest
// thing on screen. A crane stands only on the larger sites (at the medium size, where a view
// holds many more of them, only on the tallest), in olive, light only along its jib's top
// chord, and the other sites carry none of the yellows but their beacon.
bool SiteHasCrane(int size, int tile) { return tile >= (size == 500 ? 194 : 168); }

TEST(LargeSites, OnlyTheLargerSitesRaiseADullCrane) {
    for (int size : {500, 1000})
        for (int tile : {136, 137, 166, 167, 168, 169, 194, 195}) {
            const auto* s = Sprite(size + tile);
            ASSERT_NE(s, nullptr) << size + tile;
            const SiteCrane c = FindCrane(s->Pic);
            const bool crane = SiteHasCrane(size, tile);
            EXPECT_EQ(!c.Mast.empty(), crane) << size + tile << (crane ? " has lost its crane" : " raises a crane");
            if (!crane) {
                EXPECT_EQ(c.Yellow, 0) << size + tile << " wears yellow";
                continue;
            }
            // The top chord at most: a row of pixels no longer than half the sprite.
            EXPECT_LE(c.Bright, s->Width / 2) << size + tile << " has a bright yellow crane";
            EXPECT_GE(c.Yellow - c.Bright, 2 * c.Bright) << size + tile << " has a crane more bright than olive";
            // Inside the lot's width, clear of its far tips, where it would cross the neighbours.
            EXPECT_GE(c.Left, s->Width / 8) << size + tile << " reaches over the lot's left tip";
            EXPECT_LT(c.Right, s->Width - s->Width / 8) << size + tile << " reaches over the lot's right tip";
        }
}

// A jib lying just over the top storey reads as a handrail along the roof: the whole jib,
// down to the low end of its slope, stands clear over the frame's timber (the highest thing
// a storey holds), six rows at the large size and three at the medium one.
TEST(LargeSites, CraneJibsStandClearOverTheTopStorey) {
    for (auto [size, clear] : {std::pair{500, 3}, std::pair{1000, 6}})
        for (int tile : {168, 169, 194, 195}) {
            if (!SiteHasCrane(size, tile)) continue;
            const auto* s = Sprite(size + tile);
            ASSERT_NE(s, nullptr) << size + tile;
            const art::Picture& pic = s->Pic;
            const SiteCrane c = FindCrane(pic);
            ASSERT_FALSE(c.Mast.empty()) << size + tile;
            int jibLow = -1, storeyTop = pic.Height;
            for (int y = 0; y < pic.Height; ++y)
                for (int x = 0; x < pic.Width; ++x) {
                    const int p = pic.At(x, y);
                    const bool mast = std::find(c.Mast.begin(), c.Mast.end(), x) != c.Mast.end();
                    if (p >= 48 && p <= 55 && !mast) jibLow = std::max(jibLow, y);
                    if (p >= 116 && p <= 121) storeyTop = std::min(storeyTop, y);
                }
            ASSERT_GE(jibLow, 0) << size + tile << " has a mast and no jib";
            EXPECT_LE(jibLow + clear, storeyTop) << size + tile << " lays its jib along the roof";
        }
}

// Two looks of a level side by side with their jibs parallel read as one stamp repeated: the
// two cranes of a level turn their jibs to opposite sides of their masts.
TEST(LargeSites, TheTwoCranesOfALevelTurnOppositeWays) {
    for (int size : {500, 1000})
        for (int tile : {168, 194}) {
            if (!SiteHasCrane(size, tile)) continue;
            const auto *a = Sprite(size + tile), *b = Sprite(size + tile + 1);
            ASSERT_TRUE(a && b) << size + tile;
            const SiteCrane ca = FindCrane(a->Pic), cb = FindCrane(b->Pic);
            ASSERT_FALSE(ca.Mast.empty() || cb.Mast.empty()) << size + tile;
            EXPECT_LT(ca.Reach * cb.Reach, 0) << size + tile << " and " << size + tile + 1 << " lay their jibs alike";
            // Far enough out from the mast that the side is seen, not a pixel's lean.
            EXPECT_GE(std::abs(ca.Reach), 3) << size + tile;
            EXPECT_GE(std::abs(cb.Reach), 3) << size + tile + 1;
        }
}

// A pale cable two or three pixels wide beside the mast reads as a second mast: at the medium
// and large sizes a crane's cable is a dark grey line one pixel wide, six rows long at least,
// hanging straight down onto the red load.
TEST(LargeSites, CraneCablesAreOneDarkLineDownToTheLoad) {
    auto cable = [](int c) { return c >= 166 && c <= 168; };
    auto load = [](int c) { return c >= 28 && c <= 41; };
    for (int size : {500, 1000})
        for (int tile : {168, 169, 194, 195}) {
            if (!SiteHasCrane(size, tile)) continue;
            const auto* s = Sprite(size + tile);
            ASSERT_TRUE(s) << size + tile;
            const art::Picture& pic = s->Pic;
            int best = 0, bx = -1, by = -1;  // the longest dark run ending on the load
            for (int x = 0; x < pic.Width; ++x)
                for (int y = 0, run = 0; y < pic.Height; ++y) {
                    run = cable(pic.At(x, y)) ? run + 1 : 0;
                    if (run > best && y + 1 < pic.Height && load(pic.At(x, y + 1))) best = run, bx = x, by = y;
                }
            ASSERT_GE(best, 6) << size + tile << " hangs no dark cable onto its load";
            for (int y = by - best + 1; y <= by; ++y)
                for (int dx : {-1, 1}) {
                    const int c = pic.At(bx + dx, y);
                    EXPECT_FALSE(cable(c))
                        << size + tile << " cable is wider than a pixel at " << bx + dx << "," << y;
                }
        }
}

// How much of what two sprites draw differs, in percent, the second laid bottom-aligned over
// the first. Against the first's mirror image only the silhouette and the hue of each pixel
// count (the material's ramp, not its step): a copy turned round swaps its lit and shaded
// faces, so its exact colours differ while it is still the same stamp.
int PercentDiffering(const art::Picture& a, const art::Picture& b, bool mirror) {
    auto hue = [](int c) { return c >= 154 && c <= 170 ? 154 : c >= 115 && c <= 132 ? 115 : c >= 48 && c <= 56 ? 48 : c; };
    int drawn = 0, differ = 0;
    const int h = std::max(a.Height, b.Height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < a.Width; ++x) {
            const int ya = y - (h - a.Height), yb = y - (h - b.Height);
            const int ca = ya >= 0 ? a.At(mirror ? a.Width - 1 - x : x, ya) : TransparentPixel;
            const int cb = yb >= 0 ? b.At(x, yb) : TransparentPixel;
            if (ca == TransparentPixel && cb == TransparentPixel) continue;
            ++drawn;
            differ += mirror ? (ca == TransparentPixel) != (cb == TransparentPixel) || hue(ca) != hue(cb) : ca != cb;
        }
    return drawn ? differ * 100 / drawn : 0;
}

// A grown city lays many sites side by side: each level's two looks are two stages of work
// (a pit and a first floor; a frame and one a storey behind in scaffold), so they differ in a
// good share of their pixels, and as much when one of them is turned round.
TEST(LargeSites, TheTwoLooksOfALevelAreDifferentStagesNotMirrors) {
    for (int size : {500, 1000})
        for (int tile : {166, 168, 194}) {
            const auto *a = Sprite(size + tile), *b = Sprite(size + tile + 1);
            ASSERT_TRUE(a && b) << size + tile;
            ASSERT_EQ(a->Width, b->Width);
            for (bool mirror : {false, true})
                EXPECT_GE(PercentDiffering(a->Pic, b->Pic, mirror), mirror ? 25 : 45)
                    << size + tile << " and " << size + tile + 1 << (mirror ? " are mirrors" : " look alike");
        }
}

// The first two-cell look is the ground opened, not a frame: dark dug earth over much of the
// lot, a mat of rust rebar in it and an orange digger at its edge, none of the frame's
// concrete columns rising over it.
TEST(LargeSites, TheFirstTwoCellSiteIsAPitWithRebarAndADigger) {
    for (int size : {500, 1000}) {
        const auto* s = Sprite(size + 166);
        ASSERT_TRUE(s);
        const art::Picture& pic = s->Pic;
        const int w = pic.Width, h = w / 2, top = pic.Height - h;
        int lot = 0, dug = 0, rust = 0, digger = 0, highest = pic.Height;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = pic.At(x, y);
                if (c == TransparentPixel) continue;
                if (y >= top && art::InDiamond(x, y - top, w, h)) ++lot, dug += c >= 127 && c <= 130;
                rust += c == 41 || c == 42;
                digger += c >= 36 && c <= 40;
                // The beacon and its thin post aside, the highest thing on the lot.
                if (c >= 154 && c <= 170 && y < top && x != w / 2 && x != w / 2 - 1 && x != w / 2 + 1)
                    highest = std::min(highest, y);
            }
        EXPECT_GE(dug * 8, lot) << size + 166 << " has no pit dug";
        EXPECT_GE(rust, size == 500 ? 4 : 12) << size + 166 << " has no rebar";
        EXPECT_GE(digger, size == 500 ? 4 : 16) << size + 166 << " has no digger";
        EXPECT_GE(highest, top - (size == 500 ? 4 : 8)) << size + 166 << " raises a frame";
    }
}

// The stacks standing clear over a sprite's silhouette: narrow spikes of its skyline (its
// smoke left out), at most `maxW` columns wide and at least `rise` rows over the skyline
// beside them. Counted at each row as the narrow runs of columns reaching above it; the
// most at any one row is how many stand side by side.
int StacksOver(const art::Picture& pic, int maxW, int rise) {
    std::vector<int> top(pic.Width, pic.Height);
    const std::vector<char> plume = test::PlumeMask(pic);
    for (int x = 0; x < pic.Width; ++x)
        for (int y = 0; y < pic.Height; ++y)
            if (pic.At(x, y) != TransparentPixel && !plume[y * pic.Width + x]) {
                top[x] = y;
                break;
            }
    int most = 0;
    for (int y = 0; y < pic.Height; ++y) {
        int n = 0;
        for (int x = 0; x < pic.Width;) {
            if (top[x] > y) {
                ++x;
                continue;
            }
            int end = x, peak = top[x];
            while (end < pic.Width && top[end] <= y) peak = std::min(peak, top[end++]);
            n += end - x <= maxW && y - peak >= rise;
            x = end;
        }
        most = std::max(most, n);
    }
    return most;
}

// A works district reads as halls with a few smoking chimneys, not a hatch of posts: a
// factory or plant has one stack standing clear over its roofs, and it is the one that
// smokes; a workshop or warehouse has none, a low flue or vent at most.
TEST(WorksStacks, FactoriesStandOneStackShedsNone) {
    struct Size {
        int Offset, MaxW, Rise;
    };
    struct Works {
        int First, Count, Stacks;
    };
    for (const Size& z : {Size{Large, 6, 8}, Size{500, 3, 4}})
        for (const Works& w : {Works{132, 4, 0}, Works{162, 4, 0}, Works{158, 4, 1}, Works{188, 6, 1}})
            for (int tile = w.First; tile < w.First + w.Count; ++tile) {
                const auto* s = Sprite(z.Offset + tile);
                ASSERT_NE(s, nullptr) << z.Offset + tile;
                // The fifth plant stands a second, shorter stack beside its smoking one.
                EXPECT_EQ(StacksOver(s->Pic, z.MaxW, z.Rise), w.Stacks + (tile == 192)) << z.Offset + tile << " stacks";
            }
}

// A dense district repeats its works: plants and warehouses that differ only in paint read
// as one stamp. No two plants, and no two warehouses, share a silhouette at either size:
// their drawn masks (the smoke left out), laid foot to foot, differ in a good share of pixels.
TEST(WorksStacks, NoTwoWorksOfAKindShareASilhouette) {
    auto mask = [](const art::Picture& p) {
        const std::vector<char> plume = test::PlumeMask(p);
        std::vector<char> m(p.Width * p.Height);
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) m[y * p.Width + x] = p.At(x, y) != TransparentPixel && !plume[y * p.Width + x];
        return m;
    };
    for (int offset : {Large, 500})
        for (auto [first, count] : {std::pair{162, 4}, std::pair{188, 6}})
            for (int a = first; a < first + count; ++a)
                for (int b = a + 1; b < first + count; ++b) {
                    const auto *p = Sprite(offset + a), *q = Sprite(offset + b);
                    ASSERT_TRUE(p && q) << offset + a << " " << offset + b;
                    ASSERT_EQ(p->Pic.Width, q->Pic.Width);
                    const std::vector<char> mp = mask(p->Pic), mq = mask(q->Pic);
                    int both = 0, differ = 0;
                    for (int y = 1; y <= std::min(p->Pic.Height, q->Pic.Height); ++y)
                        for (int x = 0; x < p->Pic.Width; ++x) {
                            const bool c = mp[(p->Pic.Height - y) * p->Pic.Width + x], d = mq[(q->Pic.Height - y) * q->Pic.Width + x];
                            both += c || d;
                            differ += c != d;
                        }
                    // The lot's own diamond is shared by all: what differs stands on it.
                    const int lot = p->Pic.Width * p->Pic.Width / 4;
                    EXPECT_GT(differ * 10, (both - lot) * (offset == Large ? 2 : 1))
                        << offset + a << " and " << offset + b << " share a silhouette";
                }
}

// A works district places the same kinds over and over: no two factories, and no two
// plants, share one picture at either size, bar a few pixels, since one stamped along a
// street reads as a pattern, not a district.
TEST(WorksStacks, NoTwoWorksOfAKindShareAPicture) {
    auto differing = [](const art::Picture& p, const art::Picture& q) {
        if (p.Width != q.Width) return 1.0;
        int drawn = 0, differ = 0;
        for (int y = 1; y <= std::min(p.Height, q.Height); ++y)
            for (int x = 0; x < p.Width; ++x) {
                const int c = p.At(x, p.Height - y), d = q.At(x, q.Height - y);
                if (c == TransparentPixel && d == TransparentPixel) continue;
                ++drawn;
                differ += c != d;
            }
        return drawn ? static_cast<double>(differ) / drawn : 0.0;
    };
    for (int offset : {Large, 500})
        for (auto [first, count] : {std::pair{158, 4}, std::pair{188, 6}})
            for (int a = first; a < first + count; ++a)
                for (int b = a + 1; b < first + count; ++b) {
                    const auto *p = Sprite(offset + a), *q = Sprite(offset + b);
                    ASSERT_TRUE(p && q) << offset + a << " " << offset + b;
                    EXPECT_GT(differing(p->Pic, q->Pic), 0.1) << offset + a << " and " << offset + b << " look alike";
                }
}

// Smoke over every shed swamps a district: the warehouses stand cold, a one-cell workshop
// breathes one puff of at most two by two pixels, and each factory and plant smokes one
// plume off its stack, the tallest thing it has: the plume's lowest row sits on the highest
// thing the sprite draws.
TEST(LargeSmoke, OnlyFactoriesAndPlantsSmokeOnePlumeOffTheirTallestStack) {
    enum class Smoke { None, Puff, Plume };
    struct Works {
        int First, Count;
        Smoke Kind;
    };
    for (const Works& w : {Works{132, 4, Smoke::Puff}, Works{162, 4, Smoke::None}, Works{158, 4, Smoke::Plume},
                           Works{188, 6, Smoke::Plume}})
        for (int tile = w.First; tile < w.First + w.Count; ++tile) {
            const auto* s = Sprite(Large + tile);
            ASSERT_NE(s, nullptr) << tile;
            const art::Picture& pic = s->Pic;
            const std::vector<test::SmokeLump> lumps = test::SmokeLumps(pic);
            if (w.Kind == Smoke::None) {
                EXPECT_TRUE(lumps.empty()) << tile << " smokes";
                continue;
            }
            if (w.Kind == Smoke::Puff) {
                ASSERT_LE(lumps.size(), 1u) << tile << " smokes from more than one place";
                for (const test::SmokeLump& l : lumps) {
                    const test::PlumeRows rows = test::RowsOf(test::PlumeAround(pic, l));
                    EXPECT_LE(rows.Rows(), 2) << tile << " shed smokes a plume";
                    EXPECT_LE(*std::max_element(rows.Width.begin(), rows.Width.end()), 2) << tile << " shed smokes a plume";
                }
                continue;
            }
            ASSERT_EQ(lumps.size(), 1u) << tile << " smokes no plume, or one whose core is in pieces, or more than one";
            const test::SmokeLump plume = test::PlumeAround(pic, lumps[0]);
            const std::vector<char> mask = test::PlumeMask(pic);
            int plumeFoot = -1, highest = pic.Height;
            for (auto [x, y] : plume) plumeFoot = std::max(plumeFoot, y);
            for (int y = 0; y < pic.Height; ++y)
                for (int x = 0; x < pic.Width; ++x)
                    if (pic.At(x, y) != TransparentPixel && !mask[y * pic.Width + x]) highest = std::min(highest, y);
            EXPECT_GE(plumeFoot + 1, highest) << tile << " smoke floats over its stack";
            EXPECT_LE(plumeFoot, highest + 4) << tile << " smoke leaves a lower stack than the tallest";
        }
}

// The plume is one soft column, not beads, a stub or a pole: 18 to 22 rows over the stack,
// two pixels wide only at the mouth, already four wide two rows up (a two-pixel stem under the
// puffs reads as a lamp post) and growing to six to eight at the top, leaning right about a
// pixel every three rows; in still greys round its rising cycling core.
TEST(LargeSmoke, APlumeGrowsLeansAndClimbsAsOneColumn) {
    // The power plant's stack too: its steam is no smoke, so its one core is the stack's.
    for (int tile : {158, 159, 160, 161, 188, 189, 190, 191, 192, 193, 201}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const std::vector<test::SmokeLump> lumps = test::SmokeLumps(s->Pic);
        ASSERT_EQ(lumps.size(), 1u) << tile;
        const test::SmokeLump plume = test::PlumeAround(s->Pic, lumps[0]);
        const test::PlumeRows rows = test::RowsOf(plume);
        const int n = rows.Rows(), q = n / 4;
        EXPECT_GE(n, 18) << tile << " smokes a stub";
        EXPECT_LE(n, 22) << tile << " plume stands over the district like a pole";
        EXPECT_EQ(rows.Width[0], 2) << tile << " plume's mouth is not two pixels wide";
        EXPECT_GE(rows.Width[2], 4) << tile << " plume stands on a thin stem";
        EXPECT_GE(rows.MeanWidth(q, n - q), 5.0) << tile << " plume's middle is a wire";
        EXPECT_GE(rows.MeanWidth(n - q, n), 1.6 * rows.MeanWidth(0, q)) << tile << " smoke does not grow as it climbs";
        const int widest = *std::max_element(rows.Width.begin(), rows.Width.end());
        EXPECT_GE(widest, 6) << tile << " plume stays a thin worm";
        EXPECT_LE(widest, 8) << tile << " smokes a cloud";
        const double lean = (rows.MeanMid(n - q, n) - rows.MeanMid(0, q)) / (n - q);
        EXPECT_GE(lean, 0.18) << tile << " smoke rises straight up";
        EXPECT_LE(lean, 0.55) << tile << " smoke blows off flat";
        test::ExpectGreyBodyRisingCore(s->Pic, plume, std::to_string(tile));
    }
}

// The plume maker itself at both sizes and every jog: one lump standing on the mouth, the
// right height, one lean, widening from two pixels to its size's width, its grey body lit on
// the upper left and shaded on the lower right round the rising core.
TEST(LargeSmoke, ThePlumeMakerHoldsItsShapeForEveryJog) {
    struct Size {
        int TileW, MinRows, MaxRows, MinWide, MaxWide, StemTop, Notches;
    };
    for (const Size& z : {Size{32, 18, 22, 6, 8, 4, 2}, Size{16, 8, 10, 4, 4, 3, 0}})
        for (int variant = 0; variant < 4; ++variant) {
            const std::string what = std::to_string(z.TileW) + " " + std::to_string(variant);
            const std::vector<art::SmokePixel> pixels = art::PlumePixels(z.TileW, variant);
            const art::Picture pic = test::PlumePicture(pixels, 40, 40, 12, 35);
            const std::vector<test::SmokeLump> lumps = test::LumpsOf(pic, [](int c) { return c != TransparentPixel; });
            ASSERT_EQ(lumps.size(), 1u) << what << " plume in pieces";
            const test::PlumeRows rows = test::RowsOf(lumps[0]);
            EXPECT_GE(rows.Rows(), z.MinRows) << what;
            EXPECT_LE(rows.Rows(), z.MaxRows) << what;
            EXPECT_EQ(rows.Width[0], 2) << what << " mouth";
            EXPECT_GE(rows.Width[2], z.StemTop) << what << " thin stem under the puffs";
            // Each puff a lump of its own: where one sits on the next the column pinches in
            // (narrower than the row under it and than one of the two over it), or the puffs
            // melt into one smooth cone.
            int notches = 0;
            for (int i = 1; i + 2 < rows.Rows(); ++i)
                notches += rows.Width[i] < rows.Width[i - 1] && rows.Width[i] < std::max(rows.Width[i + 1], rows.Width[i + 2]);
            EXPECT_GE(notches, z.Notches) << what << " puffs melt into one cone";
            const int widest = *std::max_element(rows.Width.begin(), rows.Width.end());
            EXPECT_GE(widest, z.MinWide) << what;
            EXPECT_LE(widest, z.MaxWide) << what;
            EXPECT_GT(rows.Mid.back(), rows.Mid.front()) << what << " leans left";
            // Its foot stands on the mouth: the bottom row is the first over it.
            int foot = -1;
            for (auto [x, y] : lumps[0]) foot = std::max(foot, y);
            EXPECT_EQ(foot, 35) << what;
            test::ExpectGreyBodyRisingCore(pic, lumps[0], what);
            // The body: no white, lit where its upper-left corner shows, shaded where its
            // lower-right one does.
            std::set<std::pair<int, int>> at;
            for (const art::SmokePixel& p : pixels) at.insert({p.Dx, p.Dy});
            for (const art::SmokePixel& p : pixels) {
                if (test::IsSmokeIndex(p.Index)) continue;
                const bool upperLeft = !at.count({p.Dx - 1, p.Dy}) && !at.count({p.Dx, p.Dy + 1});
                const bool lowerRight = !at.count({p.Dx + 1, p.Dy}) && !at.count({p.Dx, p.Dy - 1});
                if (upperLeft && !lowerRight) EXPECT_LE(p.Index, 158) << what << " unlit corner at " << p.Dx << "," << p.Dy;
                if (lowerRight && !upperLeft) EXPECT_GE(p.Index, 162) << what << " unshaded corner at " << p.Dx << "," << p.Dy;
            }
            // Over the stem, each puff's outer lower-right rim is darker than every works roof
            // grey (157..163), all the way up: in a rim of the roofs' own tones the body melts
            // into the roof behind it and only the core shows, a bare stick.
            int top = 0;
            for (const art::SmokePixel& p : pixels) top = std::max(top, p.Dy);
            std::vector<int> rimOf(top + 1, 0), darkOf(top + 1, 0);
            for (const art::SmokePixel& p : pixels) {
                if (p.Dy == 0 || test::IsSmokeIndex(p.Index)) continue;
                if (at.count({p.Dx + 1, p.Dy}) && at.count({p.Dx, p.Dy - 1})) continue;
                ++rimOf[p.Dy];
                darkOf[p.Dy] += p.Index >= 164 && p.Index <= 165;
            }
            // The head's top row is its lit upper edge.
            for (int dy = 1; dy < top; ++dy)
                if (rimOf[dy] > 0) EXPECT_GE(darkOf[dy], 1) << what << " no dark rim on row " << dy;
        }
    // Jogs differ: a district of one plume over and over is ruled.
    auto outline = [](int variant) {
        std::set<std::pair<int, int>> at;
        for (const art::SmokePixel& s : art::PlumePixels(32, variant)) at.insert({s.Dx, s.Dy});
        return at;
    };
    EXPECT_NE(outline(0), outline(1));
}

// The power plant's stack smokes in the cycling range; its cooling towers steam, which is
// not smoke: still pale greys, never the white a near-white desktop swallows, rising well
// clear of the towers' open mouths.
TEST(LargeSmoke, ThePowerPlantSmokesAndItsTowersSteam) {
    for (int id : {Large + 201, 500 + 201}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        const art::Picture& pic = s->Pic;
        const int towers = pic.Width * 6 / 10;  // the towers stand left of the stack
        int stackSmoke = 0, towerSmoke = 0;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x)
                if (test::IsSmokeIndex(pic.At(x, y))) ++(x < towers ? towerSmoke : stackSmoke);
        EXPECT_GE(stackSmoke, id > 1000 ? 20 : 6) << id << " the stack does not smoke";
        EXPECT_EQ(towerSmoke, 0) << id << " the cooling towers give off chimney smoke";
        // The first row with a tower's dark mouth in it, and the highest pixel over the towers.
        int mouth = -1, top = -1;
        for (int y = 0; y < pic.Height && mouth < 0; ++y)
            for (int x = 0; x < towers; ++x) {
                const int c = pic.At(x, y);
                if (c != TransparentPixel && top < 0) top = y;
                if (c == 164) mouth = y;
            }
        ASSERT_GE(mouth, 0) << id << " no open mouth on the towers";
        EXPECT_GE(mouth - top, id > 1000 ? 10 : 5) << id << " steam does not rise over the towers";
        for (int y = top; y < mouth; ++y)
            for (int x = 0; x < towers; ++x) {
                const int c = pic.At(x, y);
                if (c == TransparentPixel) continue;
                EXPECT_TRUE(c >= 156 && c <= 163) << id << " steam pixel " << c << " at " << x << "," << y;
            }
    }
}

// The steam maker: in pale greys with its shade on the lower right, at both sizes and every
// jog; at the medium size in the plume's column, at the large a broad cloud out of the
// tower's mouth, one lump growing and leaning right, much wider than a chimney's plume (a
// plume-wide wisp over a cooling tower reads as a second chimney).
TEST(LargeSmoke, SteamIsAStillPaleColumnShadedLowerRight) {
    for (int tileW : {32, 16})
        for (int variant = 0; variant < 4; ++variant) {
            const std::string what = std::to_string(tileW) + " " + std::to_string(variant);
            const std::vector<art::SmokePixel> steam = art::SteamPixels(tileW, variant);
            std::set<std::pair<int, int>> at;
            for (const art::SmokePixel& p : steam) at.insert({p.Dx, p.Dy});
            if (tileW == 16) {
                std::set<std::pair<int, int>> plume;
                for (const art::SmokePixel& p : art::PlumePixels(tileW, variant)) plume.insert({p.Dx, p.Dy});
                EXPECT_EQ(at, plume) << what << " steam leaves the plume's shape";
            } else {
                const art::Picture pic = test::PlumePicture(steam, 48, 40, 20, 35);
                const std::vector<test::SmokeLump> lumps = test::LumpsOf(pic, [](int c) { return c != TransparentPixel; });
                ASSERT_EQ(lumps.size(), 1u) << what << " cloud in pieces";
                const test::PlumeRows rows = test::RowsOf(lumps[0]);
                const int n = rows.Rows(), q = n / 4;
                EXPECT_GE(n, 16) << what << " steam is a puff, not a cloud";
                EXPECT_GE(*std::max_element(rows.Width.begin(), rows.Width.end()), 10) << what << " steam is a wisp";
                EXPECT_GE(rows.Width[1], 5) << what << " steam leaves a pin-hole, not the tower's mouth";
                EXPECT_GT(rows.MeanWidth(n - q, n), rows.MeanWidth(0, q)) << what << " cloud does not spread";
                EXPECT_GT(rows.MeanMid(n - q, n), rows.MeanMid(0, q)) << what << " cloud leans left";
                // No row pinches the cloud into a stack of plates.
                for (int i = 1; i + 1 < n; ++i)
                    EXPECT_GE(rows.Width[i] + 2, std::min(rows.Width[i - 1], rows.Width[i + 1])) << what << " pinched at row " << i;
            }
            int shade = 0, lightUpperLeft = 0, edges = 0;
            for (const art::SmokePixel& p : steam) {
                EXPECT_TRUE(p.Index >= 156 && p.Index <= 163) << tileW << " " << variant << " index " << p.Index;
                const bool lowerRight = !at.count({p.Dx + 1, p.Dy}) && !at.count({p.Dx, p.Dy - 1});
                if (lowerRight) {
                    ++edges;
                    shade += p.Index >= 162;
                }
                if (!at.count({p.Dx - 1, p.Dy}) && !at.count({p.Dx, p.Dy + 1})) lightUpperLeft += p.Index <= 157;
            }
            EXPECT_EQ(shade, edges) << what << " a lower-right corner is not shaded";
            EXPECT_GT(lightUpperLeft, 0) << what;
        }
}

// The streak of light across a glass tower's faces, measured on its sprite from its glint,
// the glass's lightest tone, above the foot and podium: in each column that holds a short run
// of it (a lit corner is a long one), its middle row; then the line through those (rows
// climbed per column, and the row it crosses the sprite's middle at, from the bottom).
struct Streak {
    int Columns = 0;
    double Slope = 0, Row = 0;
};

Streak StreakOf(const art::Picture& pic, int glint, int footRows) {
    std::vector<double> mid(pic.Width, -1), steps, rows;
    for (int x = 0; x < pic.Width; ++x) {
        int count = 0, sum = 0;
        for (int y = 0; y < pic.Height - footRows; ++y)
            if (pic.At(x, y) == glint) ++count, sum += y;
        if (count == 0 || count > 6) continue;
        mid[x] = double(sum) / count;
        rows.push_back(pic.Height - mid[x]);
        // Steps up between neighbouring columns of one run: a jump is a streak on another
        // block, and a run along the 2:1 stair or flat is a lit roof edge.
        const double step = x > 0 && mid[x - 1] >= 0 ? mid[x - 1] - mid[x] : 0;
        if (step >= 0.7 && step < 5) steps.push_back(step);
    }
    Streak out;
    out.Columns = static_cast<int>(rows.size());
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    out.Slope = median(steps);
    out.Row = median(rows);
    return out;
}

// What a large shop wears besides its walls, roof, lot, glass and door: its accent.
bool ShopAccent(int c) {
    return c != TransparentPixel && !(c >= 154 && c <= 170) && !(c >= 115 && c <= 133) && !(c >= 83 && c <= 89);
}

double Hue(int index) {
    const uint32_t rgb = art::ProgramColours[index];
    const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 1e-6) return 0;
    double h = hi == r ? (g - b) / (hi - lo) : hi == g ? 2 + (b - r) / (hi - lo) : 4 + (r - g) / (hi - lo);
    return std::fmod(h * 60 + 360, 360);
}

using AccentRun = std::vector<std::pair<int, int>>;

// The shop's accent pixels in 4-connected runs, the topmost run first.
std::vector<AccentRun> AccentRuns(const art::Picture& pic) {
    std::vector<bool> seen(pic.Pixels.size(), false);
    std::vector<AccentRun> runs;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            if (seen[static_cast<std::size_t>(y) * pic.Width + x] || !ShopAccent(pic.At(x, y))) continue;
            AccentRun run{{x, y}};
            seen[static_cast<std::size_t>(y) * pic.Width + x] = true;
            for (std::size_t i = 0; i < run.size(); ++i)
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = run[i].first + dx, ny = run[i].second + dy;
                    if (nx < 0 || ny < 0 || nx >= pic.Width || ny >= pic.Height) continue;
                    const std::size_t at = static_cast<std::size_t>(ny) * pic.Width + nx;
                    if (seen[at] || !ShopAccent(pic.At(nx, ny))) continue;
                    seen[at] = true;
                    run.push_back({nx, ny});
                }
            runs.push_back(run);
        }
    return runs;
}

TEST(LargeShops, TheRoofSignStandsOnTheLitParapet) {
    // A sign board standing over the middle of the roof, with roof showing under its face,
    // floats a row over the building: on the lit half every column of the board's face
    // rests on the parapet (drawn, not the roof's top tone), not on open roof. (The board's
    // shaded end stands on the parapet strip beyond it, so its columns are not asked.)
    for (int tile = 124; tile <= 131; ++tile) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        // The roof's top tone: just inside its back corner, the top of the middle column.
        const int mid = s->Width / 2 - 1;
        int back = 0;
        while (back < s->Height && pic.At(mid, back) == TransparentPixel) ++back;
        const int roof = pic.At(mid, back + 1);
        const auto runs = AccentRuns(pic);
        ASSERT_FALSE(runs.empty()) << "shop " << tile << " has no sign";
        const AccentRun& sign = runs.front();
        std::map<int, int> count, foot;
        for (auto [x, y] : sign) ++count[pic.At(x, y)], foot[x] = std::max(foot[x], y);
        const int face = std::max_element(count.begin(), count.end(), [](auto p, auto q) { return p.second < q.second; })->first;
        int columns = 0;
        for (auto [x, y] : foot) {
            if (x >= mid || pic.At(x, y) != face) continue;
            ++columns;
            const int under = pic.At(x, y + 1);
            EXPECT_NE(under, TransparentPixel) << "shop " << tile << " sign hangs in the air in column " << x;
            EXPECT_NE(under, roof) << "shop " << tile << " sign floats over its roof in column " << x;
        }
        EXPECT_GE(columns, 4) << "shop " << tile << " has no sign board on its lit side";
    }
}

TEST(LargeShops, OneAwningRunsAlongTheLitFaceOverTheWindowAndDoor) {
    // Two short awnings at the bottom corners read as bumpers, not a shop front. Under the
    // sign the accent is one run: a band two to four rows deep laid down the lit face's
    // 2:1 stair over eight columns or more, ending two pixels or more short of the lit
    // corner column, nothing of it on the shaded face; right under it the shop window and
    // the door. And one accent: the awning's and the sign's tones keep to one hue.
    for (int tile = 124; tile <= 131; ++tile) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        const auto runs = AccentRuns(pic);
        ASSERT_EQ(runs.size(), 2u) << "shop " << tile << " wears its accent in other than a sign and one awning";
        std::map<int, std::pair<int, int>> rows;  // column -> the awning's top and bottom rows there
        for (auto [x, y] : runs[1]) {
            auto [it, fresh] = rows.try_emplace(x, y, y);
            it->second.first = std::min(it->second.first, y);
            it->second.second = std::max(it->second.second, y);
        }
        const int x0 = rows.begin()->first, x1 = rows.rbegin()->first;
        const int corner = s->Width / 2 - 1;  // the lit corner column
        EXPECT_GE(x1 - x0 + 1, 8) << "shop " << tile << " awning is a stub";
        EXPECT_LE(x1, corner - 3) << "shop " << tile << " awning reaches its lit corner column";
        EXPECT_EQ(static_cast<int>(rows.size()), x1 - x0 + 1) << "shop " << tile << " awning is broken";
        int glass = 0, door = 0;
        for (auto [x, r] : rows) {
            const int deep = r.second - r.first + 1;
            EXPECT_TRUE(deep >= 2 && deep <= 4) << "shop " << tile << " awning is " << deep << " rows deep at " << x;
            if (x + 2 <= x1) EXPECT_EQ(rows[x + 2].first, r.first + 1) << "shop " << tile << " awning leaves the face's stair at " << x;
            bool g = false, d = false;
            for (int y = r.second + 1; y <= r.second + 3 && y < pic.Height; ++y) {
                const int c = pic.At(x, y);
                g |= c >= 83 && c <= 89;
                d |= c != TransparentPixel && !(c >= 83 && c <= 89) && test::Luma(c) < 90;
            }
            glass += g, door += d;
        }
        EXPECT_GE(glass, 4) << "shop " << tile << " has no shop window under its awning";
        EXPECT_GE(door, 2) << "shop " << tile << " has no door under its awning";
        std::set<int> colours;
        for (const AccentRun& run : runs)
            for (auto [x, y] : run) colours.insert(pic.At(x, y));
        for (int c : colours)
            for (int q : colours) {
                const double apart = std::fabs(Hue(c) - Hue(q));
                EXPECT_LE(std::min(apart, 360 - apart), 30) << "shop " << tile << " wears " << c << " and " << q;
            }
    }
}

// Glass towers downtown stand side by side: one streak at one height and angle on all of them
// papers the skyline. Each carries its own, in at least three slopes, and some blue ones none.
TEST(LargeTowers, NoTwoGlassTowersShareTheirStreak) {
    // Each tower and its glass's glint.
    const std::pair<int, int> towers[] = {{153, 83}, {154, 134}, {155, 83}, {157, 83}, {178, 83}, {179, 134},
                                          {180, 83}, {182, 135}, {183, 83}, {184, 134}, {186, 23}, {187, 135}};
    std::vector<std::pair<int, Streak>> streaked;
    std::set<int> slopes;
    int plain = 0;
    for (auto [id, glint] : towers) {
        const auto* s = Sprite(Large + id);
        ASSERT_NE(s, nullptr) << id;
        const int cells = s->Width / 32;
        const Streak k = StreakOf(s->Pic, glint, cells * 16 + (id >= 178 ? 12 : 2));
        if (k.Columns < 6) {
            ++plain;
            continue;
        }
        slopes.insert(static_cast<int>(std::lround(k.Slope * 4)));
        for (const auto& [other, o] : streaked)
            EXPECT_FALSE(std::fabs(o.Slope - k.Slope) < 0.3 && std::fabs(o.Row - k.Row) < 4)
                << id << " and " << other << " share a streak: slope " << k.Slope << " row " << k.Row;
        streaked.push_back({id, k});
    }
    EXPECT_GE(plain, 1) << "every glass tower wears a streak";
    EXPECT_LE(plain, 3) << "the glass towers lost their streaks";
    EXPECT_GE(slopes.size(), 3u) << "the streaks all run at one angle";
}

// A tower's outline against the sky: per column, how far the highest pixel stands above its
// topmost-pixel level that is part of a run three pixels wide in its row, so masts and
// beacons (a pixel or two wide) do not count and only the shafts, setbacks and crowns do.
std::vector<int> SkylineOf(const art::Picture& pic) {
    std::vector<int> top(pic.Width, 0);
    auto solid = [&](int x, int y) { return x >= 0 && x < pic.Width && pic.At(x, y) != TransparentPixel; };
    for (int x = 0; x < pic.Width; ++x)
        for (int y = 0; y < pic.Height; ++y)
            if (solid(x - 1, y) && solid(x, y) && solid(x + 1, y)) {
                top[x] = pic.Height - y;
                break;
            }
    const int highest = *std::max_element(top.begin(), top.end());
    for (int& t : top) t -= highest;
    return top;
}

// Downtown the towers stand side by side: two of one outline read as a copied block,
// whatever their glass. At the large size every pair of the set differs by an average of two
// rows a column or more, at the medium size by one and a half, measured from each one's
// own top so a taller copy of a shape still counts as a copy. At the medium size the two
// round towers 181 and 185 are the one pair that keeps one drum, told apart by their glass.
TEST(LargeTowers, NoTwoTowersShareASilhouette) {
    for (auto [base, least] : {std::pair{Large, 2.0}, std::pair{500, 1.5}}) {
        std::map<int, std::vector<int>> skylines;
        for (int id = 178; id <= 187; ++id) {
            const auto* s = Sprite(base + id);
            ASSERT_NE(s, nullptr) << base + id;
            skylines[id] = SkylineOf(s->Pic);
        }
        for (auto a = skylines.begin(); a != skylines.end(); ++a)
            for (auto b = std::next(a); b != skylines.end(); ++b) {
                if (base == 500 && a->first == 181 && b->first == 185) continue;
                double diff = 0;
                for (std::size_t x = 0; x < a->second.size(); ++x) diff += std::abs(a->second[x] - b->second[x]);
                diff /= a->second.size();
                EXPECT_GE(diff, least) << base + a->first << " and " << base + b->first << " share a silhouette";
            }
    }
}

// The plain slab of flats 174 and the one beside it in the set, 176, differ in massing, not
// only in brick: 176 steps down in terraces, so its outline drops in at least two steps of
// a storey or more from its top to its right corner, and the two skylines stand apart.
TEST(LargeFlats, TheTerracedBlockStepsDownBesideThePlainSlab) {
    for (auto [base, storey] : {std::pair{Large, 6}, std::pair{500, 3}}) {
        const auto* plain = Sprite(base + 174);
        const auto* terraced = Sprite(base + 176);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(terraced, nullptr);
        const std::vector<int> a = SkylineOf(plain->Pic), b = SkylineOf(terraced->Pic);
        double diff = 0;
        for (std::size_t x = 0; x < a.size(); ++x) diff += std::abs(a[x] - b[x]);
        EXPECT_GE(diff / a.size(), storey / 2.0) << base + 176 << " is the slab 174 again";
        // From the highest column rightwards, count the drops of a storey or more between
        // neighbouring columns that land on the block, above its lot (the step off the right
        // corner onto the lot does not count).
        const art::Picture& pic = terraced->Pic;
        const int peak = static_cast<int>(std::max_element(b.begin(), b.end()) - b.begin());
        int highest = 0;  // the peak column's outline row
        while (highest < pic.Height && (pic.At(peak - 1, highest) == TransparentPixel || pic.At(peak, highest) == TransparentPixel ||
                                        pic.At(peak + 1, highest) == TransparentPixel))
            ++highest;
        int steps = 0;
        for (int x = peak + 1; x < pic.Width; ++x) {
            const int row = highest - b[x];  // the outline's row in this column
            if (row >= pic.Height - pic.Width / 2) break;
            if (b[x - 1] - b[x] >= storey) ++steps;
        }
        EXPECT_GE(steps, 2) << base + 176 << " has no terraces";
    }
}

// The gate stands on four piers with the passage through both faces: along some row between
// the ground and the attic three piers stand apart, the ground showing between them. A solid
// right face leaves only two.
TEST(LargeLandmarks, TheGateOpensThroughBothFaces) {
    for (int id : {500 + 255, Large + 255}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        const art::Picture& pic = s->Pic;
        auto stone = [](int c) { return c >= 115 && c <= 121; };
        int most = 0;
        for (int y = 0; y < pic.Height; ++y) {
            int runs = 0;
            for (int x = 0; x < pic.Width; ++x)
                if (stone(pic.At(x, y)) && (x == 0 || !stone(pic.At(x - 1, y)))) ++runs;
            most = std::max(most, runs);
        }
        EXPECT_GE(most, 3) << id << " the gate's piers do not stand clear";
    }
}

// The statue is a copper figure, lit on its left and dark on its right, with a blinking torch
// held up as its highest point.
TEST(LargeLandmarks, TheStatueHoldsUpABlinkingTorch) {
    for (int id : {500 + 219, Large + 219}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        const art::Picture& pic = s->Pic;
        int lit = 0, dark = 0, torchTop = pic.Height, figureTop = pic.Height;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) {
                const int c = pic.At(x, y);
                lit += c == 21 || c == 22;
                dark += c == 19;
                if (c == 226) torchTop = std::min(torchTop, y);
                if (c >= 18 && c <= 24) figureTop = std::min(figureTop, y);
            }
        EXPECT_GT(lit, 0) << id;
        EXPECT_GT(dark, 0) << id;
        EXPECT_LE(torchTop, figureTop) << id << " the torch is not held up";
    }
}

// An upright red plus, bars `bar` px wide: the centre square, the four arms beside it all red,
// and the four corner squares between the arms pale or grey, so it is a plus and not a blob.
// A cross painted flat on a roof projects to an X and has no such square corners.
bool HasUprightPlus(const art::Picture& pic, int bar) {
    auto all = [&](int x0, int y0, auto pred) {
        for (int y = y0; y < y0 + bar; ++y)
            for (int x = x0; x < x0 + bar; ++x)
                if (x < 0 || y < 0 || x >= pic.Width || y >= pic.Height || !pred(pic.At(x, y))) return false;
        return true;
    };
    auto red = [](int c) { return c >= 28 && c <= 31; };
    auto pale = [](int c) { return c >= 154 && c <= 162; };
    for (int y = bar; y + 2 * bar <= pic.Height; ++y)
        for (int x = bar; x + 2 * bar <= pic.Width; ++x) {
            if (!all(x, y, red) || !all(x - bar, y, red) || !all(x + bar, y, red) || !all(x, y - bar, red) ||
                !all(x, y + bar, red))
                continue;
            if (all(x - bar, y - bar, pale) && all(x + bar, y - bar, pale) && all(x - bar, y + bar, pale) &&
                all(x + bar, y + bar, pale))
                return true;
        }
    return false;
}

// The hospital and the clinic say what they are with an upright sign: a true plus in screen
// space, 2 px bars at the large size, 1 px below.
TEST(LargeLandmarks, HospitalsCarryAnUprightRedCross) {
    for (int tile : {204, 243})
        for (int offset : {0, 500, Large}) {
            const auto* s = Sprite(tile + offset);
            ASSERT_NE(s, nullptr) << tile + offset;
            EXPECT_TRUE(HasUprightPlus(s->Pic, offset == Large ? 2 : 1)) << tile + offset << " shows no upright plus";
        }
}

// The playground is swings over sand: below the frame's bar its legs splay apart, four of them
// standing clear of each other in some row (a gate stands on two), a seat hangs on a chain, the
// pit is in the warm sand tans and nothing is the lemon yellow of a block.
TEST(LargeLandmarks, ThePlaygroundHasSwingsOverASandPit) {
    for (int id : {235, 500 + 235, Large + 235}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        const art::Picture& pic = s->Pic;
        int sand = 0, lemon = 0;
        for (int16_t c : pic.Pixels) {
            sand += c >= 116 && c <= 119;
            lemon += c >= 48 && c <= 50;
        }
        EXPECT_GE(sand, id == 235 ? 8 : 40) << id << " has no sand pit";
        EXPECT_EQ(lemon, 0) << id << " has lemon yellow on it";
        if (id == 235) continue;  // the small one is a slide and a tower, hand-laid
        auto frame = [](int c) { return c >= 28 && c <= 35; };
        int legs = 0;
        for (int y = 0; y < pic.Height; ++y) {
            int runs = 0;
            for (int x = 0; x < pic.Width; ++x)
                if (frame(pic.At(x, y)) && (x == 0 || !frame(pic.At(x - 1, y)))) ++runs;
            legs = std::max(legs, runs);
        }
        EXPECT_GE(legs, 4) << id << " the swing frame does not stand on splayed legs";
        bool seat = false;
        for (int y = 1; y < pic.Height && !seat; ++y)
            for (int x = 0; x < pic.Width && !seat; ++x) seat = pic.At(x, y) == 129 && pic.At(x, y - 1) == 164;
        EXPECT_TRUE(seat) << id << " no seat hangs from the frame";
    }
}

// The stadium is one shell: its outer walls in one pale material all round, orange only in the
// seats (the orange ramp's two light tones on the stands' slopes), never in a wall's tones.
TEST(LargeLandmarks, TheStadiumsOuterWallIsOneMaterial) {
    for (int id : {500 + 202, Large + 202}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        int seats = 0, orangeWall = 0;
        for (int16_t c : s->Pic.Pixels) {
            seats += c == 36 || c == 37;
            orangeWall += c >= 38 && c <= 42;
        }
        EXPECT_GT(seats, 0) << id << " has no orange seats";
        EXPECT_EQ(orangeWall, 0) << id << " has an orange wall";
    }
}

// The car park's sign is a white "P" on a blue board: the letter's stem runs down its whole
// left column, its top row is white across, and its foot at the lower right is open (blue).
TEST(LargeLandmarks, TheCarParkSignIsAWhitePOnBlue) {
    for (int id : {500 + 249, Large + 249}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        const art::Picture& pic = s->Pic;
        int x0 = pic.Width, y0 = pic.Height, x1 = -1, y1 = -1;
        for (int y = 1; y + 1 < pic.Height; ++y)
            for (int x = 1; x + 1 < pic.Width; ++x) {
                if (pic.At(x, y) != 154) continue;
                if (pic.At(x - 1, y) != 94 && pic.At(x + 1, y) != 94 && pic.At(x, y - 1) != 94 && pic.At(x, y + 1) != 94)
                    continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, x0) << id << " has no white letter on a blue board";
        EXPECT_GE(y1 - y0, 4) << id << " the letter is too short to read";
        for (int y = y0; y <= y1; ++y) EXPECT_EQ(pic.At(x0, y), 154) << id << " the P's stem breaks at row " << y;
        for (int x = x0; x < x1; ++x) EXPECT_EQ(pic.At(x, y0), 154) << id << " the P's top breaks at column " << x;
        EXPECT_EQ(pic.At(x1, y1), 94) << id << " the letter's foot is closed (not a P)";
        EXPECT_EQ(pic.At(x1, y0 + 1), 154) << id << " the P has no bowl";
    }
}

// The statue stands on a paved square with lawn in its left and right corners, so a row of
// statues reads as a paved promenade between lawns.
TEST(LargeLandmarks, TheStatueSquareHasLawnInTwoCorners) {
    for (int id : {500 + 219, Large + 219}) {
        const auto* s = Sprite(id);
        ASSERT_NE(s, nullptr) << id;
        const art::Picture& pic = s->Pic;
        const int mid = pic.Height - pic.Width / 4;  // the diamond's middle row
        auto green = [](int c) { return c >= 64 && c <= 74; };
        EXPECT_TRUE(green(pic.At(3, mid))) << id << " no lawn in the left corner";
        EXPECT_TRUE(green(pic.At(pic.Width - 4, mid))) << id << " no lawn in the right corner";
        EXPECT_FALSE(green(pic.At(pic.Width / 2, pic.Height - 2))) << id << " the front corner is not paved";
    }
}

// The boarded windows, by the plank pixel in the middle of the opening's column: on grey walls
// dark wood with a darker plank across it, the plank's pixel between two of the boards; on
// burnt brick weathered grey timber under the opening's dark top (lit face), or dark wood
// under a black top (shaded face).
std::vector<std::pair<int, int>> BoardPixels(const art::Picture& pic) {
    std::vector<std::pair<int, int>> out;
    for (int y = 1; y + 1 < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            const int c = pic.At(x, y), above = pic.At(x, y - 1), below = pic.At(x, y + 1);
            const bool wood = c == 130 && above == 129 && below == 129;
            const bool grey = c == 168 && above == 130 && below == 168;
            const bool shaded = c == 130 && (above == 169 || above == 168) && (below == 130 || below == 131);
            if (wood || grey || shaded) out.push_back({x, y});
        }
    return out;
}
int BoardedWindows(const art::Picture& pic) { return static_cast<int>(BoardPixels(pic).size()); }

// The rows of a ruin's walls under column x: from a few rows under the roof's front edge,
// which falls at 2:1 from the silhouette's left and right corners to the front corner, down
// to the top of the footprint's diamond (rubble and weeds stand lower).
std::pair<int, int> WallRows(const art::Picture& pic, int x) {
    auto topOf = [&](int c) {
        int y = 0;
        while (y < pic.Height && pic.At(c, y) == TransparentPixel) ++y;
        return y;
    };
    const int foot = pic.Height - pic.Width / 2;
    int left = 0, right = pic.Width - 1;
    while (left < pic.Width && topOf(left) >= foot - 2) ++left;
    while (right > 0 && topOf(right) >= foot - 2) --right;
    const int edge = x < pic.Width / 2 ? topOf(left) + (x - left) / 2 : topOf(right) + (right - x) / 2;
    return {edge + 5, foot};
}

// A ruin's windows once read at 1:1 as lit, tan boards on a dark block making it an office at
// night: the boards are dark wood crossed by a darker plank, the panes gape dark, and nothing
// on a wall is lighter than the wall it sits in. A dark hole breaks the flat roofs, and the
// empty house's roof has one too.
TEST(LargeRuins, AbandonedBuildingsAreBoardedDarkAndBroken) {
    for (int tile : {138, 139, 170, 171, 172, 173, 196, 197}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        int holes = 0;
        for (int16_t c : pic.Pixels) holes += c == 167 || c == 168;
        EXPECT_GE(BoardedWindows(pic), tile == 138 || tile == 139 ? 1 : 4) << tile << " has no boarded windows";
        EXPECT_GE(holes, 8) << tile << " has no dark window holes";
        if (tile == 138) {
            EXPECT_GE(Count(pic, 132), 10) << "the empty house's roof is whole";
            continue;
        }
        const int mid = pic.Width / 2, foot = pic.Height - pic.Width / 2;
        int roofHole = 0;
        for (int x = 0; x < pic.Width; ++x)
            for (int y = 0; y < WallRows(pic, x).first - 5; ++y) roofHole += pic.At(x, y) == 168;
        EXPECT_GE(roofHole, pic.Width / 8) << tile << " has a whole roof";
        // Each face in its own tone, the corner's lit column left out.
        for (auto [x0, x1] : {std::pair{0, mid - 2}, std::pair{mid + 2, pic.Width}}) {
            std::map<int, int> tones;
            for (int x = x0; x < x1; ++x)
                for (int y = WallRows(pic, x).first; y < foot; ++y)
                    if (pic.At(x, y) != TransparentPixel) ++tones[pic.At(x, y)];
            int face = -1;
            for (auto [c, k] : tones)
                if (face < 0 || k > tones[face]) face = c;
            int lit = 0;
            for (int x = x0; x < x1; ++x) {
                const auto [y0, y1] = WallRows(pic, x);
                for (int y = y0; y < y1; ++y)
                    if (const int c = pic.At(x, y); c != TransparentPixel && Luma(c) > Luma(face) + 1) ++lit;
            }
            EXPECT_LE(lit, 2) << tile << " has " << lit << " pixels lighter than its wall " << face;
        }
    }
}

// Boards within a step of their wall vanish at 1:1 and the shell reads as a blank block:
// every boarded window, its three rows in its column, holds a pixel clearly off the wall
// under it (by hue or by darkness), on the grey shells and the burnt brown ones alike.
TEST(LargeRuins, BoardedWindowsStandOutOfTheirWall) {
    auto apart = [](int a, int b) {
        const uint32_t p = art::ProgramColours[a], q = art::ProgramColours[b];
        double sum = 0;
        for (int shift : {16, 8, 0}) {
            const double d = static_cast<double>(p >> shift & 0xFF) - static_cast<double>(q >> shift & 0xFF);
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    for (int tile : {139, 170, 171, 172, 173, 196, 197}) {
        const art::Picture& pic = Sprite(Large + tile)->Pic;
        int faint = 0, boards = 0;
        for (auto [x, y] : BoardPixels(pic)) {
            if (y + 2 >= pic.Height) continue;
            const int wall = pic.At(x, y + 2);
            if (wall == TransparentPixel) continue;
            double most = 0;
            for (int k = -1; k <= 1; ++k) most = std::max(most, apart(pic.At(x, y + k), wall));
            ++boards;
            faint += most < 32;
        }
        EXPECT_GT(boards, 0) << tile;
        EXPECT_EQ(faint, 0) << tile << " has " << faint << " of " << boards << " boarded windows lost in its wall";
    }
}

// A ruin in near-black maroon with bright edges and a jagged crown reads as a fire: its walls
// are a dirty grey or a burnt brown, with no red in them, near black only in the holes and the
// crack of a big shell's shaded (right) face, never on its lit face or roof, and the back
// edge of its broken parapet is bitten by a few notches two rows deep, not a saw-tooth. Grey
// rubble lies at its foot.
TEST(LargeRuins, RuinsAreColdShellsWithANotchedRoofEdge) {
    for (int tile : {139, 170, 171, 172, 173, 196, 197}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        int red = 0, black = 0;
        for (int y = 0; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) {
                const int16_t c = pic.At(x, y);
                red += c >= 26 && c <= 47;
                const bool shadedFace = tile != 139 && x > pic.Width / 2;
                black += c == 132 || c == 170 || (!shadedFace && (c == 131 || c == 169));
            }
        EXPECT_EQ(red, 0) << tile << " has red pixels";
        EXPECT_EQ(black, 0) << tile << " has near-black pixels";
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
        // A big shell's knocked-out corner takes one stretch of the edge with it.
        EXPECT_GE(notches, tile == 139 ? 2 : 1) << tile << " stands to a clean edge";
        EXPECT_LE(notches, 4) << tile << " has a jagged crown";

        int rubble = 0;
        for (int y = pic.Height - pic.Width / 2; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x) rubble += pic.At(x, y) >= 163 && pic.At(x, y) <= 165;
        EXPECT_GE(rubble, 3) << tile << " has no rubble at its foot";
    }
}

// A big shell once stood as an intact box with a hole in its roof. It has lost one top corner
// in a stair: its outermost column on that side stands far lower than the 2:1 roof line (which
// climbs a row every two columns inwards) would put it, and on its shaded face a dark crack
// runs down in steps, two pixels across and three down a step, longer than any window.
TEST(LargeRuins, BigShellsHaveAKnockedCornerAndACrackedFace) {
    for (int tile : {170, 171, 172, 173, 196, 197}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        auto topOf = [&](int x) {
            int y = 0;
            while (y < pic.Height && pic.At(x, y) == TransparentPixel) ++y;
            return y;
        };
        // The roof line falls a row every two columns from the top corner; columns well inside
        // the block's span that stand far below it have lost their top.
        const int mid = pic.Width / 2, top = topOf(mid);
        int drop = 0;
        for (int x = 8; x < pic.Width - 8; ++x) drop = std::max(drop, topOf(x) - (top + std::abs(x - mid) / 2));
        EXPECT_GE(drop, 8) << tile << " keeps both top corners whole";

        auto dark = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= pic.Width || y >= pic.Height) return false;
            const int16_t c = pic.At(x, y);
            return c == 169 || c == 131;
        };
        bool crack = false;
        for (int y = 0; y < pic.Height && !crack; ++y)
            for (int x = pic.Width / 2; x < pic.Width && !crack; ++x) {
                bool run = true;
                for (int k = 0; k < 4 && run; ++k) run = dark(x - 2 * k, y + 3 * k) && dark(x - 2 * k + 1, y + 3 * k + 2);
                crack = run;
            }
        EXPECT_TRUE(crack) << tile << " has no crack down its shaded face";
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
// wherever grey shows on the lower sides of a tower's or a monument's lot it closes in a kerb
// of mid grey, the outer pixel 162 or darker, and at the large size a second pixel inside it
// no lighter than 160, so the kerb is two pixels deep.
TEST(LargeLots, PaleConcreteLotsCloseInAKerb) {
    std::vector<int> tiles{202, 204, 205, 212, 249, 251, 252, 255};
    for (int t = 148; t < 158; ++t) tiles.push_back(t);
    for (int t = 178; t < 188; ++t) tiles.push_back(t);
    for (int size : {500, Large})
        for (int tile : tiles) {
            const auto* s = Sprite(size + tile);
            ASSERT_NE(s, nullptr) << size + tile;
            const art::Picture& pic = s->Pic;
            const int w = pic.Width, h = w / 2, top = pic.Height - h;
            for (int y = h / 2; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!art::OnLowerRim(x, y, w, h)) continue;
                    const int rim = pic.At(x, top + y), inner = pic.At(x, top + y - 1);
                    if (rim >= 154 && rim <= 170) EXPECT_GE(rim, 162) << size + tile << " has a pale edge " << rim;
                    if (size == Large && !art::OnLowerRim(x, y - 1, w, h) && inner >= 154 && inner <= 170)
                        EXPECT_GE(inner, 160) << size + tile << " kerb is one pixel deep at " << x << "," << y;
                }
        }
}

// A near-white desktop swallows the palest greys: where a building's or a landmark's own
// ground meets the desktop on the footprint's two lower sides, at the medium and the large
// size, no pixel is one of the three lightest greys (154..156), whatever stands there.
TEST(LotEdges, NoPaleGreyMeetsTheDesktopOnTheLowerSides) {
    for (int size : {500, Large})
        for (int tile = 112; tile <= 255; ++tile) {
            const auto* s = Sprite(size + tile);
            if (s == nullptr) continue;
            const art::Picture& pic = s->Pic;
            const int w = pic.Width, h = w / 2, top = pic.Height - h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (art::OnLowerRim(x, y, w, h)) {
                        const int c = pic.At(x, top + y);
                        EXPECT_FALSE(c >= 154 && c <= 156)
                            << size + tile << " has pale grey " << c << " on its lower edge at " << x << "," << top + y;
                    }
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

namespace gw {
namespace {

// The board of a roof sign: the pixels in its colours joined to the highest of them.
std::vector<std::pair<int, int>> SignBoard(const art::Picture& pic, const std::set<int>& colours) {
    std::vector<std::pair<int, int>> board;
    std::vector<bool> seen(static_cast<std::size_t>(pic.Width) * pic.Height, false);
    for (int y = 0; y < pic.Height && board.empty(); ++y)
        for (int x = 0; x < pic.Width && board.empty(); ++x)
            if (colours.count(pic.At(x, y))) {
                board.push_back({x, y});
                seen[static_cast<std::size_t>(y) * pic.Width + x] = true;
            }
    for (std::size_t i = 0; i < board.size(); ++i)
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int x = board[i].first + dx, y = board[i].second + dy;
            if (x < 0 || y < 0 || x >= pic.Width || y >= pic.Height) continue;
            const std::size_t at = static_cast<std::size_t>(y) * pic.Width + x;
            if (seen[at] || !colours.count(pic.At(x, y))) continue;
            seen[at] = true;
            board.push_back({x, y});
        }
    return board;
}

TEST(LargeBuildings, RoofSignsStandOnLegsDownToTheRoof) {
    // A board set on a flat roof with nothing under it reads as hovering: under every
    // column of the board lies the roof or a leg, never the desktop, and at the large size
    // a dark leg two pixels or more runs from the foot of each end of the board down to the
    // roof, longer than the one-pixel dark edge of a roof a board might sit on (the medium
    // mall's board stands behind its skylight's dark footing, which hides the left leg).
    const std::set<int> terracotta{36, 37, 38, 40, 41}, rust{37, 38, 39, 40, 41};
    const struct {
        int Id;
        const std::set<int>* Board;
    } signs[] = {{1152, &terracotta}, {1156, &rust}, {1218, &terracotta}, {718, &terracotta}};
    auto leg = [](int c) { return c >= 164 && c <= 168; };
    for (const auto& s : signs) {
        const auto* sp = Sprite(s.Id);
        ASSERT_NE(sp, nullptr);
        const art::Picture& pic = sp->Pic;
        const auto board = SignBoard(pic, *s.Board);
        ASSERT_GT(board.size(), 8u) << s.Id << " has no sign board";
        std::map<int, int> foot;  // column -> the board's lowest row there
        for (auto [x, y] : board) foot[x] = std::max(foot[x], y);
        auto heldAt = [&](int x) {
            int y = foot[x] + 1, legs = 0;
            while (y < pic.Height && leg(pic.At(x, y)) && legs < 4) ++y, ++legs;
            return legs >= 2 && y < pic.Height && pic.At(x, y) != TransparentPixel && !leg(pic.At(x, y));
        };
        for (auto [x, y] : foot) {
            ASSERT_LT(y + 1, pic.Height);
            EXPECT_NE(pic.At(x, y + 1), TransparentPixel) << s.Id << ": the sign hangs over the desktop at " << x;
        }
        if (s.Id < 1000) continue;
        const int left = foot.begin()->first, right = foot.rbegin()->first;
        bool heldLeft = false, heldRight = false;
        for (int k = 0; k < 4; ++k) {
            heldLeft |= foot.count(left + k) && heldAt(left + k);
            heldRight |= foot.count(right - k) && heldAt(right - k);
        }
        EXPECT_TRUE(heldLeft) << s.Id << ": no leg under the sign's left end";
        EXPECT_TRUE(heldRight) << s.Id << ": no leg under the sign's right end";
    }
}

}  // namespace
}  // namespace gw
