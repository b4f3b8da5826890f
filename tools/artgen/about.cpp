// The about picture: a block of the saver's city as the saver draws it, on the 2:1 lattice
// of the large tiles and lit from the upper left, under a plain sky. The credits lie in black
// over a rectangle inset by 18 pixels left and right and 16 top and bottom, which covers
// most of the picture, and as the font grows they fill it. So the sky is one calm tone and
// the city stands low, in the picture's lower part only: where letters may fall on it, its
// towers are big flat faces of white, grey and pale glass with no window, tree or ridge to
// cross a stroke. The saturated colours of the sprites (red brick, dark glass panes, the
// flickering fire of beacons and lamps) stand only where no letter lies: two slim towers in
// the side margins and the cars at the crossing in the bottom margin.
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
// + u + v - z. A roof whose back corner (u0, v0) keeps z <= u0 + v0 stays below the picture's
// row BackY, under the credits and the first paragraph.
constexpr int Cells = 16, Unit = 8;  // lattice units a cell
constexpr int BackX = 242, BackY = 196;

// Eleven still colours and the fire's four. Those that may lie under a letter are light
// enough that black text on them keeps a contrast of 7:1 or better: white roofs, grey stone,
// pale blue glass, a grey pavement and asphalt. Brick, its shade and the dark panes stand
// only in the margins.
constexpr int16_t Sky = 83;
constexpr int16_t White = 154, Light = 156, Stone = 157, Grey = 158, Mid = 160;
constexpr int16_t GlassLit = 90, GlassShade = 91;
constexpr int16_t Brick = 30, BrickShade = 32, Pane = 88;
constexpr int16_t FlameLow = 195, FlameDark = 196, FlameRed = 197, FlameYellow = 198;

// Ramps (rim, top, left, right, outline).
namespace light {
constexpr Ramp Stone{{White, White, gw::art::Stone, Mid, Mid}};
constexpr Ramp Glass{{White, White, GlassLit, GlassShade, GlassShade}};
constexpr Ramp Brick{{White, White, gw::art::Brick, BrickShade, BrickShade}};
}  // namespace light

// The margin towers' windows: dark panes 2 x 3 in rows a storey apart, as on the sprites.
Wall MarginWindows(int storey) {
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = storey;
    w.GlassLeft = Pane;
    w.GlassRight = Pane;
    return w;
}

float U(int cell) { return static_cast<float>(cell * Unit); }

// Two streets of one cell each, crossing in the bottom margin at cells (7, 7); plain asphalt
// without dashes or kerbs, so the part of them under the text is one flat tone.
void Roads(Build& b) {
    const float n = U(Cells), a = U(7);
    b.Patch(GroundKind::Solid, 0, a, n, a + Unit, Grey, Grey, Grey);
    b.Patch(GroundKind::Solid, a, 0, a + Unit, n, Grey, Grey, Grey);
}

// A plain block: one tone a face, and a second, narrower block on top when stepped.
void Block(Build& b, float u0, float v0, float u1, float v1, float h, bool glass, float step = 0) {
    const Ramp& r = glass ? light::Glass : light::Stone;
    b.Box(u0, v0, u1, v1, 0, h, r);
    if (step > 0) b.Box(u0 + step, v0 + step, u1 - step, v1 - step, h, h + step * 2, r);
}

// A car on a lane along u (or v when alongV), its front towards growing u (v): a red body
// under a white roof, lamps in the flickering fire colours.
void Car(Build& b, float u, float v, bool alongV) {
    auto box = [&](float a0, float a1, float c0, float c1, float z0, float z1, const Ramp& r) -> Shape& {
        const float cu = alongV ? u : v;
        const float av = alongV ? v : u;
        return alongV ? b.Box(cu + c0, av + a0, cu + c1, av + a1, z0, z1, r)
                      : b.Box(av + a0, cu + c0, av + a1, cu + c1, z0, z1, r);
    };
    box(0, 5, 0, 2, 0, 3, light::Brick);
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

// The two slim towers of the side margins, whole between the frame and the credits: a
// windowed brick one on the left, a windowed glass one on the right, a beacon on each mast.
struct Mast {
    float U, V, Z;
};
constexpr float MarginTowerH = 190;
constexpr Mast Masts[2] = {{2.5f, 119, MarginTowerH}, {119, 2.5f, MarginTowerH - 24}};

void MarginTowers(Build& b) {
    b.Box(0.5f, 117, 4.5f, 120.5f, 0, MarginTowerH, light::Brick, MarginWindows(6));
    b.Box(117, 0.5f, 120.5f, 4.5f, 0, MarginTowerH - 24, light::Glass, MarginWindows(5));
}

Scene CityScene() {
    Scene s;
    s.Cells = Cells;
    s.Shadows = true;
    Build b(s);
    b.Patch(GroundKind::Solid, 0, 0, U(Cells), U(Cells), Light, Light, Grey);
    Roads(b);

    // Along the back right edge, blocks stepping up towards the right margin, their roofs
    // at varied heights just under the first paragraph.
    Block(b, 12, 2, 24, 12, 10, false);
    Block(b, 28, 2, 40, 14, 24, true);
    Block(b, 44, 2, 54, 12, 40, false, 2);
    Block(b, 66, 2, 78, 12, 52, true);
    Block(b, 82, 2, 92, 14, 80, false);
    Block(b, 96, 4, 108, 14, 70, true, 3);
    // Along the back left edge, the same rhythm in other heights.
    Block(b, 2, 12, 12, 22, 12, true);
    Block(b, 2, 26, 14, 38, 30, false, 2);
    Block(b, 2, 42, 12, 54, 36, true);
    Block(b, 2, 66, 12, 78, 60, false);
    Block(b, 4, 82, 14, 94, 72, true, 3);
    Block(b, 2, 98, 12, 110, 86, false);
    // In front of them, lower blocks on the pavement between the streets.
    Block(b, 22, 22, 36, 34, 34, false);
    Block(b, 40, 24, 52, 36, 44, true);
    Block(b, 24, 40, 34, 52, 40, true, 2);
    Block(b, 40, 42, 52, 52, 30, false);
    Block(b, 22, 70, 34, 84, 50, true);
    Block(b, 70, 22, 84, 34, 56, false, 2);
    Block(b, 36, 72, 50, 82, 28, false);
    Block(b, 72, 38, 82, 50, 34, true);
    Block(b, 20, 94, 32, 106, 40, false);
    Block(b, 94, 20, 106, 32, 44, false);
    MarginTowers(b);

    // Cars at the crossing in the bottom margin, where their flickering lamps lie under no letter.
    // A car's back roof corner (u0, v0) at u0 + v0 >= 109 keeps the whole car under row 300.
    Car(b, U(7) - 7.5f, U(7) + 4.5f, false);
    Car(b, U(7) + 4.5f, U(7) - 7.5f, true);
    Car(b, U(7) + 1.5f, U(7) + 1.5f, true);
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
        c.Set(x, y - 11, FlameDark);
        c.Set(x + 1, y - 11, FlameLow);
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
