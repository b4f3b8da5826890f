// The about picture: the credits lie in black over a rectangle inset 18 pixels left and right
// and 16 top and bottom, and at the largest font that fits they reach its bottom row, so the
// whole rectangle is calm sky: one light tone with soft white clouds, each with a pale blue
// underside. The saver's own city lives in the margins around it: along the bottom a row of
// the real medium houses, shops and woods on the 16 x 8 lattice, with lawns and side streets in
// front cut by the frame and trees behind, and at the two sides a glass tower stepping down to
// a lower block, with a crown and a blinking mast. The sprites' colours are brought down to the
// picture's fifteen; the lamps, beacons and lit panes are the fire colours, which flicker as
// the about box cycles the palette.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/art.h"
#include "tools/artgen/build.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;
// The credits' rectangle, which holds nothing but sky and cloud.
constexpr int TextX0 = 18, TextX1 = 465, TextY1 = 299;

// Fifteen indices in all: the sky, the cloud's white and its pale blue underside (which is
// also the glass's lit pane), two more glass blues, a brick pair for roofs and walls, a leaf
// pair, two greys, and the four fire colours.
constexpr int16_t Sky = 83, White = 154, PaleBlue = 84;
constexpr int16_t Glass = 86, GlassShade = 88;
constexpr int16_t Brick = 30, BrickShade = 33;
constexpr int16_t Leaf = 69, LeafShade = 71;
// The cream walls' shaded face doubles as the street's light stone; the dark grey is the
// roads, outlines and the frame.
constexpr int16_t Stone = 118, Dark = 163;
// The fire colours rotate 195..198; lamps count up from the first so their phases differ.
constexpr int16_t FlameLow = 195, FlameRed = 197, FlameYellow = 198;
constexpr std::array<int16_t, 11> Still{Sky, White, PaleBlue, Glass, GlassShade, Brick, BrickShade,
                                        Leaf, LeafShade, Stone, Dark};

int Channel(uint32_t rgb, int k) { return static_cast<int>(rgb >> (16 - 8 * k) & 0xFF); }

// The picture's colour nearest to a palette index, weighted as the eye weighs the channels;
// the sky is never chosen, so a sprite never melts into it.
int16_t Nearest(int index) {
    static const std::array<int16_t, 256> table = [] {
        std::array<int16_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double best = 1e18;
            for (int16_t c : Still) {
                if (c == Sky) continue;
                double d = 0;
                const double w[3] = {3, 4, 2};
                for (int k = 0; k < 3; ++k) {
                    const double e = Channel(ProgramColours[i], k) - Channel(ProgramColours[c], k);
                    d += w[k] * e * e;
                }
                if (d < best) best = d, t[i] = c;
            }
        }
        return t;
    }();
    if (index >= 195 && index <= 198) return static_cast<int16_t>(index);
    // Blinking lights and the yellow of lit windows become flames, which flicker as they do.
    if (index >= 224 && index <= 233) return FlameRed;
    if (index >= 48 && index <= 50) return FlameYellow;
    // Cream walls keep their two faces: the lit one pale, the shaded one stone.
    if (index >= 115 && index <= 117) return White;
    if (index >= 118 && index <= 121) return Stone;
    return table[index];
}

struct Canvas8 {
    std::vector<uint8_t> Px = std::vector<uint8_t>(AboutW * AboutH, Sky);
    void Set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < AboutW && y < AboutH) Px[y * AboutW + x] = static_cast<uint8_t>(c);
    }
    int At(int x, int y) const { return Px[y * AboutW + x]; }
};

// Lays a sprite with its footprint's bottom tip on row `foot`, its left edge at x, in the
// picture's colours, leaving out what would fall into the credits' rectangle.
void Lay(Canvas8& c, const Picture& pic, int x, int foot) {
    const int y0 = foot - pic.Height + 1;
    for (int py = 0; py < pic.Height; ++py)
        for (int px = 0; px < pic.Width; ++px) {
            const int16_t v = pic.At(px, py);
            if (v == TransparentPixel) continue;
            const int X = x + px, Y = y0 + py;
            if (Y <= TextY1 && X >= TextX0 && X <= TextX1) continue;
            c.Set(X, Y, Nearest(v));
        }
}

