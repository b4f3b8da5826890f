// The about picture: a block of the saver's city as the saver draws it, on the 2:1 lattice
// of the large tiles and lit from the upper left, under a plain sky. The credits lie in black
// over a rectangle inset by 18 pixels left and right and 16 top and bottom, which covers
// most of the picture, and as the font grows they fill it; so the whole city is drawn in the
// sprites' own ramps a step or two up the palette: white and grey walls with rows of pale
// panes, glass in sky blues, coral gables, middle-green crowns on grey trunks, a mint lawn,
// grey streets with white kerbs. No tone under a letter is dark and no mark there is more
// than a soft step off its ground, so the letters stay crisp at every size. Only where no
// letter lies do the fire colours flicker: beacons on the tallest towers' masts, and the
// lamps of the cars crossing the bottom margin.
#include <cmath>

#include "tools/artgen/build.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;
constexpr int TextX0 = 18, TextX1 = AboutW - 18, TextY0 = 16, TextY1 = AboutH - 16;

// The city is a square of Cells x Cells large cells whose back corner stands at (BackX,
// BackY) of the picture; a lattice point (u, v, z) lies at x = BackX + 2 (u - v), y = BackY
// + u + v - z, so whatever stands within |u - v| < 118 and u + v < 166 is whole in the frame.
constexpr int Cells = 16, Unit = 8;  // lattice units a cell
constexpr int BackX = 242, BackY = 150;

// Eleven still colours and the fire's four. Every still one is light enough that black text
// on it keeps a contrast of 7:1 or better, so the city may stand under the credits in the
// sprites' own ramps, only a step or two lighter: white walls shade to a mid grey, glass to
// a sky blue, crowns to a middle green, roofs to coral.
constexpr int16_t Sky = 83, Haze = 84, Blue = 86;
constexpr int16_t White = 154, Light = 156, Grey = 158, Mid = 160;
constexpr int16_t Mint = 64, Green = 68, Coral = 43, Rose = 44;
constexpr int16_t FlameLow = 195, FlameDark = 196, FlameRed = 197, FlameYellow = 198;

// Ramps (rim, top, left, right, outline), each the sprites' three tones and an outline one
// step down, shifted up the palette so that nothing under a letter is dark.
namespace light {
constexpr Ramp Stone{{White, White, Light, Grey, Mid}};
constexpr Ramp Glass{{White, Light, Haze, Blue, Blue}};
constexpr Ramp Roof{{Coral, Coral, Rose, Rose, Mid}};
constexpr Ramp FlatRoof{{White, Light, Grey, Mid, Mid}};
constexpr Ramp Crown{{Green, Green, Green, Green, Green}};
constexpr Ramp Trunk{{Grey, Grey, Grey, Mid, Mid}};
constexpr Ramp Body{{Rose, Rose, Rose, Rose, Rose}};
}  // namespace light

// Window walls: panes 2 x 3 in rows a storey apart, a single step off their wall (lighter on
// glass, a step down on stone), so a row of them is a soft pattern and not a dark stripe a
// letter's stem gets lost in.
Wall StoneWindows(int storey = 7) {
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = storey;
    w.GlassLeft = Grey;
    w.GlassRight = Mid;
    return w;
}

Wall GlassWindows() {
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 5;
    w.Base = 2;
    w.GlassLeft = Sky;
    w.GlassRight = Haze;
    return w;
}

Wall HouseDoor() {
    Wall w;
    w.Kind = WallKind::Door;
    w.Storey = 7;
    w.WinH = 4;
    w.Pitch = 1;
    w.Accent = Rose;
    w.GlassLeft = Grey;
    w.GlassRight = Mid;
    return w;
}

float U(int cell) { return static_cast<float>(cell * Unit); }

// Streets one cell wide on rows and columns 5 and 11, a white kerb on each side.
bool IsRoad(int c) { return c == 5 || c == 11; }

void Roads(Build& b) {
    const float n = U(Cells);
    for (int r = 0; r < Cells; ++r) {
        if (!IsRoad(r)) continue;
        const float a = U(r);
        b.Patch(GroundKind::Solid, 0, a, n, a + Unit, Mid, Mid, Mid);
        b.Patch(GroundKind::Solid, a, 0, a + Unit, n, Mid, Mid, Mid);
    }
    for (int r = 0; r < Cells; ++r) {
        if (!IsRoad(r)) continue;
        const float a = U(r);
        for (int c = 0; c < Cells; ++c) {
            if (IsRoad(c)) continue;
            const float s = U(c);
            b.Patch(GroundKind::Solid, s, a, s + Unit, a + 1, White, White, White);
            b.Patch(GroundKind::Solid, s, a + Unit - 1, s + Unit, a + Unit, White, White, White);
            b.Patch(GroundKind::Solid, a, s, a + 1, s + Unit, White, White, White);
            b.Patch(GroundKind::Solid, a + Unit - 1, s, a + Unit, s + Unit, White, White, White);
        }
    }
}

