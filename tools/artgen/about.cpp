// The about picture: a calm sky with soft clouds over an isometric block of the saver's city,
// towers with roof plant and setbacks, a domed town hall, trees on the lawn and cars on the
// street. The credits are laid in black over the picture inset by 18 pixels left and right
// and 16 top and bottom, so everything inside that area stays pale; only in the side margins
// and the street along the bottom do windows glow in the fire colours, lamps and beacons
// flicker while the about box cycles the palette. The picture keeps to fifteen colours, so
// each tone serves several materials: the sky's blues are also the glass, the clouds' whites
// the roofs, the street's grey the frame.
#include <algorithm>
#include <cmath>

#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;
constexpr int TextX0 = 18, TextX1 = AboutW - 18, TextY0 = 16, TextY1 = AboutH - 16;

// The fifteen tones.
constexpr uint8_t White = 154, Pale = 155, Grey = 157, Mid = 158, Dark = 165;
constexpr uint8_t SkyLight = 83, SkyDeep = 84, Cream = 115, Tan = 116, Leaf = 64, LeafShade = 65;
constexpr uint8_t FlameLow = 195, FlameRed = 197, FlameYellow = 198;

struct Canvas8 {
    std::vector<uint8_t> Px = std::vector<uint8_t>(AboutW * AboutH, SkyLight);
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < AboutW && y < AboutH) Px[y * AboutW + x] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
};

bool InText(int x, int y) { return x >= TextX0 && x < TextX1 && y >= TextY0 && y < TextY1; }

// A 4 x 4 ordered dither threshold in 0..15.
int Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

void Sky(Canvas8& c) {
    // Three pale tones from the zenith to the horizon, blended by an ordered dither so that
    // no band edge shows.
    const uint8_t tones[3] = {SkyDeep, SkyLight, White};
    for (int y = 0; y < AboutH; ++y) {
        float t = std::min(1.999f, y / 250.0f * 2);
        int k = static_cast<int>(t);
        int f = static_cast<int>((t - k) * 16);
        for (int x = 0; x < AboutW; ++x) c.Set(x, y, tones[Bayer(x, y) < f ? k + 1 : k]);
    }
    // Heaped clouds: overlapping round puffs on a flat base, shaded on their undersides.
    struct Cloud {
        int X, Y, W;
    };
    const Cloud clouds[] = {{86, 52, 66}, {310, 38, 88}, {408, 104, 50}, {176, 118, 44}};
    for (const Cloud& cl : clouds) {
        const int puffs = 5;
        for (int y = cl.Y - cl.W; y <= cl.Y; ++y)
            for (int x = cl.X - cl.W; x <= cl.X + cl.W; ++x) {
                bool in = false;
                float lowest = 1e9f;
                for (int i = 0; i < puffs; ++i) {
                    float px = cl.X - cl.W * 0.7f + i * cl.W * 1.4f / (puffs - 1);
                    float r = cl.W * (i == 2 ? 0.36f : (i == 1 || i == 3 ? 0.28f : 0.2f));
                    float py = cl.Y - r * 0.55f;
                    float dx = x - px, dy = y - py;
                    if (dx * dx + dy * dy < r * r) {
                        in = true;
                        lowest = std::min(lowest, py + r * 0.35f);
                    }
                }
                if (!in) continue;
                bool shade = y > lowest || (y > lowest - 3 && Bayer(x, y) < 8);
                c.Set(x, y, shade ? Pale : White);
            }
    }
}

// A material's tones: the roof, its lit front rim, the left (lit) and right (shaded) faces,
// the row under the eave on each face, and the windows on each face.
struct Stone {
    uint8_t Top, Rim, Left, Right, EaveLeft, EaveRight, WinLeft, WinRight;
};
constexpr Stone GreyStone = {Pale, White, Grey, Mid, Mid, Mid, SkyDeep, SkyDeep};
constexpr Stone CreamStone = {White, White, Cream, Tan, Tan, Mid, SkyDeep, SkyDeep};
constexpr Stone PaleGlass = {White, White, SkyLight, SkyDeep, SkyDeep, Mid, SkyDeep, Mid};
constexpr Stone WhiteStone = {White, White, Pale, Grey, Grey, Mid, SkyDeep, SkyDeep};

