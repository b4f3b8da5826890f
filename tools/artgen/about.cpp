// The about picture: the credits lie in black over a rectangle inset 18 pixels left and right
// and 16 top and bottom, and at the largest font that fits they reach its bottom row, so the
// whole rectangle is calm sky, one light tone with a few soft clouds a single gentle step
// lighter. The saver's city lives in the margins around it, in the sprites' own saturated
// ramps: a glass tower and a brick high-rise rise at the two sides like bookends, beacons on
// their masts, and along the bottom a zigzag street of medium cells runs between their
// plazas, with cars, cottages, glass shops, trees and street lamps. The lamps, the beacons and the
// cars' lights are the fire colours, which flicker as the about box cycles the palette.
#include <cmath>

#include "tools/artgen/build.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;

// Fifteen indices in all: the sky and its cloud, three greys, two glasses, two bricks, a
// lit-window yellow, a leaf green and the four fire colours.
constexpr int16_t Sky = 83, Cloud = 75;
constexpr int16_t Pale = 156, Asphalt = 163, Dark = 166;
constexpr int16_t GlassLit = 86, GlassShade = 88;
constexpr int16_t BrickLit = 30, BrickShade = 33;
constexpr int16_t LitWindow = 49, Leaf = 69;
// The fire colours rotate 195..198; lamps count up from the first so their phases differ.
constexpr int16_t FlameLow = 195, FlameRed = 197, FlameYellow = 198;

namespace tone {
constexpr Ramp Glass{{Pale, Pale, GlassLit, GlassShade, GlassShade}};
constexpr Ramp Brick{{Pale, Pale, BrickLit, BrickShade, BrickShade}};
constexpr Ramp Stone{{Pale, Pale, Pale, Asphalt, Asphalt}};
constexpr Ramp Parapet{{Pale, Pale, Asphalt, Dark, Dark}};
constexpr Ramp SlateRoof{{Pale, Pale, Asphalt, Dark, Dark}};
constexpr Ramp Crown{{Leaf, Leaf, Leaf, Leaf, Leaf}};
constexpr Ramp Trunk{{Dark, Dark, Dark, Dark, Dark}};
constexpr Ramp BlueCar{{Pale, GlassLit, GlassLit, GlassShade, GlassShade}};
constexpr Ramp RedCar{{Pale, BrickLit, BrickLit, BrickShade, BrickShade}};
}  // namespace tone

// One scene of 32 x 32 large cells holds the whole picture. A lattice point (u, v, z) lies at
// x = 242 + 2 (u - v), y = 300 + (u + v - 248) - z, so the picture's bottom margin is the band
// u + v = 248..262 across the middle of the scene's footprint. Places are given as (d, s):
// d = u - v the column (x = 242 + 2 d), s = u + v - 248 the row below the margin's top.
constexpr int Cells = 32;
constexpr int BackX = 242, BackY = 52;
constexpr float Base = 248;

float UAt(float d, float s) { return (Base + s + d) / 2; }
float VAt(float d, float s) { return (Base + s - d) / 2; }

// The street's medium cells, 4 x 4 units, by the column of their middle and the row of their
// back tip: row 0 tips at y 300, row 4 at 304 and so on, each row half a cell to the side.
struct Cell {
    float U, V;  // back corner
};
Cell CellAt(int d, int s) { return {UAt(d, s), VAt(d, s)}; }

void Ground(Build& b, Cell c, int16_t fill, int16_t shade) {
    b.Patch(GroundKind::Solid, c.U, c.V, c.U + 4, c.V + 4, fill, fill, shade);
}

// The zigzag street: cells of rows 0 and 4 alternately, each joining the next along an edge,
// in asphalt with a pale kerb on the outer upper edges and a dark edge on the outer lower
// ones, from the glass tower's plaza on the left to the high-rise's on the right.
constexpr int StreetEnd = 112;