// A paved lot over cells [i0, i1) x [j0, j1); shadows fall on it in the next grey.
void Paving(Build& b, int i0, int j0, int i1, int j1) {
    b.Patch(GroundKind::Solid, U(i0), U(j0), U(i1), U(j1), Light, Light, Grey);
}

// A tree: a grey trunk under a round crown of the middle green, and on the crown's upper left
// a crescent of the lawn's mint where a smaller ball just breaks its surface: the light lies
// inside the crown's outline, so the crown never melts into the lawn behind it.
void Tree(Build& b, float u, float v, float size) {
    const float r = size / 2, z0 = size * 0.7f, z1 = z0 + size * 1.5f;
    b.Round(ShapeKind::Cylinder, u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, 0, size, light::Trunk);
    b.Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, z0, z1, light::Crown);
    const float hr = r * 0.4f, hu = u, hv = v + r * 0.55f, hz = (z0 + z1) / 2 + (z1 - z0) * 0.42f;
    b.Glow(ShapeKind::Ellipsoid, hu - hr, hv - hr, hu + hr, hv + hr, hz - r * 0.5f, hz + r * 0.5f, Mint);
}

// A house on one cell: white walls with a door and windows under a coral gable.
void House(Build& b, int i, int j, bool alongV) {
    const float u0 = U(i) + 1.5f, v0 = U(j) + 1.5f, u1 = U(i + 1) - 1.5f, v1 = U(j + 1) - 1.5f;
    b.Box(u0, v0, u1, v1, 0, 11, light::Stone, HouseDoor());
    b.Roof(alongV ? ShapeKind::GableV : ShapeKind::GableU, u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 11, 7,
           light::Roof, light::Stone)
        .LitRoof = true;
}

// A block of flats: white walls with rows of windows under a flat roof with a parapet and a
// plant room, or under a coral hipped roof.
void Flats(Build& b, float u0, float v0, float u1, float v1, float h, bool hipped) {
    b.Box(u0, v0, u1, v1, 0, h, light::Stone, StoneWindows());
    if (hipped) {
        b.Roof(ShapeKind::Hip, u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, h, 8, light::Roof, light::Stone).LitRoof =
            true;
        return;
    }
    b.Box(u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, h, h + 1, light::Stone);
    const float cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
    b.Box(cu - 2, cv - 2, cu + 2, cv + 2, h + 1, h + 5, light::FlatRoof);
}

// An office tower of glass or stone with a setback, a parapet and a plant room on top.
void Tower(Build& b, float u0, float v0, float u1, float v1, float h, bool glass, float setback) {
    const Ramp& r = glass ? light::Glass : light::Stone;
    const Wall w = glass ? GlassWindows() : StoneWindows(6);
    b.Box(u0, v0, u1, v1, 0, h, r, w);
    b.Box(u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, h, h + 2, light::Stone);
    float top = h + 2;
    if (setback > 0) {
        b.Box(u0 + setback, v0 + setback, u1 - setback, v1 - setback, top, top + h / 3, r, w);
        b.Box(u0 + setback - 0.5f, v0 + setback - 0.5f, u1 - setback + 0.5f, v1 - setback + 0.5f, top + h / 3,
              top + h / 3 + 2, light::Stone);
        top += h / 3 + 2;
        u0 += setback, v0 += setback, u1 -= setback, v1 -= setback;
    }
    const float cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
    b.Box(cu - 2, cv - 2, cu + 2, cv + 2, top, top + 4, light::FlatRoof);
}

// A car on a lane along u (or v when alongV), its front towards growing u (v): a coral or
// blue body under a white roof, lamps in the flickering fire colours.
void Car(Build& b, float u, float v, bool alongV, bool blue) {
    const Ramp body{{White, White, blue ? Blue : Rose, blue ? Blue : Rose, Mid}};
    auto box = [&](float a0, float a1, float c0, float c1, float z0, float z1, const Ramp& r) -> Shape& {
        const float cu = alongV ? u : v;
        const float av = alongV ? v : u;
        return alongV ? b.Box(cu + c0, av + a0, cu + c1, av + a1, z0, z1, r)
                      : b.Box(av + a0, cu + c0, av + a1, cu + c1, z0, z1, r);
    };
    box(0, 5, 0, 2, 0, 3, body);
    box(1, 3.5f, 0, 2, 3, 5, light::Stone);
    const float a = alongV ? v : u, c = alongV ? u : v;
    if (alongV) {
        b.Glow(ShapeKind::Box, c, a + 5, c + 2, a + 5.5f, 1, 2, FlameYellow);
        b.Glow(ShapeKind::Box, c, a - 0.5f, c + 2, a, 1, 2, FlameRed);
    } else {
        b.Glow(ShapeKind::Box, a + 5, c, a + 5.5f, c + 2, 1, 2, FlameYellow);
        b.Glow(ShapeKind::Box, a - 0.5f, c, a, c + 2, 1, 2, FlameRed);
    }
}