enum class Facade { Windows, Bands, Plain };

// The foot of a face's column x: the left face's foot rises half a pixel per pixel to the
// left of the front corner, the right face's to the right, on the tiles' 2:1 stair.
int FootAt(int fx, int fy, int x) { return x < fx ? fy - (fx - 1 - x) / 2 : fy - (x - fx) / 2; }

// A glowing window outside the text area takes one of the fire tones, chosen per window so
// the facade twinkles; inside the text it keeps the face's pale glass.
uint8_t WindowTone(int x, int y, uint8_t pale, uint32_t key) {
    if (InText(x, y)) return pale;
    return static_cast<uint8_t>(FlameLow + Hash(key, 7) % 4);
}

// The roof diamond over a box whose front corner is (fx, top).
void Roof(Canvas8& c, int fx, int top, int wl, int wr, const Stone& s) {
    for (int x = fx - wl; x < fx + wr; ++x) {
        int front = FootAt(fx, top, x);
        int back = x < fx - wl + wr ? top - wl / 2 - (x - (fx - wl)) / 2 : top - wr / 2 - (fx + wr - 1 - x) / 2;
        for (int y = back; y < front; ++y) c.Set(x, y, s.Top);
        c.Set(x, front, s.Rim);
    }
}

// One isometric box: front corner at (fx, fy), faces wl and wr pixels across, h high.
void Box(Canvas8& c, int fx, int fy, int wl, int wr, int h, const Stone& s, Facade facade, uint32_t seed) {
    for (int x = fx - wl; x < fx + wr; ++x) {
        const bool left = x < fx;
        const int foot = FootAt(fx, fy, x);
        for (int y = foot - h; y <= foot; ++y) c.Set(x, y, left ? s.Left : s.Right);
        c.Set(x, foot - h + 1, left ? s.EaveLeft : s.EaveRight);
    }
    for (int y = fy - h; y <= fy; ++y) c.Set(fx, y, s.Rim);  // the lit corner
    for (int side = 0; side < 2; ++side) {
        const int w = side ? wr : wl;
        const uint8_t pale = side ? s.WinRight : s.WinLeft;
        if (facade == Facade::Bands) {
            // Glass: a spandrel every tower floor, broken by mullions every fourth column.
            for (int col = 2; col < w - 1; ++col)
                for (int z = 3; z < h - 3; z += 4) {
                    int x = side ? fx + col : fx - 1 - col;
                    int y = FootAt(fx, fy, x) - z;
                    if (col % 4 == 1) continue;
                    c.Set(x, y, InText(x, y) ? pale : WindowTone(x, y, pale, seed + col * 31 + z));
                }
            continue;
        }
        if (facade != Facade::Windows) continue;
        // Windows 2 x 3 on pairs of columns, a storey of 7 counted from the foot; a few
        // are left out so the facade is not a stamp.
        for (int col = 3; col + 2 < w - 1; col += 4)
            for (int z = 4; z + 4 < h - 2; z += 7) {
                uint32_t key = Hash(seed, static_cast<uint32_t>(col * 97 + z * 13 + side));
                if (key % 7 == 0) continue;
                for (int dx = 0; dx < 2; ++dx) {
                    int x = side ? fx + col + dx : fx - 1 - col - dx;
                    int foot = FootAt(fx, fy, x);
                    for (int dy = 0; dy < 3; ++dy) {
                        int y = foot - z - dy;
                        c.Set(x, y, WindowTone(x, y, pale, key));
                    }
                }
            }
    }
    Roof(c, fx, fy - h, wl, wr, s);
}

// The centre of a box's roof.
void RoofCentre(int fx, int fy, int wl, int wr, int h, int& cx, int& cy) {
    cx = fx + (wr - wl) / 2;
    cy = fy - h - (wl + wr) / 4;
}

