// Measures of the smoke in a sprite: its lumps and, for one plume, how it grows, leans and
// counts its colours up as it rises.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "tools/artgen/scene.h"

namespace gw::test {

inline bool IsSmokeIndex(int c) { return c >= 212 && c <= 219; }
// The still greys a plume's body is drawn in.
inline bool IsPlumeGrey(int c) { return c >= 157 && c <= 165; }
// The two darkest of them, a puff's outer lower-right rim over the stem.
inline bool IsPlumeRim(int c) { return c == 164 || c == 165; }

// One plume's pixels, x right and y down as on the screen.
using SmokeLump = std::vector<std::pair<int, int>>;

// Grows a lump from `todo` (already marked in `seen`) over the pixels touching it side by side
// or above that `accept(x, y)` takes, marking them in `seen`.
template <class Accept>
SmokeLump Spread(const art::Picture& pic, SmokeLump todo, std::vector<char>& seen, Accept accept) {
    SmokeLump out;
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        out.push_back({px, py});
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= pic.Width || ny >= pic.Height) continue;
            if (seen[ny * pic.Width + nx] || !accept(nx, ny)) continue;
            seen[ny * pic.Width + nx] = 1;
            todo.push_back({nx, ny});
        }
    }
    return out;
}

// The pixels of a picture that `keep` holds split into lumps of pixels touching side by side
// or above.
template <class Keep>
std::vector<SmokeLump> LumpsOf(const art::Picture& pic, Keep keep) {
    std::vector<char> seen(pic.Pixels.size(), 0);
    std::vector<SmokeLump> out;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            if (!keep(pic.At(x, y)) || seen[y * pic.Width + x]) continue;
            seen[y * pic.Width + x] = 1;
            out.push_back(Spread(pic, {{x, y}}, seen, [&](int nx, int ny) { return keep(pic.At(nx, ny)); }));
        }
    return out;
}

// The cycling smoke of a picture in lumps: a plume's core, a shed's breath.
inline std::vector<SmokeLump> SmokeLumps(const art::Picture& pic) { return LumpsOf(pic, IsSmokeIndex); }

// The whole plume around a core: the core and the greys touching it, never below the core's
// foot (the stack under the mouth and the roofs beside it are greys too).
inline SmokeLump PlumeAround(const art::Picture& pic, const SmokeLump& core) {
    int foot = -1;
    for (auto [x, y] : core) foot = std::max(foot, y);
    std::vector<char> seen(pic.Pixels.size(), 0);
    for (auto [x, y] : core) seen[y * pic.Width + x] = 1;
    return Spread(pic, core, seen, [&](int nx, int ny) {
        const int c = pic.At(nx, ny);
        // The dark rim greys only over the foot row: the stack's mouth is in them too.
        if (IsPlumeRim(c)) return ny < foot;
        return ny <= foot && (IsPlumeGrey(c) || IsSmokeIndex(c));
    });
}

// Every plume pixel of a picture, cores and bodies, as a mask.
inline std::vector<char> PlumeMask(const art::Picture& pic) {
    std::vector<char> mask(pic.Pixels.size(), 0);
    for (const SmokeLump& core : SmokeLumps(pic))
        for (auto [x, y] : PlumeAround(pic, core)) mask[y * pic.Width + x] = 1;
    return mask;
}

// A plume's shape row by row, bottom row first: its width and middle column.
struct PlumeRows {
    std::vector<int> Width;
    std::vector<double> Mid;
    int Rows() const { return static_cast<int>(Width.size()); }
    // The mean width and middle over a run of rows from the bottom.
    double MeanWidth(int from, int to) const {
        double s = 0;
        for (int i = from; i < to; ++i) s += Width[i];
        return s / std::max(1, to - from);
    }
    double MeanMid(int from, int to) const {
        double s = 0;
        for (int i = from; i < to; ++i) s += Mid[i];
        return s / std::max(1, to - from);
    }
};

inline PlumeRows RowsOf(const SmokeLump& lump) {
    int top = 1 << 20, bottom = -1;
    for (auto [x, y] : lump) top = std::min(top, y), bottom = std::max(bottom, y);
    PlumeRows out;
    for (int y = bottom; y >= top; --y) {
        int left = 1 << 20, right = -1;
        for (auto [x, py] : lump)
            if (py == y) left = std::min(left, x), right = std::max(right, x);
        out.Width.push_back(right - left + 1);
        out.Mid.push_back((left + right) / 2.0);
    }
    return out;
}