// The tallest towers: the one in the middle lifts its mast over the credits' first line, the
// two at the sides stand with their masts in the side margins, where the beacons blink.
struct Mast {
    float U, V, Z;
};
constexpr Mast Masts[3] = {{20, 20, 178}, {117, 2, 138}, {2, 117, 112}};

Scene CityScene() {
    Scene s;
    s.Cells = Cells;
    s.Shadows = true;
    Build b(s);
    b.Patch(GroundKind::Solid, 0, 0, U(Cells), U(Cells), Mint, Mint, Mint);
    Paving(b, 0, 0, 5, 5);
    Paving(b, 6, 0, 11, 5);
    Paving(b, 0, 6, 5, 11);
    Paving(b, 12, 0, 16, 2);
    Paving(b, 0, 12, 2, 16);
    Roads(b);

    // Downtown behind the crossing: the glass tower with its mast in the middle, a white
    // office and a lower glass block beside it, trees on the plaza's front corners.
    Tower(b, 10, 10, 30, 30, 120, true, 3);
    Tower(b, 2, 30, 9, 38, 64, false, 0);
    Tower(b, 30, 2, 38, 9, 78, false, 0);
    Tree(b, 35, 35, 5);
    Tree(b, 36, 26, 4);
    Tree(b, 26, 36, 4);

    // Right of it, offices and flats stepping down towards the front.
    Tower(b, 50, 2, 62, 14, 92, false, 2);
    Tower(b, 66, 4, 78, 14, 62, true, 0);
    Flats(b, 50, 20, 60, 36, 34, true);
    Flats(b, 64, 22, 84, 34, 26, false);
    Tree(b, 81, 5, 5);
    Tree(b, 62, 37, 4);

    // Left of it, a glass slab, a white office and flats.
    Tower(b, 2, 50, 14, 60, 72, true, 0);
    Tower(b, 4, 66, 14, 78, 50, false, 0);
    Flats(b, 20, 50, 36, 60, 30, false);
    Flats(b, 22, 64, 34, 84, 38, true);
    Tree(b, 5, 83, 5);
    Tree(b, 37, 62, 4);

    // The two slim towers at the sides, whole inside the frame.
    Tower(b, 108, 1, 119, 8, 126, true, 0);
    Tower(b, 1, 108, 8, 119, 100, false, 0);
    Tree(b, 100, 5, 5);
    Tree(b, 104, 13, 5);
    Tree(b, 5, 100, 5);
    Tree(b, 13, 103, 5);

    // In front, where the credits end: houses among trees on the lawn.
    House(b, 6, 6, false);
    House(b, 7, 6, true);
    House(b, 6, 7, true);
    House(b, 8, 6, false);
    House(b, 6, 8, false);
    Tree(b, U(7) + 4, U(7) + 4, 6);
    Tree(b, U(8) + 3, U(7) + 4, 5);
    Tree(b, U(7) + 4, U(8) + 3, 5);
    House(b, 9, 6, true);
    House(b, 6, 9, true);
    Tree(b, U(9) + 4, U(7) + 4, 5);
    Tree(b, U(7) + 4, U(9) + 4, 5);
    Tree(b, U(8) + 4, U(8) + 4, 6);
    House(b, 12, 3, true);
    House(b, 3, 12, false);
    Tree(b, U(13) + 4, U(3) + 4, 5);
    Tree(b, U(3) + 4, U(13) + 4, 5);
    // A row of trees along the near streets, low enough to stand whole above the frame.
    for (int k = 0; k < 3; ++k) {
        Tree(b, U(2) + 4 + k * 7, U(14) + 3, 5);
        Tree(b, U(14) + 3, U(2) + 4 + k * 7, 5);
    }

    // Cars on the streets where they cross the bottom margin, below the credits, so their
    // flickering lamps lie where no letter does.
    Car(b, 112, U(5) + 1.5f, false, false);
    Car(b, 108, U(5) + 4.5f, false, true);
    Car(b, U(5) + 1.5f, 112, true, true);
    Car(b, U(5) + 4.5f, 109, true, false);
    Car(b, 62, U(11) + 4.5f, false, false);
    Car(b, U(11) + 1.5f, 64, true, true);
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

void City(Canvas8& c) {
    const Picture city = RenderScene(CityScene());
    const int foot = Cells * 16;
    const int offsetX = BackX - city.Width / 2;
    const int offsetY = BackY - (city.Height - foot);
    for (int py = 0; py < city.Height; ++py)
        for (int px = 0; px < city.Width; ++px)
            if (city.At(px, py) != TransparentPixel) c.Set(px + offsetX, py + offsetY, city.At(px, py));
}

// A thin mast over each of the tallest towers, its beacon of the four fire colours
// flickering as they rotate, where no letter lies.
void Beacons(Canvas8& c) {
    for (const Mast& m : Masts) {
        int x, y;
        OnPicture(m.U, m.V, m.Z, x, y);
        for (int k = 0; k < 9; ++k) c.Set(x, y - k, Mid);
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
