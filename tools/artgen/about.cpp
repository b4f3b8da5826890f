// The about picture: a block of the saver's city as the saver shows it, on the 2:1 lattice
// of the large tiles and lit from the upper left, under a calm sky. The credits lie in black
// over a rectangle inset by 18 pixels left and right and 16 top and bottom, which covers
// most of the picture, and as the font grows they reach its foot; so the city there is
// drawn in light tones as plain lit boxes: three tones a box, a lit rim and an outline, no
// windows, no roofs' slopes, no lane marks, nothing of stroke size a letter's stem could
// land in. The glass is pale haze, the lawn a pale sunlit cream and the trees on it the
// palest greens. The two towers in the side margins wear windows and flickering beacons,
// and the cars in the bottom margin flickering lamps, so the picture moves where no letter
// lies. The picture keeps to few colours: the greys serve stone, paving and asphalt, the
// blues the sky's haze and the glass, a cream the lawn, two greens the trees.
#include <algorithm>
#include <cmath>

#include "tools/artgen/build.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;
constexpr int TextX0 = 18, TextX1 = AboutW - 18, TextY0 = 16, TextY1 = AboutH - 16;

// The city is a square of Cells x Cells large cells whose back corner stands at (BackX,
// BackY) of the picture; its left and right corners fall just outside the picture's sides.
constexpr int Cells = 16, Unit = 8;  // lattice units a cell
constexpr int BackX = 242, BackY = 150;

// The colours, the fire's four among them.
constexpr int16_t Sky = 83, Haze = 84, Deep = 135;
constexpr int16_t White = 154, Grey = 157, Mid = 160, LeafLit = 64, Leaf = 65, Lawn = 48;
constexpr int16_t FlameLow = 195, FlameDark = 196, FlameRed = 197, FlameYellow = 198;

// Ramps (rim, top, left, right, outline): every tone reads under black text.
namespace light {
constexpr Ramp Stone{{White, White, Grey, Mid, Mid}};
// Glass under the credits lies in the haze: a pale blue lit face and a light grey shaded one,
// so no saturated column or hard blue edge crosses the letters.
constexpr Ramp Glass{{White, White, Haze, Grey, Grey}};
// Glass where no letter lies, the cars' bodies and the margin towers: the deep blue.
constexpr Ramp Clear{{White, Haze, Haze, Deep, Deep}};
constexpr Ramp Leaves{{LeafLit, LeafLit, LeafLit, Leaf, Leaf}};
constexpr Ramp Far{{White, White, White, Haze, Haze}};
constexpr Ramp Plant{{White, Grey, White, Mid, Mid}};  // roof plant, grey on the white roofs
}  // namespace light

// The ground: lawn, paving with its shadow, asphalt and kerbs.
constexpr int16_t Paving = Grey, PavingShade = Mid, Asphalt = Mid, Kerb = White;

float U(int cell) { return static_cast<float>(cell * Unit); }

// A plain box over cells [i0, i1) x [j0, j1), inset by m units, from z0 to z1.
Shape& Block(Build& b, float i0, float j0, float i1, float j1, float m, float z0, float z1, const Ramp& r) {
    return b.Box(i0 * Unit + m, j0 * Unit + m, i1 * Unit - m, j1 * Unit - m, z0, z1, r);
}

// The roads: one cell wide on rows and columns 4, 9 and 14, with a kerb on each side.
bool IsRoad(int c) { return c == 4 || c == 9 || c == 14; }

void Roads(Build& b) {
    const float n = U(Cells);
    for (int r = 0; r < Cells; ++r) {
        if (!IsRoad(r)) continue;
        const float a = U(r);
        b.Patch(GroundKind::Solid, 0, a, n, a + Unit, Asphalt, Asphalt, Asphalt);  // along u
        b.Patch(GroundKind::Solid, a, 0, a + Unit, n, Asphalt, Asphalt, Asphalt);  // along v
        for (int c = 0; c < Cells; ++c) {
            if (IsRoad(c)) continue;
            const float s = U(c);
            b.Patch(GroundKind::Solid, s, a, s + Unit, a + 1, Kerb, Kerb, Kerb);
            b.Patch(GroundKind::Solid, s, a + Unit - 1, s + Unit, a + Unit, Kerb, Kerb, Kerb);
            b.Patch(GroundKind::Solid, a, s, a + 1, s + Unit, Kerb, Kerb, Kerb);
            b.Patch(GroundKind::Solid, a + Unit - 1, s, a + Unit, s + Unit, Kerb, Kerb, Kerb);
        }
    }
}

