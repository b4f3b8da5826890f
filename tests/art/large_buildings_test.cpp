// The large one-cell houses and first building sites: their roofs and frames are what make
// them read in a grown city, so their tones are held here.
#include <gtest/gtest.h>

#include <array>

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
    for (int tile = 112; tile < 124; ++tile) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        for (int neon = 64; neon <= 68; ++neon) EXPECT_EQ(Count(s->Pic, neon), 0) << tile << " wears " << neon;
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

}  // namespace
}  // namespace gw
