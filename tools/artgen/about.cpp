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
    // Coral and terracotta roofs stay roofs: lit slope red, shaded slope the dark red.
    if (index >= 36 && index <= 38) return Brick;
    if (index >= 39 && index <= 42) return BrickShade;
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

// The street: one row of whole medium sprites, their footprints' bottom tips on row 314 (the
// frame's top is 315), a few pixels of air between neighbours so each house reads as a house,
// on a grass verge running the whole width. Nothing stands taller than the 15 rows under the
// credits, so no roof is cut.
constexpr int StreetFoot = 314, VergeTop = 307;
constexpr int SlotX0 = 24, SlotPitch = 17;
// Houses with coral and red roofs, a wood between every few, two shops and one side street
// (0), so no kind stands twice side by side and no stretch repeats.
constexpr std::array<int, 26> Slots{112, 10,  115, 121, 124, 9,   113, 117, 0,   116, 11,  122, 112,
                                    126, 12,  115, 113, 10,  121, 117, 9,   116, 122, 11,  112, 115};

uint32_t Mix(uint32_t a) {
    a ^= a >> 16;
    a *= 0x7feb352dU;
    a ^= a >> 15;
    a *= 0x846ca68bU;
    a ^= a >> 16;
    return a;
}

// The verge: leaf green with a few darker tufts, rising in the two corners to the towers'
// plinths and sloping back down to the street beside them.
void Verge(Canvas8& c) {
    for (int x = 1; x < AboutW - 1; ++x) {
        const int fromEdge = std::min(x, AboutW - 1 - x);
        const int top = fromEdge <= 19 ? VergeTop - 5 : std::min(VergeTop, VergeTop - 5 + (fromEdge - 19) / 2);
        for (int y = top; y <= StreetFoot; ++y)
            c.Set(x, y, Mix(static_cast<uint32_t>(x * 31 + y * 7)) % 7 ? LeafShade : Leaf);
    }
}

// A round tree: a crown lit from the upper left, its lower-right rim in shade, on a short
// dark trunk; the crown rises clear of the verge so it stands against the sky.
void TreeAt(Canvas8& c, int x, int foot, int r) {
    for (int y = foot - 2; y <= foot; ++y) c.Set(x, y, BrickShade);
    const float cx = x + 0.5f, cy = foot - 2 - r + 0.5f;
    for (int y = foot - 2 - 2 * r; y <= foot - 2; ++y)
        for (int px = x - r; px <= x + r + 1; ++px) {
            const float dx = px + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy > (r + 0.6f) * (r + 0.6f)) continue;
            c.Set(px, y, dx + dy > 0.5f * r ? LeafShade : Leaf);
        }
}

// A slot of the street planted with two or three trees of different sizes.
void Grove(Canvas8& c, int x, int variant) {
    const int sizes[][3] = {{3, 4, 2}, {2, 4, 3}, {3, 3, 3}, {2, 4, 2}};
    const int* r = sizes[variant % 4];
    TreeAt(c, x + 3, 312, r[0]);
    TreeAt(c, x + 8, 310, r[1]);
    TreeAt(c, x + 13, 313, r[2]);
}

// The side street runs from behind the row down out of the frame along the 2:1 lattice: dark
// asphalt, a light kerb on its upper edge, a dashed lane down its middle, and two cars, a red
// one coming down and a blue one going up.
void Car(Canvas8& c, int x, int y, int16_t body, int16_t shade) {
    c.Set(x + 1, y, White), c.Set(x + 2, y, White);
    for (int dx = 0; dx < 4; ++dx) c.Set(x + dx, y + 1, dx < 3 ? body : shade);
}

void SideStreet(Canvas8& c, int x) {
    for (int px = x + 1; px < x + 26; ++px) {
        const int top = VergeTop - 2 + (px - x) / 2;
        for (int y = std::max(top, VergeTop); y <= std::min(top + 6, StreetFoot); ++y) {
            int16_t tone = Dark;
            if (y == top) tone = White;
            else if (y == top + 3 && (px - x) % 6 < 3) tone = White;
            c.Set(px, y, tone);
        }
    }
    Car(c, x + 4, VergeTop + 4, Brick, BrickShade);
    Car(c, x + 12, VergeTop + 5, Glass, GlassShade);
}