// A mast on a roof; its light at the top flickers only where no text lies over it.
void Mast(Canvas8& c, int x, int y, int height) {
    for (int k = 1; k <= height; ++k) c.Set(x, y - k, Mid);
    const bool lit = !InText(x, y - height - 1);
    c.Fill(x - 1, y - height - 2, x + 2, y - height, lit ? FlameRed : Mid);
}

enum class RoofKit { None, Plant, Tank, Mast, Setback };

struct Tower {
    int Fx, Wl, Wr, H;
    const Stone* S;
    Facade F;
    RoofKit Kit;
};

void DrawTower(Canvas8& c, const Tower& t, int fy, uint32_t seed) {
    Box(c, t.Fx, fy, t.Wl, t.Wr, t.H, *t.S, t.F, seed);
    int cx, cy;
    RoofCentre(t.Fx, fy, t.Wl, t.Wr, t.H, cx, cy);
    switch (t.Kit) {
        case RoofKit::None:
            break;
        case RoofKit::Plant:
            // A stair house and a row of plant boxes behind it.
            Box(c, cx - 3, cy - 1, 6, 4, 5, GreyStone, Facade::Plain, seed + 1);
            Box(c, cx + 5, cy + 2, 4, 4, 3, WhiteStone, Facade::Plain, seed + 2);
            break;
        case RoofKit::Tank: {
            // A water tank on legs.
            const int tx = cx + 1, ty = cy;
            for (int k = 0; k < 4; ++k) {
                c.Set(tx - 3, ty - k, Mid);
                c.Set(tx + 3, ty - k, Mid);
            }
            c.Fill(tx - 4, ty - 11, tx + 4, ty - 4, Tan);
            c.Fill(tx - 4, ty - 11, tx - 1, ty - 4, Cream);
            c.Fill(tx - 3, ty - 12, tx + 3, ty - 11, White);
            break;
        }
        case RoofKit::Mast:
            Box(c, cx, cy + 3, 6, 6, 4, GreyStone, Facade::Plain, seed + 3);
            Mast(c, cx, cy - 4, 16);
            break;
        case RoofKit::Setback: {
            // A narrower upper part set back on the roof, with a mast of its own.
            const int wl = t.Wl - 8, wr = t.Wr - 8, h = t.H / 3;
            const int fx = t.Fx, sy = fy - t.H - 4;  // the same roof centre, 4 px up the roof
            Box(c, fx, sy, wl, wr, h, *t.S, t.F, seed + 5);
            int ux, uy;
            RoofCentre(fx, sy, wl, wr, h, ux, uy);
            Mast(c, ux, uy + 2, 14);
            break;
        }
    }
}

// A round tree: crown lit on the upper left, trunk on the ground at (x, y).
void Tree(Canvas8& c, int x, int y, int r) {
    const bool outside = !InText(x, y);
    c.Fill(x, y - 3, x + 2, y + 1, outside ? Dark : Mid);
    const int cy = y - 3 - r;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r + 1; ++dx) {
            float fx = dx - 0.5f, fy = static_cast<float>(dy);
            if (fx * fx + fy * fy > r * r + r * 0.6f) continue;
            bool shade = fx + fy * 1.2f > r * 0.3f || (fx + fy > -1 && Bayer(x + dx, cy + dy) < 5);
            c.Set(x + dx, cy + dy, shade ? LeafShade : Leaf);
        }
}