// The street's lattice: cells 16 wide, each row half a cell to the side of the one before, so
// a tower at x 2 on the left and one at x 466 on the right both stand on it. The middle row
// carries the buildings on its footprints' tips at row 314 (the frame's top is 315); the row
// behind, whose sprites must stay under the credits, only woods low enough; the row in front
// lawns and side streets, of which the frame shows the upper half, filling the gaps between
// the buildings' feet so no bare diamond tip shows.
constexpr int LatticeX = 2, MidFoot = 314, BackFoot = 310, FrontFoot = 318;

uint32_t Mix(uint32_t a) {
    a ^= a >> 16;
    a *= 0x7feb352dU;
    a ^= a >> 15;
    a *= 0x846ca68bU;
    a ^= a >> 16;
    return a;
}

// The middle row's kinds, picked so the same kind never stands twice side by side and no
// stretch of the row repeats: houses 112..123, shops 124..131, woods 9..12.
int MidKind(int k, int before) {
    for (uint32_t salt = 0;; ++salt) {
        const uint32_t h = Mix(static_cast<uint32_t>(k * 131 + 7) + salt * 977);
        const int pick = static_cast<int>(h % 100);
        int id;
        if (pick < 50) id = 112 + static_cast<int>((h >> 8) % 12);
        else if (pick < 78) id = 124 + static_cast<int>((h >> 8) % 8);
        else id = 9 + static_cast<int>((h >> 8) % 4);
        const bool sameGroup = (id < 100) == (before < 100) && (id >= 124) == (before >= 124);
        if (id != before && !(sameGroup && before < 100 && id < 100)) return id;
    }
}

// A medium lawn: the road piece's footprint in the lots' green with a few lighter tufts.
Picture Lawn() {
    Picture pic = DrawSpriteById(529);
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x)
            if (pic.At(x, y) != TransparentPixel) pic.At(x, y) = Mix(static_cast<uint32_t>(x * 31 + y * 7)) % 5 ? Leaf : LeafShade;
    return pic;
}

void Street(Canvas8& c) {
    // Dense woods behind, here and there, their crowns rising between the roofs (a sparse
    // wood would show its bare lawn as a diamond tip against the sky).
    for (int k = -1; k < 31; ++k) {
        const uint32_t h = Mix(static_cast<uint32_t>(k) * 7919u + 3);
        if (h % 3 == 0) continue;
        Lay(c, DrawSpriteById(500 + 9 + static_cast<int>((h >> 4) % 4)), LatticeX + 8 + 16 * k, BackFoot);
    }
    // The buildings, the towers' cells at the two ends left to the towers.
    int before = 0;
    for (int k = 1; k < 29; ++k) {
        const int id = MidKind(k, before);
        before = id;
        Lay(c, DrawSpriteById(500 + id), LatticeX + 16 * k, MidFoot);
    }
    // In front: lawn with a tree or two, and now and then a side street running down to the
    // frame, never two side by side.
    bool road = true;
    for (int k = -1; k < 31; ++k) {
        const uint32_t h = Mix(static_cast<uint32_t>(k) * 104729u + 11);
        road = !road && h % 4 == 0;
        const Picture pic = road ? DrawSpriteById(529 + static_cast<int>((h >> 3) % 2)) : Lawn();
        Lay(c, pic, LatticeX + 8 + 16 * k, FrontFoot);
    }
}

