// Measures of the smoke in a sprite: its lumps and, for one plume, how it grows, leans and
// counts its colours up as it rises.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "tools/artgen/scene.h"

namespace gw::test {

inline bool IsSmokeIndex(int c) { return c >= 212 && c <= 219; }

// One plume's pixels, x right and y down as on the screen.
using SmokeLump = std::vector<std::pair<int, int>>;

// The smoke pixels of a picture split into lumps of pixels touching side by side or above.
inline std::vector<SmokeLump> SmokeLumps(const art::Picture& pic) {
    std::vector<char> seen(pic.Pixels.size(), 0);
    std::vector<SmokeLump> out;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            if (!IsSmokeIndex(pic.At(x, y)) || seen[y * pic.Width + x]) continue;
            SmokeLump lump, todo{{x, y}};
            seen[y * pic.Width + x] = 1;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                lump.push_back({px, py});
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= pic.Width || ny >= pic.Height) continue;
                    if (!IsSmokeIndex(pic.At(nx, ny)) || seen[ny * pic.Width + nx]) continue;
                    seen[ny * pic.Width + nx] = 1;
                    todo.push_back({nx, ny});
                }
            }
            out.push_back(lump);
        }
    return out;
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

}  // namespace gw::test