// The landmark: a town hall of white stone under a dome, pilasters on both faces, a lantern
// and a flag on top. Its front corner stands at (fx, fy).
void TownHall(Canvas8& c, int fx, int fy) {
    const int wl = 40, wr = 40, h = 24;
    Box(c, fx, fy, wl, wr, h, WhiteStone, Facade::Plain, 900);
    // Pilasters on pairs of columns and a cornice two rows under the eave.
    for (int x = fx - wl + 2; x < fx + wr - 1; ++x) {
        const int foot = FootAt(fx, fy, x);
        const int col = x < fx ? fx - 1 - x : x - fx;
        if (col % 6 == 2 || col % 6 == 3)
            for (int y = foot - h + 5; y <= foot - 2; ++y) c.Set(x, y, White);
        else if (col % 6 == 5 && col > 3)
            for (int y = foot - h + 7; y <= foot - 4; ++y) c.Set(x, y, x < fx ? SkyDeep : Mid);
        c.Set(x, foot - h + 3, x < fx ? Grey : Mid);
    }
    // Steps before the door at the front corner.
    for (int k = 0; k < 3; ++k) c.Fill(fx - 6 + k, fy - 1 - 2 * k, fx + 6 - k, fy + 1 - 2 * k, k % 2 ? Pale : White);
    c.Fill(fx - 2, fy - 12, fx + 2, fy - 5, Grey);
    // A drum and a dome over the roof's centre, lit on the left.
    int cx, cy;
    RoofCentre(fx, fy, wl, wr, h, cx, cy);
    const int r = 16, drum = 8;
    for (int x = cx - r; x <= cx + r; ++x) {
        const float u = static_cast<float>(x - cx) / r;
        const float round = std::sqrt(std::max(0.0f, 1 - u * u));
        const int front = static_cast<int>(std::lround(round * r / 2));  // the ellipse's near half
        const uint8_t tone = u < -0.3f ? White : (u < 0.4f ? Pale : Grey);
        for (int y = cy - drum + front; y <= cy + front; ++y) c.Set(x, y, tone);
        if ((x - cx + r) % 4 == 2 && std::abs(u) < 0.85f)
            for (int y = cy - drum + front + 2; y <= cy + front - 2; ++y) c.Set(x, y, x < cx ? SkyDeep : Mid);
        c.Set(x, cy - drum + front, Mid);
        const int dome = static_cast<int>(std::lround(round * (r - 1)));
        for (int y = cy - drum - dome; y < cy - drum + front; ++y) {
            const float v = static_cast<float>(cy - drum - y) / (r - 1);
            const bool lit = u * 0.9f - v * 0.5f < -0.2f;
            c.Set(x, y, lit ? White : (u < 0.5f ? Pale : Grey));
        }
        if (std::abs(x - cx) == 6)
            for (int y = cy - drum - dome + 1; y < cy - drum + front; ++y) c.Set(x, y, Mid);
    }
    const int crown = cy - drum - (r - 1);
    c.Fill(cx - 2, crown - 5, cx + 2, crown + 1, Pale);
    c.Fill(cx - 2, crown - 5, cx, crown + 1, White);
    c.Fill(cx - 3, crown - 6, cx + 3, crown - 5, Mid);
    for (int y = crown - 16; y < crown - 6; ++y) c.Set(cx, y, Mid);
    c.Fill(cx + 1, crown - 16, cx + 8, crown - 12, SkyDeep);
}