void Street(Build& b) {
    for (int d = -StreetEnd; d <= StreetEnd; d += 4) {
        const bool upper = (d % 8) == 0;
        const Cell c = CellAt(d, upper ? 0 : 4);
        Ground(b, c, Asphalt, Dark);
        if (upper) {
            // The back cell's two upper edges face the sky: a pale kerb along both.
            b.Patch(GroundKind::Solid, c.U, c.V, c.U + 4, c.V + 1, Pale, Pale, Pale);
            b.Patch(GroundKind::Solid, c.U, c.V, c.U + 1, c.V + 4, Pale, Pale, Pale);
        } else {
            // The front cell's two lower edges face the pavement: a dark edge along both.
            b.Patch(GroundKind::Solid, c.U + 3, c.V, c.U + 4, c.V + 4, Dark, Dark, Dark);
            b.Patch(GroundKind::Solid, c.U, c.V + 3, c.U + 4, c.V + 4, Dark, Dark, Dark);
        }
    }
}

// The pavement in front of the street (rows 8 and 12), down to the frame.
void Pavement(Build& b) {
    for (int d = -128; d <= 128; d += 8) Ground(b, CellAt(d, 8), Pale, Asphalt);
    for (int d = -124; d <= 124; d += 8) Ground(b, CellAt(d, 12), Pale, Asphalt);
}

// A small house on a lawn: brick walls with lit windows under a pale and grey gable, the
// roof of the large houses' apartment blocks brought down to a cottage.
void House(Build& b, int d, bool alongV) {
    const Cell c = CellAt(d, 8);
    b.Patch(GroundKind::Solid, c.U, c.V, c.U + 4, c.V + 4, Leaf, Leaf, Leaf);
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 5;
    w.WinH = 2;
    w.Base = 2;
    w.Top = 1;
    w.GlassLeft = LitWindow;
    w.GlassRight = LitWindow;
    const float u0 = c.U + 0.5f, v0 = c.V + 0.5f, u1 = c.U + 3.5f, v1 = c.V + 3.5f;
    b.Box(u0, v0, u1, v1, 0, 5, tone::Brick, w);
    b.Roof(alongV ? ShapeKind::GableV : ShapeKind::GableU, u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 5, 3,
           tone::SlateRoof, tone::Brick)
        .LitRoof = true;
}

// A corner shop: a low box of blue glass, its shop windows sky-bright, under a pale parapet.
void Shop(Build& b, int d) {
    const Cell c = CellAt(d, 8);
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 6;
    w.WinH = 3;
    w.Base = 1;
    w.Top = 1;
    w.GlassLeft = Sky;
    w.GlassRight = GlassLit;
    b.Box(c.U + 0.5f, c.V + 0.5f, c.U + 3.5f, c.V + 3.5f, 0, 6, tone::Glass, w);
    b.Box(c.U + 0.5f, c.V + 0.5f, c.U + 3.5f, c.V + 3.5f, 6, 7, tone::Parapet);
}

// A round tree on the pavement: a dark trunk under a round crown of leaf green.
void Tree(Build& b, int d) {
    const Cell c = CellAt(d, 8);
    const float u = c.U + 2, v = c.V + 2;
    b.Round(ShapeKind::Cylinder, u - 0.4f, v - 0.4f, u + 0.4f, v + 0.4f, 0, 4, tone::Trunk);
    b.Round(ShapeKind::Ellipsoid, u - 1.5f, v - 1.5f, u + 1.5f, v + 1.5f, 3, 10, tone::Crown).Smooth = true;
}

// A car along its cell's u edge (or v), a 3 x 2 body 2 high under a pale cabin. Its lamps
// are laid in screen space afterwards (CarLamps), a pixel each, since a lattice unit is
// already wider than a lamp.
struct CarPlace {
    int D, S;
    bool AlongV, Blue;
};
constexpr CarPlace Cars[] = {{-104, 0, false, true}, {-52, 4, true, false}, {8, 0, false, false},
                             {60, 4, true, true}, {96, 0, false, true}};

struct CarBody {
    float U, V, DU, DV;
};
CarBody BodyOf(const CarPlace& p) {
    const Cell c = CellAt(p.D, p.S);
    return {c.U + (p.AlongV ? 1 : 0.5f), c.V + (p.AlongV ? 0.5f : 1), p.AlongV ? 2.0f : 3.0f,
            p.AlongV ? 3.0f : 2.0f};
}