// A tower of one medium cell, drawn as the saver draws its glass towers: curtain walls with
// paired mullions and the soft band of light crossing each face, under a stepped crown, or a
// brick block with rows of windows under a parapet. Heights are in medium pixels.
Picture GlassTower(int height, int sheenAt, bool mast) {
    Scene s;
    s.TileW = 16, s.TileH = 8, s.Cells = 1;
    s.Shadows = false;
    Build b(s);
    b.Ground(GroundKind::Solid, White, White, Dark);
    Wall w;
    w.Kind = WallKind::Curtain;
    w.Storey = 4;
    w.Pitch = 2;
    w.GlassLeft = Glass;
    w.GlassRight = GlassShade;
    w.SheenLeft = PaleBlue, w.SheenRight = Glass;
    w.SheenAt = static_cast<int8_t>(sheenAt);
    w.BoldSheen = true;
    constexpr Ramp glass{{White, PaleBlue, Glass, GlassShade, GlassShade}};
    constexpr Ramp steel{{White, White, PaleBlue, Dark, Dark}};
    const float h = 2.0f * height;
    b.Box(0.5f, 0.5f, 7.5f, 7.5f, 0, h, glass, w);
    b.Box(0.5f, 0.5f, 7.5f, 7.5f, h, h + 4, steel);
    b.Box(2, 2, 6, 6, h + 4, h + 12, steel);
    if (mast) b.Mast(4, 4, h + 12, 18, 224);
    return RenderScene(s);
}

Picture BrickBlock(int height) {
    Scene s;
    s.TileW = 16, s.TileH = 8, s.Cells = 1;
    s.Shadows = false;
    Build b(s);
    b.Ground(GroundKind::Solid, White, White, Dark);
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 6;
    w.WinH = 3;
    w.Pitch = 2;
    w.Base = 3;
    w.GlassLeft = FlameYellow;
    w.GlassRight = PaleBlue;
    constexpr Ramp brick{{White, Stone, Brick, BrickShade, BrickShade}};
    constexpr Ramp parapet{{White, White, Stone, Dark, Dark}};
    const float h = 2.0f * height;
    b.Box(0.5f, 0.5f, 7.5f, 7.5f, 0, h, brick, w);
    b.Box(0, 0, 8, 8, h, h + 3, parapet);
    b.Box(1, 4, 4, 7, h + 3, h + 9, parapet);
    return RenderScene(s);
}

// At each side a tall tower two rows back and a lower block in front of it, stepping down
// toward the street; both whole inside their margin.
void Towers(Canvas8& c) {
    Lay(c, GlassTower(150, 4, true), LatticeX, MidFoot - 8);
    Lay(c, GlassTower(136, 10, true), AboutW - 18, MidFoot - 8);
}

void FrontBlocks(Canvas8& c) {
    Lay(c, BrickBlock(48), LatticeX, MidFoot);
    Lay(c, GlassTower(40, 2, false), AboutW - 18, MidFoot);
}

// Street lamps where two buildings' side corners meet, on the front row's upper tips, in the
// gaps between the buildings: a dark one-pixel pole under a 2 x 2 head in a fire colour,
// each a step on from the last in the cycle so they do not blink together.
void StreetLamps(Canvas8& c) {
    int phase = 0;
    for (int k = 2; k < 29; k += 2 + (k % 3 == 0)) {
        const int x = LatticeX + 16 * k, foot = 312;
        for (int y = foot - 4; y <= foot; ++y) c.Set(x, y, Dark);
        const int16_t light = static_cast<int16_t>(FlameLow + (phase++ % 4));
        for (int y = foot - 6; y <= foot - 5; ++y)
            for (int dx = -1; dx <= 0; ++dx) c.Set(x + dx, y, light);
    }
}