// A tower crane beside a rising frame of concrete slabs, in the right margin, where its
// beacon flickers.
void CraneSite(Canvas8& c, int fx, int fy) {
    // The frame: slabs every storey with dark gaps between, no walls yet.
    const int wl = 22, wr = 18, storeys = 6, storey = 9;
    for (int s = 0; s < storeys; ++s) {
        const int base = fy - s * storey;
        Box(c, fx, base, wl, wr, 2, GreyStone, Facade::Plain, 700 + s);
        if (s + 1 == storeys) break;
        for (int x = fx - wl; x < fx + wr; ++x) {
            const int foot = FootAt(fx, base, x) - 3;
            const int col = x < fx ? fx - 1 - x : x - fx;
            const bool post = col % 10 < 2 || col >= (x < fx ? wl : wr) - 2;
            for (int y = foot - storey + 3; y <= foot; ++y)
                c.Set(x, y, post ? (x < fx ? Pale : Grey) : (InText(x, y) ? Mid : Dark));
        }
    }
    // A scaffold of posts and rails over the left face.
    for (int x = fx - wl - 2; x < fx; ++x) {
        const int foot = FootAt(fx, fy, x) + 1;
        const int col = fx - 1 - x;
        for (int y = foot - storeys * storey + storey; y <= foot; ++y) {
            const int z = foot - y;
            if (col % 8 == 3 || z % 9 == 8) c.Set(x, y, Tan);
        }
    }
    // The crane: a lattice mast, a long jib to the left over the roofs, a counterweight.
    const int mast = 472, top = 118;
    for (int y = top; y <= fy + 1; ++y) {
        c.Set(mast, y, Mid);
        c.Set(mast + 3, y, Mid);
        int k = (y - top) % 6;
        c.Set(mast + 1 + (k < 3 ? 0 : 1), y, (k == 0 || k == 3) ? Mid : Dark);
        if (k == 0) c.Fill(mast, y, mast + 4, y + 1, Mid);
    }
    for (int x = 396; x <= 480; ++x) {
        c.Set(x, top, Mid);
        c.Set(x, top + 3, Mid);
        if ((x - 396) % 4 == 0) c.Fill(x, top, x + 1, top + 4, Mid);
        if ((x - 396) % 4 == 2) c.Set(x, top + 1 + ((x / 4) & 1), Mid);
    }
    c.Fill(mast - 1, top - 8, mast + 5, top, Mid);  // the cab and the peak
    c.Fill(mast, top - 7, mast + 4, top - 3, SkyDeep);
    c.Fill(474, top + 4, 481, top + 10, Grey);       // the counterweight
    // The trolley, its cable and a slab on the hook.
    const int hx = 418;
    c.Fill(hx - 2, top + 4, hx + 3, top + 6, Mid);
    for (int y = top + 6; y < top + 60; ++y) c.Set(hx, y, Mid);
    c.Fill(hx - 6, top + 60, hx + 7, top + 63, Pale);
    c.Fill(hx - 6, top + 62, hx + 7, top + 63, Grey);
    // The beacon on the peak, in the margin.
    c.Fill(mast + 1, top - 11, mast + 3, top - 8, FlameYellow);
}

constexpr int BackFoot = 284, FrontFoot = 297, KerbY = 300, StreetY0 = 302, StreetY1 = 312;

// The ground the block stands on: a lawn flecked with its shade, a pale pavement before
// the front row, and the street below the text, with its lane marks.
void Ground(Canvas8& c) {
    for (int y = 262; y < KerbY; ++y)
        for (int x = 0; x < AboutW; ++x) {
            const bool bed = y > BackFoot + 1 && y < FrontFoot - 3;
            const uint32_t fleck = Hash(static_cast<uint32_t>(x / 2), static_cast<uint32_t>(y)) % 9;
            c.Set(x, y, bed ? (fleck == 0 ? LeafShade : Leaf) : (y >= KerbY - 3 ? Pale : White));
        }
    c.Fill(0, KerbY, AboutW, StreetY0, Grey);
    c.Fill(0, StreetY0, AboutW, StreetY1, Dark);
    c.Fill(0, StreetY1, AboutW, StreetY1 + 2, Grey);
    for (int x = 4; x < AboutW; x += 12) c.Fill(x, StreetY0 + 4, x + 6, StreetY0 + 5, Mid);
}

// A car seen from the side on the street: cabin glass, body, and lamps in the fire tones
// that flicker as the palette cycles. It faces right when right is true.
void Car(Canvas8& c, int x, int y, uint8_t body, bool right) {
    c.Fill(x + 3, y, x + 9, y + 1, body);
    c.Fill(x + 1, y + 1, x + 11, y + 2, body);
    c.Fill(x + 4, y + 1, x + 8, y + 2, SkyLight);  // the side windows
    c.Fill(x, y + 2, x + 12, y + 4, body);
    c.Fill(x, y + 3, x + 12, y + 4, body == White ? Pale : Mid);
    c.Fill(x + 2, y + 4, x + 4, y + 5, Mid);  // the wheels
    c.Fill(x + 8, y + 4, x + 10, y + 5, Mid);
    c.Set(right ? x + 11 : x, y + 2, FlameYellow);
    c.Set(right ? x : x + 11, y + 2, FlameRed);
}