void Car(Build& b, const CarPlace& p) {
    const CarBody k = BodyOf(p);
    b.Box(k.U, k.V, k.U + k.DU, k.V + k.DV, 0, 2, p.Blue ? tone::BlueCar : tone::RedCar);
    if (p.AlongV)
        b.Box(k.U, k.V + 1, k.U + 2, k.V + 2, 2, 3, tone::Stone);
    else
        b.Box(k.U + 1, k.V, k.U + 2, k.V + 2, 2, 3, tone::Stone);
}

// The masts on the two towers, by the lattice point of their foot: a one-pixel dark pole with
// a 2 x 2 beacon on top in a fire colour, laid in screen space since a lattice unit is two
// pixels across and a mast that wide reads as a chimney.
struct Mast {
    float D, S, Z0;
    int Height;
    int16_t Light;
};
constexpr Mast Masts[] = {{-116, 8, 234, 14, FlameRed}, {116, 8, 178, 10, FlameYellow}};

// The left bookend: a glass tower on its plaza, rows of sky-blue panes on its two faces, a
// setback and a mast with a beacon; 16 pixels across, whole inside the left margin.
void GlassTower(Build& b) {
    const Cell c = CellAt(-116, 4);
    Ground(b, c, Pale, Asphalt);
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 5;
    w.WinH = 3;
    w.Base = 2;
    w.GlassLeft = Sky;
    w.GlassRight = GlassLit;
    b.Box(c.U, c.V, c.U + 4, c.V + 4, 0, 200, tone::Glass, w);
    b.Box(c.U, c.V, c.U + 4, c.V + 4, 200, 202, tone::Parapet);
    b.Box(c.U + 0.5f, c.V + 0.5f, c.U + 3.5f, c.V + 3.5f, 202, 232, tone::Glass, w);
    b.Box(c.U + 0.5f, c.V + 0.5f, c.U + 3.5f, c.V + 3.5f, 232, 234, tone::Parapet);
}

// The right bookend: a brick high-rise with rows of lit yellow windows, a parapet, a plant
// room and a mast with a beacon.
void BrickTower(Build& b) {
    const Cell c = CellAt(116, 4);
    Ground(b, c, Pale, Asphalt);
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = 6;
    w.WinH = 3;
    w.Base = 3;
    w.GlassLeft = LitWindow;
    w.GlassRight = LitWindow;
    b.Box(c.U, c.V, c.U + 4, c.V + 4, 0, 170, tone::Brick, w);
    b.Box(c.U, c.V, c.U + 4, c.V + 4, 170, 172, tone::Parapet);
    b.Box(c.U + 1, c.V + 1, c.U + 3, c.V + 3, 172, 178, tone::Parapet);
}

Scene CityScene() {
    Scene s;
    s.Cells = Cells;
    s.Shadows = true;
    Build b(s);
    Pavement(b);
    Street(b);
    GlassTower(b);
    BrickTower(b);
    // Along the pavement: houses, a shop and trees, with room between them to see the street.
    const int trees[] = {-96, -64, -24, 16, 48, 88};
    for (int d : trees) Tree(b, d);
    House(b, -80, false);
    House(b, -40, true);
    Shop(b, 0);
    House(b, 32, false);
    House(b, 72, true);
    Shop(b, 104);
    for (const CarPlace& p : Cars) Car(b, p);
    return s;
}

struct Canvas8 {
    std::vector<uint8_t> Px = std::vector<uint8_t>(AboutW * AboutH, Sky);
    void Set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < AboutW && y < AboutH) Px[y * AboutW + x] = static_cast<uint8_t>(c);
    }
    int At(int x, int y) const { return Px[y * AboutW + x]; }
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

// Street lamps in the middle of free pavement cells along the street: a dark one-pixel pole
// five rows tall under a 2 x 2 head in a fire colour, each a step on from the last in the
// cycle so they do not blink together.
void StreetLamps(Canvas8& c) {
    const int lamps[] = {-112, -88, -72, -56, -32, -16, -8, 24, 40, 56, 64, 80, 96, 112};
    int phase = 0;
    for (int d : lamps) {
        const int x = BackX + 2 * d, foot = 311;
        for (int y = foot - 5; y <= foot; ++y) c.Set(x, y, Dark);
        const int16_t light = static_cast<int16_t>(FlameLow + (phase++ % 4));
        for (int y = foot - 7; y <= foot - 6; ++y)
            for (int dx = -1; dx <= 0; ++dx) c.Set(x + dx, y, light);
    }
}

