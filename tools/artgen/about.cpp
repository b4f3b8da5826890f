// The about picture: a block of the saver's city as the saver draws it, on the 2:1 lattice
// of the large tiles and lit from the upper left, under a plain sky. The credits lie in black
// over a rectangle inset by 18 pixels left and right and 16 top and bottom, which covers
// most of the picture, and as the font grows they fill it. So the sky is one calm tone where
// the credits and the first paragraph fall, and the city stands low, in the picture's lower
// part, drawn in the sprites' own vocabulary a step or two up the palette: white walls with
// rows of pale panes, glass in sky blues, coral gables and hips, middle-green crowns on grey
// trunks, a mint lawn, a grey street with white kerbs. No tone under a letter is dark and no
// mark there is more than a soft step off its ground, so the letters stay crisp. The fire
// colours flicker only in the cars' lamps where the streets cross the bottom margin.
#include <cmath>

#include "tools/artgen/build.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;

// The city is a square of Cells x Cells large cells whose back corner stands at (BackX,
// BackY) of the picture; a lattice point (u, v, z) lies at x = BackX + 2 (u - v), y = BackY
// + u + v - z. A shape whose back corner (u0, v0) keeps z <= u0 + v0 + 9 stays below row 187,
// under the credits and the first paragraph; one within |u - v| < 112 stays clear of the sides.
constexpr int Cells = 16, Unit = 8;  // lattice units a cell
constexpr int BackX = 242, BackY = 196;

// Eleven still colours and the fire's four. Every still one is light enough that black text
// on it keeps a contrast of 7:1 or better: white walls shading to a mid grey, glass to a sky
// blue, crowns to a middle green, roofs to coral.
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

// Two streets of one cell each, crossing at cells (6, 6) just above the bottom margin: mid
// grey asphalt with a white kerb along both sides of every block they pass.
constexpr int Street = 6;

void Roads(Build& b) {
    const float n = U(Cells), a = U(Street);
    b.Patch(GroundKind::Solid, 0, a, n, a + Unit, Mid, Mid, Mid);
    b.Patch(GroundKind::Solid, a, 0, a + Unit, n, Mid, Mid, Mid);
    for (int c = 0; c < Cells; ++c) {
        if (c == Street) continue;
        const float s = U(c);
        b.Patch(GroundKind::Solid, s, a, s + Unit, a + 1, White, White, White);
        b.Patch(GroundKind::Solid, s, a + Unit - 1, s + Unit, a + Unit, White, White, White);
        b.Patch(GroundKind::Solid, a, s, a + 1, s + Unit, White, White, White);
        b.Patch(GroundKind::Solid, a + Unit - 1, s, a + Unit, s + Unit, White, White, White);
    }
}