void Traffic(Canvas8& c) {
    const uint8_t bodies[4] = {White, Cream, Grey, SkyDeep};
    struct Lane {
        int Y, X0, Step;
        bool Right;
    };
    const Lane lanes[2] = {{StreetY0, 30, 62, false}, {StreetY0 + 5, 8, 50, true}};
    for (const Lane& l : lanes) {
        int n = 0;
        for (int x = l.X0; x + 14 < AboutW - 2; x += l.Step + static_cast<int>(Hash(x, l.Y) % 24), ++n)
            Car(c, x, l.Y, bodies[(n + l.Y) % 4], l.Right);
    }
}

// The block: a back row of towers, a front row of lower buildings with the town hall in the
// middle, and trees on the lawn at their feet. The tallest stand near the sides, so the
// credits' middle lies over sky; the left one rises in the margin, where its windows glow.
void City(Canvas8& c) {
    const Tower back[] = {
        {20, 16, 14, 176, &GreyStone, Facade::Windows, RoofKit::Mast},
        {64, 18, 16, 112, &PaleGlass, Facade::Bands, RoofKit::Setback},
        {104, 16, 16, 74, &CreamStone, Facade::Windows, RoofKit::Plant},
        {144, 14, 14, 96, &WhiteStone, Facade::Windows, RoofKit::Tank},
        {182, 16, 18, 58, &GreyStone, Facade::Windows, RoofKit::Plant},
        {300, 16, 18, 64, &CreamStone, Facade::Windows, RoofKit::Tank},
        {340, 16, 16, 120, &PaleGlass, Facade::Bands, RoofKit::Setback},
        {378, 14, 16, 86, &GreyStone, Facade::Windows, RoofKit::Plant},
        {410, 12, 12, 62, &WhiteStone, Facade::Windows, RoofKit::Mast},
    };
    const Tower front[] = {
        {44, 18, 14, 34, &CreamStone, Facade::Windows, RoofKit::Plant},
        {90, 16, 16, 48, &GreyStone, Facade::Windows, RoofKit::Tank},
        {136, 14, 18, 28, &PaleGlass, Facade::Bands, RoofKit::None},
        {332, 16, 14, 40, &WhiteStone, Facade::Windows, RoofKit::Plant},
        {376, 14, 14, 26, &CreamStone, Facade::Windows, RoofKit::None},
    };
    uint32_t seed = 11;
    for (const Tower& t : back) DrawTower(c, t, BackFoot, seed += 17);
    const int backTrees[][2] = {{40, 289}, {122, 290}, {160, 288}, {202, 289}, {284, 289}, {320, 288}, {398, 290}};
    for (const auto& t : backTrees) Tree(c, t[0], t[1], 6);
    for (const Tower& t : front) DrawTower(c, t, FrontFoot, seed += 17);
    TownHall(c, 242, FrontFoot + 1);
    CraneSite(c, 444, FrontFoot);
    const int frontTrees[][2] = {{10, 298}, {66, 298}, {112, 299}, {160, 298}, {188, 299}, {296, 299},
                                 {354, 298}, {398, 299}, {420, 298}};
    for (const auto& t : frontTrees) Tree(c, t[0], t[1], 5);
}

void Frame(Canvas8& c) {
    for (int i = 0; i < 2; ++i) {
        c.Fill(0, i, AboutW, i + 1, Dark);
        c.Fill(0, AboutH - 1 - i, AboutW, AboutH - i, Dark);
        c.Fill(i, 0, i + 1, AboutH, Dark);
        c.Fill(AboutW - 1 - i, 0, AboutW - i, AboutH, Dark);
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
    Sky(c);
    Ground(c);
    City(c);
    Traffic(c);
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
