// The large one-cell houses and first building sites: their roofs and frames are what make
// them read in a grown city, so their tones are held here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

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


bool IsSmoke(int c) { return c >= 212 && c <= 219; }

// The smoke pixels of a sprite split into puffs: groups touching side by side or above.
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

// A field of works read as brown mushrooms when every stack wore one broad disc: the smoke
// is a plume of several small puffs, and going up a
// column its index rises by one a row, so the cycle lifts it.
TEST(LargeSmoke, StacksSmokeSmallPuffsThatClimb) {
    std::vector<int> works;
    for (int t = 132; t < 136; ++t) works.push_back(t);
    for (int t = 158; t < 162; ++t) works.push_back(t);
    for (int t = 188; t < 194; ++t) works.push_back(t);
    for (int tile : works) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        const art::Picture& pic = s->Pic;
        // Neighbouring stacks' plumes may touch, so the bound is on every lump of smoke
        // rather than on its width: the old discs held a hundred pixels and more.
        for (const auto& puff : Puffs(pic)) EXPECT_LE(puff.size(), 60u) << tile << " carries a disc of smoke";
        for (int y = 1; y < pic.Height; ++y)
            for (int x = 0; x < pic.Width; ++x)
                if (IsSmoke(pic.At(x, y)) && IsSmoke(pic.At(x, y - 1)))
                    EXPECT_EQ((pic.At(x, y - 1) - pic.At(x, y) + 8) % 8, 1) << tile << " smoke stalls at " << x << "," << y;
        EXPECT_GE(Puffs(pic).size(), 3u) << tile << " smokes a lump, not a plume";
    }
}

// One stack's plume thins as it climbs: each puff higher up is no bigger than the one below,
// the highest smaller than the lowest, and the plume drifts to the right as it rises.
TEST(LargeSmoke, APlumeShrinksAndDriftsAsItRises) {
    for (int tile : {132, 133, 134, 135, 158, 159, 160, 161}) {
        const auto* s = Sprite(Large + tile);
        ASSERT_NE(s, nullptr) << tile;
        auto puffs = Puffs(s->Pic);
        ASSERT_GE(puffs.size(), 3u) << tile;
        auto lowest = [](const std::vector<std::pair<int, int>>& p) {
            int y = 0;
            for (auto [px, py] : p) y = std::max(y, py);
            return y;
        };
        std::sort(puffs.begin(), puffs.end(), [&](const auto& a, const auto& b) { return lowest(a) > lowest(b); });
        auto meanX = [](const std::vector<std::pair<int, int>>& p) {
            double x = 0;
            for (auto [px, py] : p) x += px;
            return x / p.size();
        };
        for (std::size_t i = 1; i < puffs.size(); ++i)
            EXPECT_LE(puffs[i].size(), puffs[i - 1].size()) << tile << " puff " << i << " grows";
        EXPECT_LT(puffs.back().size(), puffs.front().size()) << tile;
        EXPECT_GT(meanX(puffs.back()), meanX(puffs.front()) + 2) << tile << " smoke rises straight up";
    }
}

}  // namespace
}  // namespace gw