// Soft clouds: flat-bottomed heaps of round lumps in white, their belly and lower-right rim
// the pale blue of a cloud's shaded underside. A lump's tips leave lone pixels and one-pixel spurs,
// which read as specks beside the letters: those are trimmed until every cloud pixel has its
// own tone on two of its sides.
void CloudAt(Canvas8& c, int x, int y, int w) {
    const float lumps[][3] = {{0.18f, 0.0f, 0.20f}, {0.42f, -0.35f, 0.28f}, {0.68f, -0.1f, 0.22f},
                              {0.86f, 0.1f, 0.14f}};
    auto inside = [&](int px, int py) {
        if (py > y) return false;
        for (const auto& l : lumps) {
            const float cx = x + l[0] * w, cy = y + l[1] * w * 0.4f, r = l[2] * w;
            const float dx = (px - cx) / r, dy = (py - cy) / (r * 0.75f);
            if (dx * dx + dy * dy <= 1) return true;
        }
        return false;
    };
    // The shade lies along the flat belly and round the lower right, away from the light.
    const int belly = std::max(2, w / 18);
    for (int py = y - w / 2; py <= y; ++py)
        for (int px = x; px < x + w; ++px)
            if (inside(px, py))
                c.Set(px, py, inside(px, py + belly) && inside(px + 3, py) ? White : PaleBlue);
}

void TrimCloudSpecks(Canvas8& c) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (int y = 1; y + 1 < AboutH; ++y)
            for (int x = 1; x + 1 < AboutW; ++x) {
                const int t = c.At(x, y);
                if (t != White && t != PaleBlue) continue;
                const int same = (c.At(x - 1, y) == t) + (c.At(x + 1, y) == t) + (c.At(x, y - 1) == t) +
                                 (c.At(x, y + 1) == t);
                if (same >= 2) continue;
                c.Set(x, y, t == White ? PaleBlue : Sky);
                trimmed = true;
            }
    }
}

// Most clouds sit in the top corners, beside the short credit lines, where the most sky shows.
void Clouds(Canvas8& c) {
    CloudAt(c, 22, 44, 72);
    CloudAt(c, 64, 84, 56);
    CloudAt(c, 392, 42, 70);
    CloudAt(c, 360, 92, 60);
    CloudAt(c, 190, 24, 44);
    CloudAt(c, 230, 200, 80);
    CloudAt(c, 40, 262, 60);
    CloudAt(c, 380, 270, 66);
    TrimCloudSpecks(c);
}

// A frame in the darkest grey of the picture.
void Frame(Canvas8& c) {
    for (int x = 0; x < AboutW; ++x) {
        c.Set(x, 0, Dark);
        c.Set(x, AboutH - 1, Dark);
    }
    for (int y = 0; y < AboutH; ++y) {
        c.Set(0, y, Dark);
        c.Set(AboutW - 1, y, Dark);
    }
}

void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace
std::vector<uint8_t> BuildAboutBitmap() {
    Canvas8 c;
    Clouds(c);
    Towers(c);
    Street(c);
    FrontBlocks(c);
    StreetLamps(c);
    Frame(c);
    const int stride = (AboutW + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride * AboutH);
    const uint32_t headerBytes = 14 + 40 + 256 * 4;
    std::vector<uint8_t> o;
    o.push_back('B');
    o.push_back('M');
    Put32(o, headerBytes + pixelBytes);
    Put32(o, 0);
    Put32(o, headerBytes);
    Put32(o, 40);
    Put32(o, AboutW);
    Put32(o, AboutH);  // positive: rows bottom-up
    Put16(o, 1);
    Put16(o, 8);
    Put32(o, 0);
    Put32(o, pixelBytes);
    Put32(o, 2835);
    Put32(o, 2835);
    Put32(o, 256);
    Put32(o, 0);
    for (uint32_t rgb : ProgramColours) {
        o.push_back(rgb & 0xFF);
        o.push_back((rgb >> 8) & 0xFF);
        o.push_back((rgb >> 16) & 0xFF);
        o.push_back(0);
    }
    for (int y = AboutH - 1; y >= 0; --y) {
        for (int x = 0; x < AboutW; ++x) o.push_back(c.Px[y * AboutW + x]);
        for (int p = AboutW; p < stride; ++p) o.push_back(0);
    }
    return o;
}

}  // namespace gw::art