// A lot of paving or lawn over cells [i0, i1) x [j0, j1); shadows fall on paving only, so
// the lawn keeps one green.
void Lot(Build& b, int i0, int j0, int i1, int j1, bool lawn) {
    b.Patch(GroundKind::Solid, U(i0), U(j0), U(i1), U(j1), lawn ? Lawn : Paving, lawn ? Lawn : Paving,
            lawn ? Lawn : PavingShade);
}

// An office tower of plain faces on a w x w lot, with a setback, a plant room and a
// parapet.
void Tower(Build& b, float i, float j, float w, float h, const Ramp& r, bool setback) {
    Block(b, i, j, i + w, j + w, 1, 0, h, r);
    if (setback) {
        Block(b, i, j, i + w, j + w, 0.5f, h, h + 2, light::Stone);
        Block(b, i, j, i + w, j + w, 2.5f, h + 2, h + 2 + h / 3, r);
        h += 2 + h / 3;
    }
    const float u = i * Unit + w * Unit / 2, v = j * Unit + w * Unit / 2;
    b.Box(u - 2, v - 1, u + 1, v + 2, h, h + 4, light::Plant).Outline = false;
}

// A low house on one cell: a plain box under a flat roof with a parapet. A roof's
// slopes, its coral and its windows are marks of stroke size under the letters.
void House(Build& b, int i, int j) {
    const float u0 = U(i) + 1.5f, v0 = U(j) + 1.5f, u1 = U(i + 1) - 1.5f, v1 = U(j + 1) - 1.5f;
    b.Box(u0, v0, u1, v1, 0, 11, light::Stone);
    b.Box(u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 11, 12, light::Stone);
}

// A long hall over cells [i0, i1) x [j0, j1) under a flat roof with a low parapet.
void Hall(Build& b, int i0, int j0, int i1, int j1) {
    const float u0 = U(i0) + 1.5f, v0 = U(j0) + 1.5f, u1 = U(i1) - 1.5f, v1 = U(j1) - 1.5f;
    b.Box(u0, v0, u1, v1, 0, 16, light::Stone);
    b.Box(u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 16, 18, light::Stone);
}

// A round tree at (u, v) in units: a crown lit on the upper left that reaches down to the
// lawn, for a trunk would be a grey speck under the letters.
void Tree(Build& b, float u, float v, float size) {
    const float r = size / 2;
    b.Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, 0, size * 1.7f, light::Leaves).Smooth = true;
}

// The town hall: a wide white hall with porticoes, a drum and a dome of glass.
void TownHall(Build& b) {
    const float u0 = U(1) - 2, v0 = U(1) - 2, u1 = U(3) + 2, v1 = U(3) + 2;
    b.Box(u0, v0, u1, v1, 0, 20, light::Stone);
    b.Box(u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 20, 22, light::Stone);
    b.Box(u1, v0 + 6, u1 + 3, v1 - 6, 0, 15, light::Stone);  // the porticoes
    b.Box(u0 + 6, v1, u1 - 6, v1 + 3, 0, 15, light::Stone);
    const float c0 = (u0 + u1) / 2 - 6, c1 = (u0 + u1) / 2 + 6;
    b.Round(ShapeKind::Cylinder, c0, c0, c1, c1, 22, 32, light::Stone);
    b.Round(ShapeKind::Ellipsoid, c0, c0, c1, c1, 22, 52, light::Glass).Smooth = true;
    b.Round(ShapeKind::Cylinder, c0 + 4.5f, c0 + 4.5f, c1 - 4.5f, c1 - 4.5f, 50, 58, light::Stone);
}

// The tall towers at the picture's two sides stand wholly in the margins, where no text
// lies, so they wear the windows of the saver's large towers.
void MarginTower(Build& b, int i, int j, float h) {
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 7;
    w.GlassLeft = Deep;
    w.GlassRight = Deep;
    b.Box(U(i) + 0.5f, U(j) + 0.5f, U(i + 1) - 0.5f, U(j + 1) - 0.5f, 0, h, light::Stone, w);
    b.Box(U(i), U(j), U(i + 1), U(j + 1), h, h + 2, light::Stone);
}