// Street lamps in every second gap: a dark one-pixel pole under a 2 x 2 head in a fire
// colour, each a step on from the last in the cycle so they do not blink together.
void StreetLamp(Canvas8& c, int x, int phase) {
    for (int y = 305; y <= 309; ++y) c.Set(x, y, Dark);
    const int16_t light = static_cast<int16_t>(FlameLow + phase % 4);
    for (int y = 303; y <= 304; ++y)
        for (int dx = 0; dx <= 1; ++dx) c.Set(x + dx, y, light);
}

void Street(Canvas8& c) {
    Verge(c);
    int phase = 0;
    for (std::size_t k = 0; k < Slots.size(); ++k) {
        const int x = SlotX0 + SlotPitch * static_cast<int>(k);
        if (Slots[k] == 0) SideStreet(c, x);
        else if (Slots[k] < 100) Grove(c, x, Slots[k]);
        else Lay(c, DrawSpriteById(500 + Slots[k]), x, StreetFoot);
        if (k > 0 && k % 2 == 0) StreetLamp(c, x - 2, phase++);
    }
}

// The towers stand one to a side margin on a paving plinth, drawn as the saver draws its
// towers at medium: one material each, the same windows on both faces (a step darker on the
// shaded one), a stepped crown and a mast with a blinking light. Heights in large pixels.
constexpr float Plinth = 10;
constexpr Ramp Paving{{White, White, Stone, Dark, Dark}};
constexpr Ramp Steel{{White, White, PaleBlue, Dark, Dark}};

Scene TowerScene() {
    Scene s;
    s.TileW = 16, s.TileH = 8, s.Cells = 1;
    s.Shadows = false;
    return s;
}

Picture GlassTower(float height) {
    Scene s = TowerScene();
    Build b(s);
    b.Ground(GroundKind::Solid, White, White, Dark);
    b.Box(0, 0, 8, 8, 0, Plinth, Paving);
    Wall w;
    w.Kind = WallKind::Curtain;
    w.Storey = 4;
    w.Pitch = 2;
    w.GlassLeft = Glass;
    w.GlassRight = GlassShade;
    w.SheenLeft = PaleBlue, w.SheenRight = Glass;
    w.SheenAt = 6;
    w.BoldSheen = true;
    constexpr Ramp glass{{White, PaleBlue, Glass, GlassShade, GlassShade}};
    const float top = Plinth + height;
    b.Box(0.5f, 0.5f, 7.5f, 7.5f, Plinth, top, glass, w);
    b.Box(0.5f, 0.5f, 7.5f, 7.5f, top, top + 4, Steel);
    b.Box(2.5f, 2.5f, 5.5f, 5.5f, top + 4, top + 12, Steel);
    b.Mast(4, 4, top + 12, 18, 224);
    return RenderScene(s);
}

Picture BrickTower(float height) {
    Scene s = TowerScene();
    Build b(s);
    b.Ground(GroundKind::Solid, White, White, Dark);
    b.Box(0, 0, 8, 8, 0, Plinth, Paving);
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 6;
    w.WinH = 3;
    w.Pitch = 2;
    w.Base = 3;
    w.GlassLeft = PaleBlue;
    w.GlassRight = Glass;
    constexpr Ramp brick{{White, Stone, Brick, BrickShade, BrickShade}};
    constexpr Ramp parapet{{White, White, Stone, Dark, Dark}};
    const float top = Plinth + height;
    b.Box(0.5f, 0.5f, 7.5f, 7.5f, Plinth, top, brick, w);
    b.Box(0, 0, 8, 8, top, top + 3, parapet);
    b.Box(2, 2, 6, 6, top + 3, top + 11, parapet);
    b.Mast(4, 4, top + 11, 18, 224);
    return RenderScene(s);
}

// Brick on the left, glass on the right, of different heights, both whole inside their margin.
void Towers(Canvas8& c) {
    Lay(c, BrickTower(280), 2, StreetFoot);
    Lay(c, GlassTower(300), AboutW - 18, StreetFoot);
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
    Street(c);
    Towers(c);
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