// A paved lot over lattice [u0, u1) x [v0, v1); shadows fall on it in the next grey.
void Paving(Build& b, float u0, float v0, float u1, float v1) {
    b.Patch(GroundKind::Solid, u0, v0, u1, v1, Light, Light, Grey);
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

// A house on a lot of 7 x 7 units from (u, v): white walls with a door under a coral gable.
void House(Build& b, float u, float v, bool alongV) {
    const float u0 = u + 1, v0 = v + 1, u1 = u + 6, v1 = v + 6;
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

// An office tower of glass or stone with a parapet and a plant room on top.
void Tower(Build& b, float u0, float v0, float u1, float v1, float h, bool glass) {
    b.Box(u0, v0, u1, v1, 0, h, glass ? light::Glass : light::Stone, glass ? GlassWindows() : StoneWindows(6));
    b.Box(u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, h, h + 2, light::Stone);
    const float cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
    b.Box(cu - 2, cv - 2, cu + 2, cv + 2, h + 2, h + 6, light::FlatRoof);
}

// A car on the lane lattice, along u (or v when alongV) from whole lattice point (u, v): a
// 4 x 2 body, 2 high, in coral or blue under a white roof, a front lamp and a rear lamp
// in the fire colours, each car's in its own phase.
void Car(Build& b, float u, float v, bool alongV, bool blue, int16_t front, int16_t rear) {
    const Ramp body{{White, White, blue ? Blue : Rose, blue ? Blue : Rose, Mid}};
    const float du = alongV ? 2 : 4, dv = alongV ? 4 : 2;
    b.Box(u, v, u + du, v + dv, 0, 2, body);
    if (alongV) {
        b.Box(u, v + 1, u + 2, v + 3, 2, 4, light::Stone);
        b.Glow(ShapeKind::Box, u, v + 4, u + 2, v + 4.5f, 1, 2, front);
        b.Glow(ShapeKind::Box, u, v - 0.5f, u + 2, v, 1, 2, rear);
    } else {
        b.Box(u + 1, v, u + 3, v + 2, 2, 4, light::Stone);
        b.Glow(ShapeKind::Box, u + 4, v, u + 4.5f, v + 2, 1, 2, front);
        b.Glow(ShapeKind::Box, u - 0.5f, v, u, v + 2, 1, 2, rear);
    }
}

// The quarter right of the crossing (u past the street, v before it): towers stepping up
// from the back, flats and a house along the street, trees between; all of it ends above the
// picture's bottom row (u + v < 118).
void RightQuarter(Build& b) {
    Paving(b, 56, 0, 104, 28);
    Tower(b, 64, 4, 76, 16, 70, false);
    Tower(b, 84, 4, 96, 14, 80, true);
    Tower(b, 100, 2, 106, 8, 60, false);
    Flats(b, 60, 24, 72, 34, 30, true);
    Flats(b, 78, 18, 88, 26, 26, false);
    House(b, 58, 41, false);
    Tree(b, 76, 34, 5);
    Tree(b, 96, 18, 5);
    Tree(b, 110, 4, 4);
}

// The quarter left of the crossing, the same vocabulary in another rhythm.
void LeftQuarter(Build& b) {
    Paving(b, 0, 56, 30, 104);
    Tower(b, 4, 62, 16, 74, 64, true);
    Tower(b, 4, 82, 14, 94, 76, false);
    Tower(b, 2, 100, 8, 106, 58, true);
    Flats(b, 24, 60, 36, 72, 34, false);
    Flats(b, 18, 80, 26, 88, 24, true);
    House(b, 41, 58, true);
    Tree(b, 34, 76, 5);
    Tree(b, 18, 96, 5);
    Tree(b, 4, 110, 4);
}

// Behind the crossing, where the picture's ground is nearest the first paragraph: a plaza
// with a glass office, low flats under a coral hip and houses among trees.
void BackQuarter(Build& b) {
    Paving(b, 16, 16, 44, 44);
    Tower(b, 22, 22, 34, 34, 44, true);
    Flats(b, 4, 24, 14, 38, 18, true);
    Flats(b, 24, 4, 38, 14, 18, false);
    House(b, 8, 8, false);
    House(b, 40, 8, true);
    House(b, 8, 40, false);
    Tree(b, 38, 38, 6);
    Tree(b, 40, 20, 5);
    Tree(b, 20, 40, 5);
    Tree(b, 18, 8, 4);
}

Scene CityScene() {
    Scene s;
    s.Cells = Cells;
    s.Shadows = true;
    Build b(s);
    b.Patch(GroundKind::Solid, 0, 0, U(Cells), U(Cells), Mint, Mint, Mint);
    BackQuarter(b);
    RightQuarter(b);
    LeftQuarter(b);
    Roads(b);
    // Cars on the lanes near the crossing, whole in the bottom margin below the credits, so
    // their flickering lamps lie where no letter does.
    // A car's back lamp at u + v >= 107 lies below the credits, its front below row 313.
    Car(b, 58, 49, false, false, FlameYellow, FlameRed);
    Car(b, 49, 59, true, true, FlameYellow, FlameDark);
    Car(b, 55, 53, false, true, FlameLow, FlameRed);
    Car(b, 53, 56, true, false, FlameLow, FlameDark);
    return s;
}

struct Canvas8 {
    std::vector<uint8_t> Px = std::vector<uint8_t>(AboutW * AboutH, Sky);
    void Set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < AboutW && y < AboutH) Px[y * AboutW + x] = static_cast<uint8_t>(c);
    }
};

void City(Canvas8& c) {
    const Picture city = RenderScene(CityScene());
    const int foot = Cells * 16;
    const int offsetX = BackX - city.Width / 2;
    const int offsetY = BackY - (city.Height - foot);
    for (int py = 0; py < city.Height; ++py)
        for (int px = 0; px < city.Width; ++px)
            if (city.At(px, py) != TransparentPixel) c.Set(px + offsetX, py + offsetY, city.At(px, py));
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