// A car on a lane along u (or v when alongV), its front towards growing u (v): a white or
// blue body, a cabin of glass, and lamps in the flickering fire colours.
void Car(Build& b, float u, float v, bool alongV, bool blue) {
    const Ramp& body = blue ? light::Clear : light::Stone;
    auto box = [&](float a0, float a1, float c0, float c1, float z0, float z1, const Ramp& r) -> Shape& {
        return alongV ? b.Box(c0, a0, c1, a1, z0, z1, r) : b.Box(a0, c0, a1, c1, z0, z1, r);
    };
    box(0 + (alongV ? v : u), 5 + (alongV ? v : u), alongV ? u : v, (alongV ? u : v) + 2, 0, 3, body);
    box(1 + (alongV ? v : u), 3 + (alongV ? v : u), alongV ? u : v, (alongV ? u : v) + 2, 3, 5, light::Clear);
    const float a = alongV ? v : u, c = alongV ? u : v;
    Shape& front = alongV ? b.Glow(ShapeKind::Box, c, a + 5, c + 2, a + 5.5f, 1, 2, FlameYellow)
                          : b.Glow(ShapeKind::Box, a + 5, c, a + 5.5f, c + 2, 1, 2, FlameYellow);
    Shape& back = alongV ? b.Glow(ShapeKind::Box, c, a - 0.5f, c + 2, a, 1, 2, FlameRed)
                         : b.Glow(ShapeKind::Box, a - 0.5f, c, a, c + 2, 1, 2, FlameRed);
    (void)front;
    (void)back;
}

Scene CityScene() {
    Scene s;
    s.Cells = Cells;
    s.Shadows = true;
    Build b(s);
    // Lawn everywhere, paving under the towers, then the streets over both.
    Lot(b, 0, 0, Cells, Cells, true);
    Lot(b, 0, 0, 4, 4, false);
    Lot(b, 5, 0, 9, 2, false);
    Lot(b, 0, 5, 2, 9, false);
    Lot(b, 10, 0, 14, 4, false);
    Lot(b, 0, 10, 4, 14, false);
    Roads(b);

    // Behind the block the city goes on: an unbroken row of far towers in the haze along
    // both back edges, so that the sky meets a skyline everywhere and never the block's own
    // ground. They rise towards the sides, under the flat sky of the credits' first lines.
    constexpr float FarEdge = -12;
    for (int side = 0; side < 2; ++side) {
        int k = 0;
        // Towers of three widths with a lane of sky between neighbours, which keeps each a
        // tower and the row from reading as a wall or a fence.
        for (float t = side ? -12.0f : -20.0f; t < 130; ++k) {
            const uint32_t r = Hash(k, side, 78);
            const float w = 6.0f + (r % 3) * 4, d = FarEdge - (r / 3 % 2) * 3;
            const float rise = std::max(0.0f, t) * 0.5f, jitter = static_cast<float>(r / 6 % 5) * 7;
            // As tall over the frame's foot as before the block moved up, so the skyline
            // stays below the credits' first lines.
            const float h = std::max(6.0f, std::min(76.0f + t, 38.0f + rise + jitter - (w - 6)) - (190 - BackY));
            if (side == 0) b.Box(d - 8, t + 1, d, t + 1 + w, 0, h, light::Far).Outline = false;
            else b.Box(t + 1, d - 8, t + 1 + w, d, 0, h, light::Far).Outline = false;
            t += w + 2;
        }
    }

    // The back block, under the middle of the credits: the town hall on its square.
    TownHall(b);

    // Beside it, towers rising towards the sides along the city's back edges, and in front
    // of them, still under the credits, long halls under plain gables: big calm shapes.
    Tower(b, 5, 0, 1, 44, light::Glass, false);
    Tower(b, 6, 0, 2, 66, light::Stone, true);
    Tower(b, 8, 0, 1, 58, light::Glass, false);
    Tower(b, 0, 5, 1, 30, light::Stone, false);
    Tower(b, 0, 6, 2, 46, light::Glass, false);
    Tower(b, 0, 8, 1, 38, light::Stone, false);
    Hall(b, 5, 2, 8, 4);
    Tower(b, 8, 2, 1, 18, light::Glass, false);
    Hall(b, 2, 5, 4, 8);
    Tower(b, 2, 8, 1, 22, light::Glass, false);

    // The far right and far left: the tallest towers frame the credits.
    Tower(b, 10, 0, 2, 108, light::Stone, true);
    Tower(b, 12, 0, 2, 150, light::Glass, true);
    Tower(b, 10, 2, 2, 78, light::Glass, true);
    Tower(b, 12, 2, 1, 56, light::Stone, false);
    Tower(b, 13, 3, 1, 34, light::Glass, false);
    Tower(b, 0, 10, 2, 64, light::Glass, false);
    Tower(b, 0, 12, 2, 92, light::Stone, true);
    Tower(b, 2, 10, 2, 42, light::Stone, false);
    Tower(b, 2, 12, 1, 36, light::Glass, false);
    Tower(b, 3, 13, 1, 24, light::Stone, false);
    MarginTower(b, 15, 0, 200);
    MarginTower(b, 0, 15, 150);

    // The front blocks, at the bottom where the credits end: a park, houses among trees.
    for (int k = 0; k < 4; ++k) {
        Tree(b, U(5) + 4 + k * 8, U(5) + 4, 6);
        Tree(b, U(5) + 4, U(5) + 12 + k * 8, 6);
    }
    House(b, 6, 6);
    House(b, 7, 6);
    House(b, 6, 7);
    Tree(b, U(7) + 4, U(7) + 4, 7);
    House(b, 10, 5);
    House(b, 11, 5);
    House(b, 5, 10);
    House(b, 5, 11);
    for (int k = 0; k < 3; ++k) {
        Tree(b, U(10) + 4 + k * 8, U(6) + 4, 5);
        Tree(b, U(6) + 4, U(10) + 4 + k * 8, 5);
    }

    // Cars on the streets where they cross the bottom margin, below the credits, so their
    // flickering lamps lie where no letter does.
    Car(b, 122, U(4) + 1.5f, false, false);
    Car(b, 116, U(4) + 4.5f, false, true);
    Car(b, U(4) + 1.5f, 118, true, true);
    Car(b, U(4) + 4.5f, 124, true, false);
    Car(b, 84, U(9) + 1.5f, false, true);
    Car(b, U(9) + 4.5f, 80, true, false);
    return s;
}