int ScreenX(float u, float v) { return static_cast<int>(std::floor(BackX + 2 * (u - v))); }
int ScreenY(float u, float v, float z) { return static_cast<int>(std::floor(BackY + u + v - z)); }

// Each car's headlamp on the face it drives towards, a pixel above the road, in a fire
// colour a step on from the car before, so the street twinkles as the palette turns.
void CarLamps(Canvas8& c) {
    int phase = 0;
    for (const CarPlace& p : Cars) {
        const CarBody k = BodyOf(p);
        const int16_t light = static_cast<int16_t>(FlameRed + (phase++ % 2));
        if (p.AlongV) {
            // The front is the left (south-west) face at v = V + DV.
            const float v = k.V + k.DV;
            c.Set(ScreenX(k.U + 0.5f, v), ScreenY(k.U + 0.5f, v, 1), light);
            c.Set(ScreenX(k.U + 1.5f, v), ScreenY(k.U + 1.5f, v, 1), light);
        } else {
            const float u = k.U + k.DU;
            c.Set(ScreenX(u, k.V + 0.5f) - 1, ScreenY(u, k.V + 0.5f, 1), light);
            c.Set(ScreenX(u, k.V + 1.5f) - 1, ScreenY(u, k.V + 1.5f, 1), light);
        }
    }
}

void MastsAndBeacons(Canvas8& c) {
    for (const Mast& m : Masts) {
        const int x = BackX + static_cast<int>(2 * m.D), foot = BackY + static_cast<int>(Base + m.S - m.Z0);
        for (int y = foot - m.Height; y < foot; ++y) c.Set(x, y, Dark);
        for (int y = foot - m.Height - 2; y < foot - m.Height; ++y)
            for (int dx = -1; dx <= 0; ++dx) c.Set(x + dx, y, m.Light);
    }
    // Warning lamps on the towers' outer corners, every storey band of forty rows, a pixel
    // pair each and half a cycle apart from the beacon above them.
    for (int x : {2, 17, 466, 481})
        for (int y = 120; y < 290; y += 40) {
            if (c.At(x, y) == Sky) continue;
            c.Set(x, y, FlameRed);
            c.Set(x, y + 1, FlameRed);
        }
}

// Soft clouds: flat-bottomed heaps of round lumps a single gentle step lighter than the sky.
// A lump's tips leave lone pixels and one-pixel spurs, which read as specks beside the
// letters: those are trimmed until every cloud pixel has cloud on two of its sides.
void CloudAt(Canvas8& c, int x, int y, int w) {
    const float lumps[][3] = {{0.18f, 0.0f, 0.20f}, {0.42f, -0.35f, 0.28f}, {0.68f, -0.1f, 0.22f},
                              {0.86f, 0.1f, 0.14f}};
    for (int py = y - w / 2; py <= y; ++py)
        for (int px = x; px < x + w; ++px)
            for (const auto& l : lumps) {
                const float cx = x + l[0] * w, cy = y + l[1] * w * 0.4f, r = l[2] * w;
                const float dx = (px - cx) / r, dy = (py - cy) / (r * 0.75f);
                if (dx * dx + dy * dy <= 1) c.Set(px, py, Cloud);
            }
}

void TrimCloudSpecks(Canvas8& c) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (int y = 1; y + 1 < AboutH; ++y)
            for (int x = 1; x + 1 < AboutW; ++x) {
                if (c.At(x, y) != Cloud) continue;
                const int same = (c.At(x - 1, y) == Cloud) + (c.At(x + 1, y) == Cloud) + (c.At(x, y - 1) == Cloud) +
                                 (c.At(x, y + 1) == Cloud);
                if (same >= 2) continue;
                c.Set(x, y, Sky);
                trimmed = true;
            }
    }
}

void Clouds(Canvas8& c) {
    CloudAt(c, 60, 40, 70);
    CloudAt(c, 300, 42, 90);
    CloudAt(c, 180, 120, 60);
    CloudAt(c, 380, 160, 70);
    CloudAt(c, 70, 230, 56);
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
    City(c);
    StreetLamps(c);
    CarLamps(c);
    MastsAndBeacons(c);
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