// The steps of the colour cycle going up each column of a lump, one row at a time: how many
// hold their index, climb by one, or do anything else (fall back, or jump ahead).
struct CycleSteps {
    int Same = 0, Climbs = 0, Wrong = 0;
};

inline CycleSteps StepsUp(const art::Picture& pic, const SmokeLump& lump) {
    CycleSteps out;
    for (auto [x, y] : lump) {
        if (y + 1 >= pic.Height || !IsSmokeIndex(pic.At(x, y + 1))) continue;
        const int step = (pic.At(x, y) - pic.At(x, y + 1) + 8) % 8;
        (step == 0 ? out.Same : step == 1 ? out.Climbs : out.Wrong)++;
    }
    return out;
}

// A picture holding only a plume's pixels, its mouth at (x, y).
inline art::Picture PlumePicture(const std::vector<art::SmokePixel>& plume, int w, int h, int x, int y) {
    art::Picture pic;
    pic.Width = w, pic.Height = h;
    pic.Pixels.assign(static_cast<std::size_t>(w) * h, -1);
    for (const art::SmokePixel& s : plume) {
        const int px = x + s.Dx, py = y - s.Dy;
        if (px >= 0 && py >= 0 && px < w && py < h) pic.At(px, py) = s.Index;
    }
    return pic;
}

// What a plume's colours must hold to read as smoke in a still frame and still rise as the
// colours turn: a body of still greys around a cycling core of 20..45% of its pixels, the
// core one lump up the plume's middle (within a pixel of each row's middle, off its outer edge
// wherever the plume is five or more wide), its foot on the mouth, its index holding or climbing by one going up a column and
// never falling, holding more often than climbing (one index a row stripes it like a hat),
// its foot in the smoke's dark browns; the head all grey, so no core pokes out like a stick.
inline void ExpectGreyBodyRisingCore(const art::Picture& pic, const SmokeLump& plume, const std::string& what) {
    int coreN = 0, coreFoot = -1, plumeFoot = -1, head = 1 << 20;
    std::map<int, std::pair<int, int>> span;  // each row's leftmost and rightmost column
    for (auto [x, y] : plume) {
        plumeFoot = std::max(plumeFoot, y), head = std::min(head, y);
        auto it = span.try_emplace(y, x, x).first;
        it->second.first = std::min(it->second.first, x), it->second.second = std::max(it->second.second, x);
    }
    for (auto [x, y] : plume) {
        const int c = pic.At(x, y);
        EXPECT_TRUE(IsSmokeIndex(c) || IsPlumeGrey(c)) << what << " plume pixel " << c;
        if (!IsSmokeIndex(c)) continue;
        ++coreN, coreFoot = std::max(coreFoot, y);
        const auto [l, r] = span[y];
        if (r - l >= 4) EXPECT_TRUE(x > l && x < r) << what << " core on the plume's edge at " << x << "," << y;
        EXPECT_LE(std::abs(2 * x - (l + r)), 2) << what << " core strays off the middle at " << x << "," << y;
        EXPECT_NE(y, head) << what << " core pokes out of the plume's head";
    }
    const double share = static_cast<double>(coreN) / plume.size();
    EXPECT_GE(share, 0.20) << what << " plume is all grey, the cycle hardly shows";
    EXPECT_LE(share, 0.45) << what << " plume is mostly cycling smoke, brown clods at rest";
    EXPECT_EQ(coreFoot, plumeFoot) << what << " core does not leave the mouth";
    const std::vector<SmokeLump> cores = SmokeLumps(pic);
    ASSERT_EQ(cores.size(), 1u) << what << " core in pieces";
    const CycleSteps steps = StepsUp(pic, cores[0]);
    EXPECT_EQ(steps.Wrong, 0) << what << " smoke falls back through the cycle";
    EXPECT_GE(steps.Climbs, 2) << what << " smoke does not climb through the cycle";
    EXPECT_GT(steps.Same, steps.Climbs) << what << " smoke is striped row by row";
    for (auto [x, y] : cores[0])
        if (y == coreFoot) EXPECT_TRUE(pic.At(x, y) >= 213 && pic.At(x, y) <= 215) << what << " smoke leaves its stack pale";
}

}  // namespace gw::test