struct Canvas8 {
    std::vector<uint8_t> Px = std::vector<uint8_t>(AboutW * AboutH, Sky);
    void Set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < AboutW && y < AboutH) Px[y * AboutW + x] = static_cast<uint8_t>(c);
    }
};

// The city's lattice point (u, v, z) on the picture.
void OnPicture(float u, float v, float z, int& x, int& y) {
    x = BackX + static_cast<int>(std::lround(2 * (u - v)));
    y = BackY + static_cast<int>(std::lround(u + v - z));
}

// The sky deepens towards the top: a band of haze above the credits, so the pale sky they
// lie on reads as the light near the horizon.
void SkyBand(Canvas8& c) {
    for (int y = 0; y < TextY0 - 4; ++y)
        for (int x = 0; x < AboutW; ++x) c.Set(x, y, Haze);
}

void City(Canvas8& c) {
    const Picture city = RenderScene(CityScene());
    const int foot = Cells * 16;
    const int offsetX = BackX - city.Width / 2;
    const int offsetY = BackY - (city.Height - foot);
    for (int py = 0; py < city.Height; ++py)
        for (int px = 0; px < city.Width; ++px)
            if (city.At(px, py) != TransparentPixel) c.Set(px + offsetX, py + offsetY, city.At(px, py));
}

// A mast on each margin tower with a beacon of the four fire colours, which flickers as
// they rotate.
void Beacons(Canvas8& c) {
    struct Top {
        float U, V, Z;
    };
    const Top tops[2] = {{U(15) + 2, 6, 202}, {6, U(15) + 2, 152}};
    for (const Top& t : tops) {
        int x, y;
        OnPicture(t.U, t.V, t.Z, x, y);
        for (int k = 0; k < 8; ++k) c.Set(x, y - k, Mid);
        c.Set(x, y - 9, FlameLow);
        c.Set(x + 1, y - 9, FlameDark);
        c.Set(x, y - 10, FlameRed);
        c.Set(x + 1, y - 10, FlameYellow);
    }
}

// A frame in the darkest grey of the picture.
void Frame(Canvas8& c) {
    for (int x = 0; x < AboutW; ++x) {
        c.Set(x, 0, Mid);
        c.Set(x, AboutH - 1, Mid);
    }
    for (int y = 0; y < AboutH; ++y) {
        c.Set(0, y, Mid);
        c.Set(AboutW - 1, y, Mid);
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
    SkyBand(c);
    City(c);
    Beacons(c);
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
