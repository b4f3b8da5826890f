// Forests and the landmark catalogue: utilities, civic buildings, recreation, monuments.
#include <algorithm>
#include <cmath>

#include "tools/artgen/art.h"
#include "tools/artgen/build.h"
#include "tools/artgen/heights.h"

namespace gw::art {
namespace {

Wall Windows(int storey = 7, int winH = 3, int pitch = 2, int16_t left = 84, int16_t right = 88) {
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = storey;
    w.WinH = winH;
    w.Pitch = pitch;
    w.GlassLeft = left;
    w.GlassRight = right;
    return w;
}

void Lawn(Build& b) { b.Lawn(); }

// White walls keep their white, but every flat top over them sits a step down, with pure
// white only for the lit rim on its front edges: on a near-white desktop a white lid keeps
// nothing but its outline. Concrete steps, plinths and battlements the same, their walls a
// step down with the top so the lit face stays the lightest.
constexpr Ramp Whitewash{{154, 157, 156, 158, 160}};
constexpr Ramp PaleConcrete{{154, 157, 158, 160, 162}};
// Drums, domes, stacks, tents and slopes of white or concrete: their lit band is a face as
// broad as a top, so it takes the palest grey short of white and white stays the highlight.
constexpr Ramp WhiteRound{{155, 156, 157, 158, 160}};
constexpr Ramp ConcreteRound{{155, 156, 157, 159, 162}};

// The flat roof slab over pale walls: at the small size the roof is the lightest face, as on
// the small buildings, so a white block keeps its lit top instead of a grey lid.
const Ramp& Slab(const Build& b) { return b.Small() ? Whitewash : ramp::RoofGrey; }
// Pitches are a mown yellow-green a step brighter than the lawn, in the grass's own family;
// the pure green of the palette glows like a sign among the earthy lots.
constexpr int16_t PitchA = 61, PitchB = 60, PitchDark = 63;

// Light paving a step down from white, so a plaza keeps its shape on a pale desktop; the
// small size keeps its own paler lots.
int16_t PaleFill(const Build& b) { return b.Small() ? 156 : 157; }
void Plaza(Build& b) { b.Ground(GroundKind::Pavement, PaleFill(b), 158, 160); }

Shape& Tank(Build& b, float u, float v, float r, float h, const Ramp& paint, int16_t band = 157) {
    Shape& t = b.Round(ShapeKind::Cylinder, u - r, v - r, u + r, v + r, 0, h, paint);
    t.Face.Kind = WallKind::Bands;
    t.Face.Storey = 5;
    t.Face.Accent = band;
    return t;
}

void Steam(Build& b, float u, float v, float z, float size, int variant) {
    if (b.Small()) {
        for (int i = 0; i < 3; ++i) {
            float s = size * (1 + 0.3f * i);
            float cu = u + i * size * 0.5f, cv = v - i * size * 0.4f, cz = z + i * s * 1.1f;
            static const Ramp steam{{156, 156, 157, 158, 159}};
            b.Round(ShapeKind::Ellipsoid, cu - s / 2, cv - s / 2, cu + s / 2, cv + s / 2, cz, cz + s * 1.3f, steam);
        }
        return;
    }
    // The towers' steam stands still in pale greys, in the plume's shape, rising from the
    // middle of the mouth: cycling smoke over a cooling tower reads as a second chimney.
    Plume p = b.StackPlume(u * b.F, v * b.F, z * b.F, 0, variant);
    p.Steam = true;
    p.Behind = true;
    if (b.PlumeFits(p)) b.S.Plumes.push_back(p);
}

// A fountain's jet: pale water rising and falling back.
void Jet(Build& b, float u, float v, float z, float height) {
    static const Ramp spray{{154, 83, 84, 85, 86}};
    b.Round(ShapeKind::Ellipsoid, u - 0.6f, v - 0.6f, u + 0.6f, v + 0.6f, z, z + height, spray);
    b.Round(ShapeKind::Ellipsoid, u - 1.4f, v - 1.4f, u + 1.4f, v + 1.4f, z, z + height * 0.35f, spray);
}

void Pond(Build& b, float u0, float v0, float u1, float v1) {
    b.Patch(GroundKind::Solid, u0 - 0.6f, v0 - 0.6f, u1 + 0.6f, v1 + 0.6f, 117, 117, 119, true);
    b.Patch(GroundKind::Water, u0, v0, u1, v1, 200, 200, 200, true);
}

// ---- utilities -----------------------------------------------------------------------

void WaterTower(Build& b) {
    Lawn(b);
    for (float u : {2.5f, 5.5f})
        for (float v : {2.5f, 5.5f}) b.Box(u - 0.5f, v - 0.5f, u, v, 0, 14, ramp::Steel).Outline = false;
    Tank(b, 4, 4, 3, 0, ramp::Sky);
    b.S.Shapes.back().Z0 = std::round(14 * b.F);
    b.S.Shapes.back().Z1 = std::round(24 * b.F);
    b.Add(ShapeKind::Pyramid, 1, 1, 7, 7, 24, 24.5f, ramp::Teal, 5);
    b.Mast(4, 4, 29, 3, 224);
}

// A cooling tower: a hyperbolic shell in slices one pixel high, widest at its foot, narrowest
// two thirds up and flaring again to the rim, with a darker band under the rim.
void CoolingTower(Build& b, float u, float v, float foot, float height) {
    static constexpr Ramp Band{{157, 158, 159, 160, 162}};
    const float waist = height * 0.66f, narrow = foot * (b.Small() ? 0.72f : 0.6f), rim = foot * (b.Small() ? 0.86f : 0.8f);
    // The profile's two halves, each a hyperbola through the waist and its end.
    const float below = waist / std::sqrt((foot / narrow) * (foot / narrow) - 1);
    const float above = (height - waist) / std::sqrt((rim / narrow) * (rim / narrow) - 1);
    const float dz = 1 / b.F;
    for (float z = 0; z < height - 0.01f; z += dz) {
        const float mid = z + dz / 2, c = mid < waist ? below : above, t = (mid - waist) / c;
        const float r = narrow * std::sqrt(1 + t * t);
        b.Round(ShapeKind::Cylinder, u - r, v - r, u + r, v + r, z, z + dz, z >= height - 5 ? Band : ConcreteRound)
            .Shell = true;
    }
    b.Round(ShapeKind::Cylinder, u - rim - 0.2f, v - rim - 0.2f, u + rim + 0.2f, v + rim + 0.2f, height, height + 2,
            ramp::Steel);
    // The open mouth: the shadowed inside of the shell within the lip.
    if (!b.Small()) {
        const float in = rim - 0.9f;
        b.Glow(ShapeKind::Cylinder, u - in, v - in, u + in, v + in, height + 1.9f, height + 2.1f, 164);
    }
}

void PowerPlant(Build& b) {
    b.Ground(GroundKind::Pavement, 157, 159, 162);
    b.Patch(GroundKind::Grass, 0, 24, 32, 32, lawn::Fill, lawn::Fleck, lawn::Shade);
    // At the small size the towers and the stack are laid by hand (SmallPowerPlant): rendered,
    // their shells and steam run together into one white hook.
    for (int i = 0; i < 2 && !b.Small(); ++i) {
        float u = 8 + i * 10, v = 8;
        CoolingTower(b, u, v, 5, 34);
        Steam(b, u, v, 36, 6, i);
    }
    b.Box(5, 16, 20, 24, 0, 16, ramp::Brick, Windows(8, 4, 2, 87, 89));
    b.Roof(ShapeKind::GableU, 4.5f, 15.5f, 20.5f, 24.5f, 16, 4, ramp::DarkGrey, ramp::Brick);
    if (b.Small()) {
        for (int i = 0; i < 3; ++i) b.Box(23 + i * 3, 25, 23.5f + i * 3, 25.5f, 0, 18, ramp::Steel).Outline = false;
        b.Box(22, 24, 31, 28, 0, 6, ramp::Steel);
        return;
    }
    // The stack smokes, and gives up a little height where the sprite has no room for its
    // plume; its beacon stands on the near rim, clear of the smoke.
    float stack = 70;
    // Where the stack stands: at the larger sizes off to the right of the far tower, so its
    // shaft does not hide that tower's steam.
    const float su = 28.5f, sv = 10.5f;
    while (stack > 50 && !b.PlumeFits(b.StackPlume(su * b.F, sv * b.F, stack * b.F, 3 * b.F, 3))) --stack;
    Shape& c = b.Round(ShapeKind::Cylinder, su - 1.5f, sv - 1.5f, su + 1.5f, sv + 1.5f, 0, stack, WhiteRound);
    c.Face.Kind = WallKind::Bands;
    c.Face.Storey = 10;
    c.Face.Accent = 29;
    b.Mast(su - 0.7f, sv + 1.1f, stack, 1, 224);
    const Plume p = b.StackPlume(su * b.F, sv * b.F, stack * b.F, 3 * b.F, 3);
    if (b.PlumeFits(p)) b.S.Plumes.push_back(p);
    // Pylons and cables running off.
    for (int i = 0; i < 3; ++i) b.Box(23 + i * 3, 25, 23.5f + i * 3, 25.5f, 0, 18, ramp::Steel).Outline = false;
    b.Box(22, 24, 31, 28, 0, 6, ramp::Steel);
}

void WaterWorks(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 1, 1, 23, 23, 157, 159, 160);
    for (int i = 0; i < 3; ++i) {
        float u = 6 + (i % 2) * 11, v = 6 + (i / 2) * 11;
        b.Round(ShapeKind::Cylinder, u - 4.5f, v - 4.5f, u + 4.5f, v + 4.5f, 0, 4, PaleConcrete);
        b.Glow(ShapeKind::Cylinder, u - 3.8f, v - 3.8f, u + 3.8f, v + 3.8f, 0, 4.5f, 200, 8, FlatMode::Across);
    }
    b.Box(13, 14, 21, 21, 0, 12, ramp::Cream, Windows(7, 3, 2));
    b.Add(ShapeKind::Hip, 12.5f, 13.5f, 21.5f, 21.5f, 12, 12.5f, ramp::Teal, 5);
}

// ---- civic -----------------------------------------------------------------------------

// A red cross laid flat on a roof at height z, centred on (u, v), `span` units from arm to
// arm: two bars of equal width, one along each lattice axis, on a pale grey square field a
// unit wider all round (a white one is a hole in the roof on a white desktop). Flat paint, no outline and no lit side: a cross with shaded edges turns
// into a bow-tie or a blob once it is a few pixels across.
void RoofCross(Build& b, float u, float v, float span, float z) {
    static constexpr Ramp Field{{157, 157, 157, 157, 157}};
    static constexpr Ramp Red{{29, 29, 29, 29, 29}};
    // Below the large size a unit is two large ones: the centre moves to an odd large unit
    // so both bars come out one unit wide, and the field shrinks to the cross's own square
    // to stay on the roof.
    const auto snap = [&](float c) { return b.Large() ? c : std::floor(c / 2) * 2 + 1; };
    u = snap(u), v = snap(v);
    const float h = span / 2, w = span / 6, m = b.Large() ? 1.0f : 0.0f;
    b.Box(u - h - m, v - h - m, u + h + m, v + h + m, z, z + 0.5f, Field).Outline = false;
    b.Box(u - h, v - w, u + h, v + w, z + 0.5f, z + 1, Red).Outline = false;
    b.Box(u - w, v - h, u + w, v + h, z + 0.5f, z + 1, Red).Outline = false;
}

// An entrance on the front (lower-left) wall at v: a dark door under a thin white canopy
// slab standing out `depth` units at height z, with a red fascia on its front edge. A slab
// this thin keeps its shade under the lit top; a deep red block reads as a parked container.
void Canopy(Build& b, float u0, float u1, float v, float depth, float z) {
    b.Box(u0 + 1, v, u1 - 1, v + 0.5f, 0, z - 1, ramp::Charcoal).Outline = false;  // the doors
    b.Box(u0, v, u1, v + depth, z, z + 1.5f, Whitewash);
    b.Box(u0, v + depth - 0.5f, u1, v + depth, z, z + 1, ramp::RedRoof).Outline = false;
}

void Hospital(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 2, 2, 30, 30, PaleFill(b), 158, 160);
    Wall w = Windows(6, 3, 2, 84, 88);
    b.Box(4, 4, 12, 28, 0, 46, Whitewash, w);   // west wing
    b.Box(20, 4, 28, 28, 0, 46, Whitewash, w);  // east wing
    b.Box(12, 12, 20, 20, 0, 34, Whitewash, w);  // the bar of the H
    for (float u : {4.0f, 20.0f}) b.Box(u - 0.5f, 3.5f, u + 8.5f, 28.5f, 46, 47, Slab(b));
    b.Box(11.5f, 11.5f, 20.5f, 20.5f, 34, 35, Slab(b));
    // The flat cross stays as a helipad's mark on the far wing's roof at the large size; the
    // upright sign (CrossSign) on the near wing is what says "hospital". Smaller, the flat
    // cross is only a red bow-tie beside the sign.
    if (b.Large()) RoofCross(b, 8, 16, 6, 47);
    Canopy(b, 13, 19, 20, 4, 9);
    b.Box(14, 29, 16, 30.5f, 0, 3, Whitewash);
    b.Glow(ShapeKind::Box, 14.5f, 29.5f, 15.5f, 30.5f, 3, 4, 224);
}

void TownHall(Build& b) {
    Plaza(b);
    b.Patch(GroundKind::Grass, 1, 1, 31, 9, lawn::Fill, lawn::Fleck, lawn::Shade);
    b.Box(3, 6, 29, 22, 0, 24, ramp::Sandstone, Windows(8, 4, 2, 86, 88));
    b.Box(2.5f, 5.5f, 29.5f, 22.5f, 24, 26, Whitewash);
    // The portico: columns and a pediment.
    for (int i = 0; i < 6; ++i) b.Box(10 + i * 2, 23, 11 + i * 2, 24, 0, 20, Whitewash);
    b.Box(9, 22, 22, 25, 20, 22, Whitewash);
    b.Roof(ShapeKind::GableV, 9, 22, 22, 25, 22, 5, WhiteRound, WhiteRound);
    b.Box(8, 25, 23, 28, 0, 2, PaleConcrete);  // steps
    // The dome on its drum, with a lantern and flag.
    b.Round(ShapeKind::Cylinder, 11, 9, 21, 19, 26, 36, WhiteRound);
    b.Round(ShapeKind::Ellipsoid, 11, 9, 21, 19, 26, 52, ramp::Teal);
    b.Round(ShapeKind::Cylinder, 15, 13, 17, 15, 50, 56, WhiteRound);
    b.Mast(16, 14, 56, 6, 226);
    b.Round(ShapeKind::Cylinder, 14, 28.5f, 18, 31, 0, 2, PaleConcrete);
    Jet(b, 16, 29.8f, 2, 7);
}

void Campus(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Sand, 13, 0, 19, 32, 117, 116, 119);
    b.Patch(GroundKind::Sand, 0, 13, 32, 19, 117, 116, 119);
    Wall w = Windows(7, 3, 2, 84, 88);
    b.Box(2, 2, 12, 12, 0, 22, ramp::Brick, w);
    b.Roof(ShapeKind::GableU, 1.5f, 1.5f, 12.5f, 12.5f, 22, 6, ramp::DarkGrey, ramp::Brick);
    b.Box(20, 2, 30, 12, 0, 22, ramp::Brick, w);
    b.Roof(ShapeKind::GableV, 19.5f, 1.5f, 30.5f, 12.5f, 22, 6, ramp::DarkGrey, ramp::Brick);
    b.Box(2, 20, 12, 30, 0, 16, ramp::Brick, w);
    b.Roof(ShapeKind::GableV, 1.5f, 19.5f, 12.5f, 30.5f, 16, 6, ramp::DarkGrey, ramp::Brick);
    // The clock tower.
    b.Box(21, 21, 27, 27, 0, 56, ramp::Sandstone, Windows(10, 4, 2, 86, 88));
    b.Box(20.5f, 20.5f, 27.5f, 27.5f, 56, 58, Whitewash);
    b.Add(ShapeKind::Pyramid, 20.5f, 20.5f, 27.5f, 27.5f, 58, 58.5f, ramp::Teal, 14);
    b.Tree(16, 16, 4);
    b.Tree(6, 16, 3);
    b.Tree(16, 6, 3);
}

void School(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Solid, 13, 2, 23, 12, 37, 37, 39);  // the running track
    b.Patch(GroundKind::Grass, 14.5f, 3.5f, 21.5f, 10.5f, PitchA, PitchB, PitchDark);
    b.Box(2, 2, 11, 22, 0, 16, ramp::Brick, Windows(7, 3, 2, 84, 88));
    b.Add(ShapeKind::Hip, 1.5f, 1.5f, 11.5f, 22.5f, 16, 16.5f, ramp::Terracotta, 5);
    b.Box(11, 14, 20, 22, 0, 12, ramp::Cream, Windows(7, 3, 2, 84, 88));
    b.Box(10.5f, 13.5f, 20.5f, 22.5f, 12, 13, Slab(b));
    b.Box(5, 22.5f, 8, 23, 0, 4, ramp::DarkWood).Outline = false;
    b.Box(13, 22.5f, 17, 23.5f, 0, 0.5f, PaleConcrete);
    b.Box(20.5f, 16, 23, 21, 0, 4, ramp::Yellow);  // the school bus
    b.Mast(4, 4, 16.5f, 10, 228);
}

void Police(Build& b) {
    Plaza(b);
    b.Box(3, 3, 21, 17, 0, 22, Whitewash, Windows(7, 3, 2, 84, 88));
    // A soft blue roof and the deep blue band over the doors: the police's one cue, without a
    // neon lid.
    b.Box(2.5f, 2.5f, 21.5f, 17.5f, 22, 23, ramp::Sky);
    b.Box(3, 17, 21, 18, 8, 10, ramp::DeepGlass);  // the blue band over the doors
    b.Box(8, 7, 12, 11, 23, 27, PaleConcrete);
    b.Mast(16, 8, 23, 12, 230);
    for (int i = 0; i < 3; ++i) {
        float u = 4 + i * 5;
        b.Box(u, 19.5f, u + 3, 21.5f, 0, 3, Whitewash);
        b.Box(u + 1, 20, u + 2, 21, 3, 4, ramp::DeepGlass);
        b.Glow(ShapeKind::Box, u + 1, 20, u + 2, 21, 4, 5, 230);
    }
}

void FireStation(Build& b) {
    Plaza(b);
    Wall doors;
    doors.Kind = WallKind::Door;
    doors.WinH = 10;
    doors.Pitch = 3;
    doors.Accent = 29;
    b.Box(3, 3, 17, 19, 0, 18, ramp::Brick, Windows(8, 3, 2, 84, 88));
    b.Box(2.5f, 2.5f, 17.5f, 19.5f, 18, 19, ramp::RoofGrey);
    b.Box(3, 19, 17, 20, 0, 12, Whitewash);  // the engine bay front
    b.Box(17, 3, 21, 7, 0, 36, ramp::Brick, Windows(8, 3, 1, 84, 88));  // the hose tower
    b.Add(ShapeKind::Pyramid, 16.5f, 2.5f, 21.5f, 7.5f, 36, 36.5f, ramp::RedRoof, 6);
    for (int i = 0; i < 2; ++i) {
        float u = 5 + i * 6;
        b.Box(u, 20.5f, u + 4, 23, 0, 4, ramp::RedRoof);
        b.Glow(ShapeKind::Box, u + 1, 21, u + 2, 22, 4, 5, 224);
    }
}

void Church(Build& b, bool small) {
    Lawn(b);
    float n = b.Extent();
    float m = small ? 2 : 3;
    b.Patch(GroundKind::Pavement, n / 2 - 2, n - 4, n / 2 + 2, n, 157, 158, 160);
    float nave = small ? 14 : 20;
    b.Box(m + 4, m, n - m, n - m - 4, 0, nave, ramp::Sandstone, Windows(12, 7, 3, 87, 89));
    b.Roof(ShapeKind::GableU, m + 3.5f, m - 0.5f, n - m + 0.5f, n - m - 3.5f, nave, small ? 7 : 10, ramp::DarkGrey, ramp::Sandstone);
    // The steeple at the front end of the nave.
    float s0 = m + 4 - (small ? 3 : 4), s1 = m + 4;
    float tower = small ? 30 : 44;
    b.Box(s0, m + 1, s1 + 1, m + 1 + (s1 + 1 - s0), 0, tower, ramp::Sandstone, Windows(10, 5, 2, 128, 128));
    b.Add(ShapeKind::Pyramid, s0 - 0.5f, m + 0.5f, s1 + 1.5f, m + 1.5f + (s1 + 1 - s0), tower, tower + 0.5f, ramp::Teal,
          small ? 16 : 24);
    if (!small) {
        b.Tree(n - 3, n - 2, 3);
        b.Conifer(3, n - 3, 2.2f);
    }
}

void Museum(Build& b) {
    Plaza(b);
    // A temple front: white columns before a shaded hall, under a pediment.
    b.Box(3, 3, 21, 16, 0, 20, ramp::Sandstone, Windows(20, 9, 3, 128, 128));
    for (int i = 0; i < 8; ++i) b.Box(4 + i * 2.25f, 17, 5 + i * 2.25f, 18, 2, 17, Whitewash);
    b.Box(3, 16, 21, 19, 17, 20, Whitewash);
    b.Roof(ShapeKind::GableV, 2.5f, 2.5f, 21.5f, 19.5f, 20, 7, ramp::RoofGrey, WhiteRound);
    b.Box(2, 16, 22, 22, 0, 1, PaleConcrete);
    b.Box(2.5f, 16, 21.5f, 20, 1, 2, PaleConcrete);
    b.Round(ShapeKind::Cylinder, 10, 20.8f, 14, 22.8f, 0, 5, ramp::Sandstone);  // a statue on its plinth
    b.Round(ShapeKind::Ellipsoid, 11, 21.2f, 13, 22.4f, 5, 12, ramp::Teal);
}

void Observatory(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 3, 3, 21, 21, PaleFill(b), 158, 160);
    b.Box(4, 4, 20, 20, 0, 14, ramp::Cream, Windows(7, 3, 2));
    b.Box(3.5f, 3.5f, 20.5f, 20.5f, 14, 15, Slab(b));
    b.Round(ShapeKind::Cylinder, 7, 7, 17, 17, 15, 22, WhiteRound);
    // The dome is smooth silver metal: shaded as a leafy crown it comes out speckled, and its
    // broad highlight starts a step further off white so the dome holds on a white desktop.
    static constexpr Ramp Dome{{156, 157, 158, 159, 160}};
    b.Round(ShapeKind::Ellipsoid, 7, 7, 17, 17, 12, 33, Dome).Smooth = true;
    // Its slit is painted down the dome afterwards (DomeSlit): a box for it pokes out as a fin.
    b.Tree(21.5f, 21.5f, 3);
}

// ---- recreation ------------------------------------------------------------------------

void Park(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Sand, 14, 0, 17, 32, 117, 116, 119);
    b.Patch(GroundKind::Sand, 0, 20, 32, 23, 117, 116, 119);
    Pond(b, 4, 4, 13, 15);
    b.Round(ShapeKind::Cylinder, 13.5f, 19.5f, 17.5f, 23.5f, 0, 2, PaleConcrete);
    b.Glow(ShapeKind::Cylinder, 14.2f, 20.2f, 16.8f, 22.8f, 1, 2.5f, 200, 8, FlatMode::Across);
    Jet(b, 15.5f, 21.5f, 2, 9);
    const float trees[][3] = {{20, 4, 4}, {26, 8, 3.5f}, {22, 13, 3}, {28, 16, 4}, {5, 26, 3.5f},
                              {10, 28, 3},  {25, 27, 4},   {20, 29, 3}, {2, 18, 3}};
    for (auto& t : trees) b.Tree(t[0], t[1], t[2]);
    b.Conifer(29, 3, 2.6f);
    b.Conifer(3, 30, 2.6f);
    b.Box(18, 24, 21, 25, 0, 2, ramp::Wood);  // a bench
}

void Stadium(Build& b) {
    if (b.Small()) {
        // A green pitch inside a light ring of stands, the far stands higher than the near
        // ones so the pitch stays open; floodlight towers would only hide it here.
        b.Ground(GroundKind::Solid, 159, 159, 162);
        b.Patch(GroundKind::Solid, 8, 8, 24, 24, PitchA, PitchA, PitchDark);
        // One far stand in red seats: a white ring round a green square reads as a pool.
        b.Box(4, 4, 28, 8, 0, 8, Whitewash);
        b.Box(4, 8, 8, 28, 0, 8, ramp::RedRoof);
        b.Box(24, 8, 28, 28, 0, 3, Whitewash);
        b.Box(8, 24, 24, 28, 0, 3, Whitewash);
        return;
    }
    b.Ground(GroundKind::Pavement, 157, 159, 162);
    b.Patch(GroundKind::Grass, 9, 9, 23, 23, PitchA, PitchB, PitchDark);
    b.Patch(GroundKind::Solid, 15.75f, 9, 16.25f, 23, 154, 154, 154);
    b.Patch(GroundKind::Solid, 14, 14, 18, 18, 154, 154, 154, true);
    b.Patch(GroundKind::Solid, 14.5f, 14.5f, 17.5f, 17.5f, PitchA, PitchA, PitchDark, true);
    // Stands rise away from the pitch on all four sides, in rows of seats.
    auto stand = [&](ShapeKind k, float u0, float v0, float u1, float v1, bool fallsToHigh, const Ramp& paint) {
        Shape& s = b.Add(k, u0, v0, u1, v1, 0, fallsToHigh ? 14 : 2, paint, fallsToHigh ? 0 : 12);
        if (fallsToHigh) s.Rise = -std::round(12 * b.F);
        s.Face.Kind = WallKind::Bands;
        s.Face.Accent = paint.Tone[0];
    };
    // The white stands in rows of two pale greys a step off white, their shaded faces a firm
    // grey: white seats or a grey shade any lighter melt into a pale desktop.
    // One shell round the bowl: every outer wall in the same pale concrete, lit on the left
    // and shaded on the right, and the seats on the stands' slopes in orange on two sides and
    // pale grey on the other two.
    static constexpr Ramp Stand{{156, 157, 158, 162, 164}};
    static constexpr Ramp Seats{{36, 37, 158, 162, 164}};
    stand(ShapeKind::WedgeU, 3, 3, 9, 29, true, Seats);
    stand(ShapeKind::WedgeV, 9, 3, 29, 9, true, Stand);
    stand(ShapeKind::WedgeU, 23, 9, 29, 29, false, Seats);
    stand(ShapeKind::WedgeV, 9, 23, 23, 29, false, Stand);
    for (float u : {2.0f, 29.0f})
        for (float v : {2.0f, 29.0f}) {
            b.Box(u, v, u + 1, v + 1, 0, 34, ramp::Steel);
            b.Box(u - 0.5f, v - 0.5f, u + 1.5f, v + 1.5f, 34, 37, Whitewash);
        }
}

void Marina(Build& b) {
    b.Ground(GroundKind::Water, 200, 200, 200);
    b.Patch(GroundKind::Sand, 0, 0, 32, 8, 117, 116, 119);
    b.Patch(GroundKind::Pavement, 0, 0, 32, 6, 157, 158, 160);
    b.Box(2, 1, 14, 5, 0, 12, Whitewash, Windows(6, 3, 2, 86, 88));
    b.Roof(ShapeKind::GableU, 1.5f, 0.5f, 14.5f, 5.5f, 12, 4, ramp::Teal, WhiteRound);
    // Jetties with boats; at the small size two bare jetties, or the harbour is all glitter.
    for (int j = 0; j < 3; ++j) {
        if (b.Small()) {
            if (j < 2) b.Box(9 + j * 12, 6, 11 + j * 12, 26, 0, 1, ramp::Wood);
            continue;
        }
        float u = 6 + j * 9;
        b.Box(u, 6, u + 1.5f, 28, 0, 1, ramp::Wood);
        for (int k = 0; k < 3; ++k) {
            float v = 10 + k * 6;
            b.Box(u + 2, v, u + 5, v + 2, 0, 2, Whitewash);
            b.Box(u + 3, v + 0.5f, u + 4, v + 1.5f, 2, 3, ramp::Sky);
            if ((j + k) % 2 == 0) b.Round(ShapeKind::Cylinder, u + 3.3f, v + 0.8f, u + 3.7f, v + 1.2f, 3, 14, ramp::Steel);
        }
    }
    b.Mast(30, 2, 0, 22, 228);  // the harbour light
}

void FunFair(Build& b) {
    Plaza(b);
    b.Patch(GroundKind::Grass, 0, 20, 32, 32, lawn::Fill, lawn::Fleck, lawn::Shade);
    // The big wheel standing across v on two A-frames: an unbroken rim, spokes to a hub, cabins
    // hanging from the rim and lights blinking between them. Beads at the medium size are
    // fattened to a pixel, or the rim falls apart into dots.
    const float cv = 13, cz = 21, rv = 8.5f, rz = 17;
    const float fat = b.Small() ? 1.0f : b.F < 0.75f ? 1.6f : 1.0f;
    auto bead = [&](float u, float v, float z, float r, const Ramp& paint) {
        b.Round(ShapeKind::Ellipsoid, u - r * fat, v - r * fat, u + r * fat, v + r * fat, z - 2 * r * fat,
                z + 2 * r * fat, paint).Smooth = true;
    };
    // The legs: from the axle's ends down to a wide foot on each side of the wheel.
    for (float u : {11.0f, 14.0f})
        for (float side : {-1.0f, 1.0f})
            for (int k = 0; k <= 14; ++k) {
                const float f = k / 14.0f;
                bead(u, cv + side * 6.5f * f, cz * (1 - f), 0.45f, ramp::Steel);
            }
    for (int i = 0; i < 120; ++i) {
        const float a = i * 6.2832f / 120;
        bead(12.5f, cv + rv * std::cos(a), cz + rz * std::sin(a), 0.5f, ramp::RedRoof);
    }
    // At the small size the wheel is its red rim alone: spokes and cabins there are specks.
    if (!b.Small()) {
        // At the medium size six thin grey spokes: eight white ones there fill the wheel in.
        const bool medium = fat > 1;
        const int spokes = medium ? 6 : 8;
        for (int i = 0; i < spokes; ++i) {
            const float a = i * 6.2832f / spokes + 0.39f;
            for (int k = 1; k < 12; ++k) {
                const float f = k / 12.0f;
                bead(12.5f, cv + rv * f * std::cos(a), cz + rz * f * std::sin(a), medium ? 0.2f : 0.3f,
                     medium ? ramp::Steel : ramp::White);
            }
        }
        b.Round(ShapeKind::Ellipsoid, 11, cv - 1.3f, 14, cv + 1.3f, cz - 2.6f, cz + 2.6f, ramp::Steel);
        for (int i = 0; i < 8; ++i) {
            const float a = i * 0.7854f;
            const float v = cv + rv * std::cos(a), z = cz + rz * std::sin(a);
            b.Box(11.5f, v - 0.6f, 13.5f, v + 0.6f, z - 3.2f, z - 1, i % 2 ? ramp::Yellow : ramp::Sky);
            const float l = a + 0.39f;
            b.Glow(ShapeKind::Ellipsoid, 12.8f, cv + rv * std::cos(l) - 0.5f * fat, 13.6f,
                   cv + rv * std::cos(l) + 0.5f * fat, cz + rz * std::sin(l) - fat, cz + rz * std::sin(l) + fat,
                   i % 2 ? 226 : 230);
        }
    }
    // Tents and a carousel.
    Shape& tent = b.Round(ShapeKind::Cylinder, 20, 4, 28, 12, 0, 8, WhiteRound);
    tent.Face.Kind = WallKind::Stripes;
    b.Add(ShapeKind::Pyramid, 19.5f, 3.5f, 28.5f, 12.5f, 8, 8.5f, ramp::RedRoof, 8);
    b.Box(20, 16, 28, 24, 0, 6, ramp::Yellow);
    b.Add(ShapeKind::Pyramid, 19.5f, 15.5f, 28.5f, 24.5f, 6, 6.5f, ramp::Teal, 7);
    b.Glow(ShapeKind::Box, 23.5f, 19.5f, 24.5f, 20.5f, 14, 16, 226);
    if (b.Small()) return;
    b.Tree(4, 26, 3.5f);
    b.Tree(9, 29, 3);
    b.Tree(29, 29, 3.5f);
}

void Mall(Build& b) {
    b.Ground(GroundKind::Asphalt, 165, 165, 166);
    // At the small size the bay lines and cars come out as a row of coloured specks: the mall
    // is its pale roof, the glass pyramid and the orange sign over an empty car park.
    if (!b.Small())
        for (int i = 0; i < 8; ++i) b.Patch(GroundKind::Solid, 2 + i * 3.5f, 26, 2.5f + i * 3.5f, 31, 155, 155, 155);
    b.Box(3, 3, 29, 22, 0, 16, ramp::Sandstone);
    b.Box(2.5f, 2.5f, 29.5f, 22.5f, 16, 17, b.Small() ? Whitewash : ramp::RoofGrey);
    // The skylight and the sign stand on dark footings, so they sit on the roof.
    if (!b.Small()) b.Box(10.5f, 6.5f, 21.5f, 17.5f, 17, 18, ramp::Charcoal);
    b.Add(ShapeKind::Pyramid, 11, 7, 21, 17, b.Small() ? 17 : 18, b.Small() ? 17.5f : 18.5f, ramp::Glass, 10);
    Wall shop;
    shop.Kind = WallKind::Shop;
    shop.Storey = 9;
    shop.Accent = 37;
    b.Box(10, 22, 22, 24, 0, 10, Whitewash, shop);
    if (b.Small()) {
        b.Box(12, 11.5f, 20, 12.5f, 28, 34, ramp::Terracotta);
        return;
    }
    RoofSign(b, 12, 4, 20, 5, 17, 27, ramp::Terracotta);
    for (int i = 0; i < 5; ++i) {
        // Cars in the dull colours of most cars, one muted red among the greys: a row of
        // bright toys on the grey deck reads as confetti.
        static const Ramp* Cars[5] = {&ramp::Steel, &ramp::DarkGrey, &ramp::White, &ramp::DerelictBrick,
                                      &ramp::Charcoal};
        b.Box(3 + i * 6, 27, 5 + i * 6, 29.5f, 0, 2, *Cars[i]);
    }
}

void Airport(Build& b) {
    b.Ground(GroundKind::Grass, lawn::Fill, lawn::Fleck, lawn::Shade);
    b.Patch(GroundKind::Asphalt, 20, 0, 28, 32, 165, 165, 166);
    for (int i = 0; i < 6; ++i) b.Patch(GroundKind::Solid, 23.5f, 1 + i * 5.5f, 24.5f, 4 + i * 5.5f, 154, 154, 154);
    b.Patch(GroundKind::Asphalt, 2, 18, 20, 26, 164, 164, 166);
    b.Box(2, 3, 16, 14, 0, 12, PaleConcrete, Windows(6, 4, 2, 85, 88));
    b.Add(ShapeKind::WedgeV, 1.5f, 2.5f, 16.5f, 14.5f, 12, 12.5f, ramp::Glass, 4);
    // The control tower.
    b.Round(ShapeKind::Cylinder, 16.5f, 4, 19.5f, 7, 0, 36, WhiteRound);
    b.Round(ShapeKind::Cylinder, 15.5f, 3, 20.5f, 8, 36, 42, ramp::DeepGlass);
    b.Round(ShapeKind::Cylinder, 15.3f, 2.8f, 20.7f, 8.2f, 42, 43, PaleConcrete);
    b.Mast(18, 5.5f, 43, 5, 228);
    // An airliner at the gate.
    b.Box(8, 19, 18, 21, 0, 4, Whitewash);
    b.Box(11, 15.5f, 14, 24.5f, 1.5f, 2.5f, Whitewash);
    b.Box(8, 19.5f, 10, 20.5f, 4, 8, ramp::RedRoof);
}

// ---- monuments ---------------------------------------------------------------------------

// At the small size the statue keeps its plain figure on a plinth.
void SmallStatue(Build& b) {
    b.Ground(GroundKind::Pavement, 156, 158, 160);
    b.Box(2, 2, 6, 6, 0, 6, ramp::Sandstone);
    b.Box(2.5f, 2.5f, 5.5f, 5.5f, 6, 8, ramp::Sandstone);
    b.Round(ShapeKind::Ellipsoid, 3.2f, 3.2f, 4.8f, 4.8f, 8, 18, ramp::Teal);
    b.Round(ShapeKind::Ellipsoid, 3.5f, 3.5f, 4.5f, 4.5f, 17, 21, ramp::Teal);
    b.Box(4.3f, 3.2f, 4.9f, 3.8f, 14, 24, ramp::Teal).Outline = false;
}

// The statue's torch at 8 x 4: one yellow pixel on a raised arm a pixel above the head, as at the
// larger sizes; a rendered glow comes out as a blob bigger than the head.
Picture SmallTorch(Picture pic) {
    const int x = pic.Width / 2 + 1;
    int top = 0;
    while (top < pic.Height && pic.At(x, top) == TransparentPixel) ++top;
    if (top >= pic.Height) return pic;
    if (top < 2) {  // room above the head for the arm and its flame
        pic.Pixels.insert(pic.Pixels.begin(), static_cast<std::size_t>(pic.Width) * (2 - top), TransparentPixel);
        pic.Height += 2 - top;
        top = 2;
    }
    pic.At(x, top - 1) = pic.At(x, top);  // the raised arm, in the figure's own shade
    pic.At(x, top - 2) = 50;
    return pic;
}

void Statue(Build& b) {
    if (b.Small()) return SmallStatue(b);
    // A paved square with a lawn in its left and right corners, so that a street of statues
    // reads as one promenade of paving running from cell to cell.
    b.Ground(GroundKind::Pavement, 157, 158, 160);
    b.Patch(GroundKind::Grass, 0, 4.5f, 3.5f, 8, lawn::Fill, lawn::Fleck, lawn::Shade);
    b.Patch(GroundKind::Grass, 4.5f, 0, 8, 3.5f, lawn::Fill, lawn::Fleck, lawn::Shade);
    // A stepped plinth, wide at its foot.
    b.Box(1.5f, 1.5f, 6.5f, 6.5f, 0, 2, PaleConcrete);
    b.Box(2, 2, 6, 6, 2, 7, ramp::Sandstone);
    b.Box(2.5f, 2.5f, 5.5f, 5.5f, 7, 9, ramp::Sandstone);
    // The figure in weathered copper, lit on its left and dark on its right, one arm raised
    // with a torch whose flame blinks.
    static constexpr Ramp Copper{{22, 22, 21, 19, 19}};
    // A robe widening to its hem, the head above the shoulders, the arm up from the right
    // shoulder.
    b.Round(ShapeKind::Cylinder, 2.9f, 2.9f, 5.1f, 5.1f, 9, 11, Copper);
    b.Round(ShapeKind::Ellipsoid, 3.0f, 3.0f, 5.0f, 5.0f, 9, 19, Copper).Smooth = true;
    b.Round(ShapeKind::Ellipsoid, 3.5f, 3.5f, 4.5f, 4.5f, 18.5f, 22.5f, Copper).Smooth = true;
    b.Box(4.4f, 3.4f, 4.9f, 3.9f, 16, 24, Copper).Outline = false;  // the raised arm
    b.Glow(ShapeKind::Box, 4.4f, 3.4f, 4.9f, 3.9f, 24, 26, 226);
}

void Fountain(Build& b) {
    b.Ground(GroundKind::Pavement, PaleFill(b), 158, 160);
    b.Round(ShapeKind::Cylinder, 0.8f, 0.8f, 7.2f, 7.2f, 0, 3, PaleConcrete);
    b.Glow(ShapeKind::Cylinder, 1.5f, 1.5f, 6.5f, 6.5f, 0, 3.5f, 200, 8, FlatMode::Across);
    b.Round(ShapeKind::Cylinder, 3.4f, 3.4f, 4.6f, 4.6f, 3, 8, PaleConcrete);
    Jet(b, 4, 4, 6, 12);
}

void Obelisk(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 6, 6, 26, 26, 157, 158, b.Large() ? 162 : 160);
    b.Patch(GroundKind::Water, 14, 20, 18, 31, 200, 200, 200);
    if (b.Small()) {
        // A stepped plinth wide enough to read as a base; the needle and its gilt tip are
        // laid by hand (SmallNeedleTop).
        b.Box(10, 10, 22, 22, 0, 4, PaleConcrete);
        b.Box(12, 12, 20, 20, 4, 8, Whitewash);
        b.Box(14, 14, 18, 18, 8, 104, Whitewash);
        for (float u : {4.0f, 28.0f})
            for (float v : {4.0f, 28.0f}) b.Tree(u, v, 3.5f);
        return;
    }
    b.Box(12, 12, 20, 20, 0, 4, PaleConcrete);
    b.Box(14, 14, 18, 18, 4, 110, Whitewash);
    b.Add(ShapeKind::Pyramid, 14, 14, 18, 18, 110, 110.5f, WhiteRound, 8);
    b.Glow(ShapeKind::Box, 15.5f, 15.5f, 16.5f, 16.5f, 118, 120, 224);
    for (float u : {4.0f, 28.0f})
        for (float v : {4.0f, 28.0f}) b.Tree(u, v, 3.5f);
}

void TvTower(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 8, 8, 24, 24, 157, 158, b.Large() ? 162 : 160);
    if (b.Small()) {
        // The foot hall round the shaft; shaft, pod and antenna are laid by hand (SmallTvTower).
        b.Round(ShapeKind::Cylinder, 10, 10, 22, 22, 0, 8, PaleConcrete);
        b.Round(ShapeKind::Cylinder, 11, 11, 21, 21, 8, 9, Whitewash);
        b.Tree(4, 26, 3.5f);
        b.Tree(26, 4, 3.5f);
        return;
    }
    b.Round(ShapeKind::Cylinder, 10, 10, 22, 22, 0, 6, PaleConcrete);
    Shape& shaft = b.Round(ShapeKind::Cylinder, 14.5f, 14.5f, 17.5f, 17.5f, 6, 120, WhiteRound);
    shaft.Face.Kind = WallKind::Bands;
    shaft.Face.Storey = 30;
    shaft.Face.Accent = 157;
    b.Round(ShapeKind::Ellipsoid, 11, 11, 21, 21, 108, 128, ramp::Steel);
    b.Round(ShapeKind::Cylinder, 11.3f, 11.3f, 20.7f, 20.7f, 115, 119, ramp::DeepGlass);
    b.Round(ShapeKind::Cylinder, 15.2f, 15.2f, 16.8f, 16.8f, 128, 150, ramp::Steel);
    b.Glow(ShapeKind::Box, 15.5f, 15.5f, 16.5f, 16.5f, 150, 152, 224);
    b.Glow(ShapeKind::Box, 15.5f, 15.5f, 16.5f, 16.5f, 138, 140, 224);
    b.Tree(4, 26, 3.5f);
    b.Tree(26, 4, 3.5f);
}

void Pyramid(Build& b) {
    b.Ground(GroundKind::Sand, 117, 116, 119);
    b.Add(ShapeKind::Pyramid, 3, 3, 29, 29, 0, 0.5f, ramp::Sandstone, 48);
    b.Add(ShapeKind::Pyramid, 13.5f, 13.5f, 18.5f, 18.5f, 39, 39.5f, ramp::Yellow, 9);
    b.Conifer(30, 30, 2);
    b.Tree(2, 30, 3);
}

void Castle(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Water, 1, 1, 31, 31, 200, 200, 200);
    b.Patch(GroundKind::Grass, 3, 3, 29, 29, lawn::Fill, lawn::Fleck, lawn::Shade);
    const Ramp& stone = PaleConcrete;
    b.Box(5, 5, 27, 6.5f, 0, 16, stone);
    b.Box(5, 5, 6.5f, 27, 0, 16, stone);
    b.Box(5, 25.5f, 27, 27, 0, 16, stone);
    b.Box(25.5f, 5, 27, 27, 0, 16, stone);
    for (int i = 0; i < 11; ++i) {
        b.Box(6 + i * 2, 25.5f, 7 + i * 2, 27, 16, 18, stone);
        b.Box(25.5f, 6 + i * 2, 27, 7 + i * 2, 16, 18, stone);
    }
    for (float u : {4.0f, 24.0f})
        for (float v : {4.0f, 24.0f}) {
            b.Round(ShapeKind::Cylinder, u, v, u + 4, v + 4, 0, 26, stone);
            b.Add(ShapeKind::Pyramid, u - 0.5f, v - 0.5f, u + 4.5f, v + 4.5f, 26, 26.5f, ramp::RedRoof, 10);
        }
    b.Box(11, 11, 20, 20, 0, 38, stone, Windows(10, 4, 2, 128, 128));
    b.Add(ShapeKind::Pyramid, 10.5f, 10.5f, 20.5f, 20.5f, 38, 38.5f, ramp::RedRoof, 14);
    b.Mast(15.5f, 15.5f, 52, 8, 224);
    b.Box(14, 27, 18, 30, 0, 1, ramp::Wood);  // the drawbridge
}

void Greenhouse(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Sand, 0, 14, 32, 18, 117, 116, 119);
    for (int i = 0; i < 3; ++i) {
        float u = 3 + i * 9;
        b.Box(u, 3, u + 7, 12, 0, 8, ramp::Sky);
        b.Add(ShapeKind::GableU, u, 3, u + 7, 12, 8, 8.5f, ramp::Sky, 6);
    }
    b.Round(ShapeKind::Cylinder, 8, 20, 18, 30, 0, 6, ramp::Sky);
    b.Round(ShapeKind::Ellipsoid, 8, 20, 18, 30, -2, 22, ramp::Sky);
    const float trees[][2] = {{23, 21}, {28, 24}, {24, 28}, {29, 30}, {3, 22}, {4, 29}};
    for (auto& t : trees) b.Tree(t[0], t[1], 3.2f);
    Pond(b, 20, 1, 30, 2.5f);
}

void Playground(Build& b) {
    Lawn(b);
    if (b.Small()) return;  // laid by hand: SmallPlayground
    // A sand pit in warm tans under the swings (laid over it in screen space: Swings), and a
    // slide from a little wooden platform, its chute in sky blue: a lemon block beside a red
    // frame read as a gate and a crate.
    b.Patch(GroundKind::Sand, 1.5f, 2, 11.5f, 9, 117, 118, 119);
    b.Box(10, 9.5f, 11.5f, 11, 0, 6, ramp::Wood);
    b.Add(ShapeKind::WedgeU, 11.5f, 9.5f, 15, 11, 0, 6, ramp::Sky).Rise = -std::round(5.5f * b.F);
    b.Tree(14, 3, 3.2f);
    b.Tree(3.5f, 13, 3.5f);
    b.Box(6, 12, 9, 13, 0, 2, ramp::Wood);  // a bench
}

// Where the swing frame's two tops stand over the sand, in large units.
constexpr float SwingU0 = 3, SwingU1 = 10, SwingV = 5.5f, SwingTop = 12;

void GasStation(Build& b) {
    b.Ground(GroundKind::Asphalt, 164, 164, 166);
    for (float u : {4.0f, 10.0f})
        for (float v : {4.0f, 10.0f}) b.Box(u, v, u + 0.8f, v + 0.8f, 0, 12, Whitewash);
    b.Box(3, 3, 12, 12, 12, 14, Whitewash).Face.Kind = WallKind::Plain;
    b.Box(3, 3, 12, 12, 11, 12, ramp::RedRoof);
    if (!b.Small())
        for (float u : {6.0f, 8.5f}) b.Box(u, 6.5f, u + 1, 7.5f, 0, 4, ramp::RedRoof);
    Wall shop;
    shop.Kind = WallKind::Shop;
    shop.Storey = 8;
    shop.Accent = 49;
    b.Box(12.5f, 2, 15.5f, 8, 0, 9, Whitewash, shop);
    b.Box(13, 11, 14, 12, 0, 22, ramp::Steel);
    b.Box(12, 10.5f, 15, 12.5f, 16, 22, ramp::Yellow);  // the price sign
}

void Clinic(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 2, 2, 14, 14, PaleFill(b), 158, 160);
    b.Box(3, 3, 13, 12, 0, 16, Whitewash, Windows(7, 3, 2));
    b.Box(2.5f, 2.5f, 13.5f, 12.5f, 16, 17, Slab(b));
    Canopy(b, 6, 10, 12, 2, 7);
    b.Tree(14.5f, 4, 2.6f);
}

void RadioMast(Build& b) {
    Lawn(b);
    if (b.Small()) return;  // laid by hand: SmallRadioMast
    b.Patch(GroundKind::Pavement, 9, 9, 15, 15, 157, 158, 160);
    Shape& mast = b.Box(7.5f, 7.5f, 8.5f, 8.5f, 0, 120, ramp::RedRoof);
    mast.Face.Kind = WallKind::Bands;
    mast.Face.Storey = 10;
    mast.Face.Accent = 154;
    for (float z : {40.0f, 80.0f, 120.0f}) b.Glow(ShapeKind::Box, 7.5f, 7.5f, 8.5f, 8.5f, z, z + 2, 224);
    // Guy wires.
    for (int i = 0; i < 4; ++i) {
        float du = (i % 2 ? 1 : -1) * 5.0f, dv = (i / 2 ? 1 : -1) * 5.0f;
        b.Box(8 + du - 0.25f, 8 + dv - 0.25f, 8 + du + 0.25f, 8 + dv + 0.25f, 0, 3, ramp::Steel).Outline = false;
    }
    b.Box(10, 10, 14, 14, 0, 6, PaleConcrete);
}

void Pool(Build& b) {
    Plaza(b);
    b.Patch(GroundKind::Solid, 2, 2, 12, 14, 156, 156, 158);  // the deck, a step lighter than the paving
    b.Patch(GroundKind::Water, 3, 3, 11, 13, 204, 204, 204);
    b.Box(12.5f, 2, 15.5f, 8, 0, 8, Whitewash, Windows(6, 3, 2));
    b.Box(12, 1.5f, 16, 8.5f, 8, 9, ramp::Teal);
    for (int i = 0; i < 3; ++i) {
        float v = 4 + i * 3.5f;
        b.Box(13.3f, v, 13.7f, v + 0.4f, 0, 6, ramp::Steel).Outline = false;
        b.Round(ShapeKind::Ellipsoid, 12, v - 1.6f, 15, v + 2, 6, 8, i % 2 ? ramp::RedRoof : ramp::Yellow);
    }
}

void SportsField(Build& b) {
    Lawn(b);
    for (int i = 0; i < 2; ++i) {
        float u = 2 + i * 11;
        b.Patch(GroundKind::Solid, u, 2, u + 9, 14, 37, 37, 39);
        b.Patch(GroundKind::Solid, u + 0.5f, 2.5f, u + 8.5f, 13.5f, 38, 38, 40);
        b.Patch(GroundKind::Solid, u, 7.75f, u + 9, 8.25f, 154, 154, 154);
        if (!b.Small()) b.Box(u, 7.5f, u + 9, 8.5f, 0, 2, Whitewash).Outline = false;
    }
    // A chalk touchline parts the pitch from the lawn it is cut from.
    if (!b.Small()) b.Patch(GroundKind::Solid, 1.5f, 14.5f, 22.5f, 22.5f, 154, 154, 156);
    b.Patch(GroundKind::Grass, 2, 15, 22, 22, PitchA, PitchB, PitchDark);
    b.Patch(GroundKind::Solid, 11.75f, 15, 12.25f, 22, 154, 154, 154);
    if (!b.Small()) {
        b.Box(1, 15, 2, 22, 0, 5, Whitewash);
        b.Box(22, 15, 23, 22, 0, 5, Whitewash);
    }
    b.Box(14, 22.5f, 22, 23.5f, 0, 4, ramp::Terracotta);  // a small stand
}

void CarPark(Build& b) {
    b.Ground(GroundKind::Asphalt, 165, 165, 166);
    Wall open;
    open.Kind = WallKind::Bands;
    open.Storey = 6;
    open.Accent = 165;
    if (b.Small()) {
        // Open decks a pixel apart and cars on the roof make a checkerboard at this size: a
        // pale block with one dark band of the open decks and the blue sign.
        open.Storey = 12;
        open.Accent = 163;
    }
    b.Box(2, 2, 22, 18, 0, 24, PaleConcrete, open);
    b.Box(1.5f, 1.5f, 22.5f, 18.5f, 24, 25, b.Small() ? Whitewash : ramp::RoofGrey);
    b.Add(ShapeKind::WedgeV, 14, 18, 18, 23, 0, 1, ConcreteRound, 12);  // the ramp
    if (b.Small()) {
        b.Glow(ShapeKind::Box, 3, 19, 4, 20, 0, 10, 230);
        return;
    }
    // The sign is laid in screen space over the picture: ParkingSign.
    for (int i = 0; i < 5; ++i) {
        // Cars in the dull colours of most cars, one muted red among the greys: a row of
        // bright toys on the grey deck reads as confetti.
        static const Ramp* Cars[5] = {&ramp::Steel, &ramp::DarkGrey, &ramp::White, &ramp::DerelictBrick,
                                      &ramp::Charcoal};
        b.Box(3 + i * 4, 6 + (i % 2) * 6, 5 + i * 4, 8.5f + (i % 2) * 6, 25, 27, *Cars[i]);
    }
}

void Arch(Build& b) {
    Lawn(b);
    b.Patch(GroundKind::Pavement, 0, 12, 32, 20, 157, 158, b.Large() ? 162 : 160);
    b.Patch(GroundKind::Pavement, 12, 0, 20, 32, 157, 158, b.Large() ? 162 : 160);
    const Ramp& stone = ramp::Sandstone;
    if (b.Small()) {
        b.Box(9, 12, 13, 20, 0, 40, stone);
        b.Box(19, 12, 23, 20, 0, 40, stone);
        b.Box(9, 12, 23, 20, 28, 46, stone, Windows(6, 2, 2, 120, 120));
        b.Box(8.5f, 11.5f, 23.5f, 20.5f, 46, 48, Whitewash);
        b.Round(ShapeKind::Ellipsoid, 14.5f, 14.5f, 17.5f, 17.5f, 48, 56, ramp::Teal);
        for (float u : {4.0f, 28.0f})
            for (float v : {4.0f, 28.0f}) b.Tree(u, v, 4);
        return;
    }
    // Four piers at the corners, so the passage runs through both faces and the paving
    // shows through it from either side: a gate, not a tower with a door.
    for (float u : {9.0f, 20.0f})
        for (float v : {9.0f, 20.0f}) b.Box(u, v, u + 3, v + 3, 0, 27, stone);
    // A darker band under the attic grounds it on the piers.
    static constexpr Ramp Band{{119, 120, 121, 128, 129}};
    b.Box(8.5f, 8.5f, 23.5f, 23.5f, 27, 29, Band);
    b.Box(9, 9, 23, 23, 29, 41, stone, Windows(6, 2, 2, 120, 120));
    b.Box(8.5f, 8.5f, 23.5f, 23.5f, 41, 43, Whitewash);
    b.Round(ShapeKind::Ellipsoid, 14.5f, 14.5f, 17.5f, 17.5f, 43, 50, ramp::Teal);
    for (float u : {4.0f, 28.0f})
        for (float v : {4.0f, 28.0f}) b.Tree(u, v, 4);
}

}  // namespace

namespace {

// A wood is laid by hand, tree by tree, at every size: the renderer's crowns come out as
// green lumps in a cell barely taller than its diamond. Each tree is a crown on a trunk with
// its shadow cast to the lower right on the grass; round crowns are pale and lit at the upper
// left with an outline a step darker at their lower right, conifers are pointed and dark. The
// grass under them is a darker, duller green, so a crown stands out from it even at 1:1 and
// not as a carpet of one green. Each step of density adds trees, and even the densest wood
// keeps gaps of grass between them, so it reads as trees and not as a hedge.

// The wood's grass: a dark green with a few lighter tufts, a lit rim on the two upper sides
// and a darker one on the two lower sides, so the cell holds over a pale desktop.
namespace wood {
constexpr int16_t Grass = 71, Tuft = 70, LitRim = 70, DarkRim = 73, Shadow = 74;
constexpr int16_t TrunkLit = 127, TrunkDark = 129;
}  // namespace wood

void LayWoodGrass(Picture& pic, int w, int h, int top, int density) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InDiamond(x, y, w, h)) continue;
            int16_t c = Hash(x, y, 600 + density) % 100 < 12 ? wood::Tuft : wood::Grass;
            if (w >= 16 && y < h / 2 && !InDiamond(x, y - 1, w, h)) c = wood::LitRim;
            if (OnLowerRim(x, y, w, h)) c = wood::DarkRim;
            pic.At(x, top + y) = c;
        }
}

enum class TreeKind { Round, Conifer };

struct TreeSpot {
    int X, Y;  // the trunk's foot (its left column at the large size)
    TreeKind Kind;
    int Greens = 0;     // round crowns: 0 green, 1 yellow-green, 2 deep green
    bool Tall = false;  // a full-grown tree, a storey and a half high at the large size
};

// Rows of a tree from its top, the trunk's column(s) under the crown: '.' open,
// 'h' highlight, 'l' lit, 'b' body, 's' shade, 'o' outline, 't' lit bark, 'u' dark bark.
struct TreeShape {
    std::vector<const char*> Rows;
    int Left;  // columns left of the trunk's (left) column
};

const TreeShape& ShapeOf(const TreeSpot& t, bool large) {
    // The round crown's right side falls into shade and its lower right closes in an outline,
    // so two crowns that touch stay two crowns. A grown tree stands ten rows, its crown on a
    // trunk three rows high; a grown conifer is a twelve-row spire in three tiers, so next to a
    // house a wood reads as trees and not as a hedge.
    static const TreeShape LargeTallRound{{"..hhll..", ".hhlllbs", "hhllbbbs", "hllbbbss", "lbbbbsso", ".bbbsso.",
                                           "..oooo..", "...tu...", "...tu...", "...tu..."},
                                          3};
    static const TreeShape LargeRound{{"..hhl...", ".hhllbs.", "hhllbbso", "hlbbbsso", ".lbbsso.", "..oooo..",
                                       "...tu...", "...tu..."},
                                      3};
    static const TreeShape LargeTallConifer{{"...l...", "...lb..", "..llb..", "..lbbs.", ".llbbs.", "..lbbs.",
                                             ".llbbss", "llbbbss", "..lbbs.", ".llbbss", "llbbbsso", ".lbbsso",
                                             "...tu..", "...tu.."},
                                            3};
    static const TreeShape LargeConifer{{"..l..", "..lb.", ".llb.", ".lbbs", "..lbs", ".llbs", "llbbs", ".lbso",
                                         "..tu.", "..tu."},
                                        2};
    // At the medium size a tree must still stand taller than it is wide to read as one: a crown
    // four rows high on a trunk, a conifer a three-pixel spire in two tiers.
    static const TreeShape MediumTallRound{{".hl.", "hllb", "lbbs", "lbso", ".oo.", ".t..", ".t.."}, 1};
    static const TreeShape MediumRound{{".hl.", "hlls", "lbso", ".oo.", ".t.."}, 1};
    static const TreeShape MediumTallConifer{{".l.", ".ls", ".bs", "lbs", ".bs", "lbs", "lbs", ".u."}, 1};
    static const TreeShape MediumConifer{{".l.", ".ls", "lbs", ".bs", "lbs", ".u."}, 1};
    if (t.Kind == TreeKind::Round) {
        if (large) return t.Tall ? LargeTallRound : LargeRound;
        return t.Tall ? MediumTallRound : MediumRound;
    }
    if (large) return t.Tall ? LargeTallConifer : LargeConifer;
    return t.Tall ? MediumTallConifer : MediumConifer;
}

// The spots of the trees in the order they join the wood, spread over the cell at every
// step; a density draws the first few of them. The first ones stand apart, so the sparsest
// wood is a few trees on open grass; later ones fill the gaps between them, back and front,
// until the crowns close over all but a few patches of grass. Round crowns that touch wear
// different greens. The grown trees stand where the cell's box leaves room above them.
const std::vector<TreeSpot>& WoodSpots(bool large) {
    using K = TreeKind;
    static const std::vector<TreeSpot> Large{
        {7, 9, K::Round, 0, true},   {22, 9, K::Round, 1, true},   {14, 11, K::Conifer, 0, false},
        {4, 9, K::Conifer, 0, false}, {20, 12, K::Round, 0, true},  {25, 10, K::Conifer, 0, false},
        {11, 12, K::Round, 1, true},  {16, 7, K::Round, 2, false},  {10, 6, K::Round, 1, false},
        {24, 6, K::Conifer, 0, true}, {15, 10, K::Round, 2, true},  {7, 10, K::Round, 2, false},
        {19, 5, K::Round, 0, true},   {27, 8, K::Round, 2, false},  {9, 11, K::Conifer, 0, true},
        {13, 8, K::Conifer, 0, true},   {3, 8, K::Round, 0, false},   {21, 11, K::Conifer, 0, true},
    };
    // The medium cell is barely taller than its diamond at the sparse steps, so the first trees
    // stand on its middle rows, where a whole tree fits.
    static const std::vector<TreeSpot> Medium{
        {7, 6, K::Round, 0, true},  {12, 4, K::Round, 1, false}, {4, 4, K::Conifer, 0, false},
        {10, 5, K::Round, 2, false}, {2, 4, K::Conifer, 0, false}, {5, 5, K::Round, 2, false},
        {8, 3, K::Round, 1, false},  {3, 3, K::Round, 0, false},   {10, 3, K::Round, 0, false},
        {6, 3, K::Round, 2, false},
    };
    return large ? Large : Medium;
}

// Trees by density: each step adds trees into the gaps, so the crowns close step by step.
constexpr int LargeWoodTrees[7] = {3, 5, 7, 9, 12, 15, 18}, MediumWoodTrees[7] = {2, 3, 4, 6, 7, 9, 10};

// The greens of one tree, by the letters of its shape.
struct TreeTones {
    int16_t Hi, Lit, Body, Shade, Outline;
};

TreeTones TonesOf(const TreeSpot& t, bool large) {
    // Conifers stand dark among the pale round crowns, lit only along their left edge; a medium
    // one is too narrow for a lit side to carry it.
    if (t.Kind == TreeKind::Conifer) return large ? TreeTones{68, 68, 73, 74, 74} : TreeTones{69, 69, 73, 73, 73};
    if (t.Greens == 1) return {60, 61, 62, 63, 73};
    if (t.Greens == 2) return {69, 69, 72, 73, 74};
    return {67, 68, 69, 72, 73};
}

void LayWoodShadow(Picture& pic, const TreeSpot& t, bool large, int w, int h, int top) {
    // A short blob on the grass to the right of the trunk's foot: a wider one under every
    // tree of a dense wood would leave it no grass.
    struct Run {
        int Dy, From, To;
    };
    static const Run LargeBlob[] = {{-1, 3, 4}, {0, 2, 4}};
    static const Run MediumBlob[] = {{0, 1, 2}};
    const Run* blob = large ? LargeBlob : MediumBlob;
    const int runs = large ? 2 : 1;
    for (const Run* r = blob; r != blob + runs; ++r)
        for (int dx = r->From; dx <= r->To; ++dx) {
            const int x = t.X + dx, y = t.Y + r->Dy;
            if (!InDiamond(x, y, w, h) || OnLowerRim(x, y, w, h)) continue;
            const int16_t c = pic.At(x, top + y);
            if (c == wood::Grass || c == wood::Tuft) pic.At(x, top + y) = wood::Shadow;
        }
}

// A nearer crown may cover one column of a trunk behind it; the stub left reads as a twig
// standing in the grass, so the trunk goes behind the crown whole.
void HideHalfTrunks(Picture& pic, const std::vector<TreeSpot>& trees, int top) {
    auto bark = [](int16_t c) { return c == wood::TrunkLit || c == wood::TrunkDark; };
    for (const TreeSpot& t : trees)
        for (int y = top + t.Y - 2; y <= top + t.Y; ++y) {
            if (t.X < 0 || t.X + 1 >= pic.Width || y < 0) continue;
            int16_t &left = pic.At(t.X, y), &right = pic.At(t.X + 1, y);
            if (bark(left) && !bark(right) && right != TransparentPixel) left = right;
            else if (bark(right) && !bark(left) && left != TransparentPixel) right = left;
        }
}

Picture LaidWood(int tileW, int density) {
    const bool large = tileW >= 32;
    const int w = tileW, h = tileW / 2;
    const int id = (large ? 1000 : 500) + 5 + density;
    const int height = std::max<int>(h, SpriteHeights[id]), top = height - h;
    Picture pic;
    pic.Width = w;
    pic.Height = height;
    pic.Pixels.assign(static_cast<std::size_t>(w) * height, TransparentPixel);
    LayWoodGrass(pic, w, h, top, density);
    // Trees stand up into the rows above the diamond like any building but never spill into
    // the cells in front, which are drawn over them.
    auto inside = [&](int x, int y) {
        if (x < 0 || x >= w || top + y < 0) return false;
        return y < h / 2 || InDiamond(x, y, w, h);
    };
    const auto& spots = WoodSpots(large);
    const int step = std::clamp(density, 1, 7) - 1;
    const int count = large ? LargeWoodTrees[step] : MediumWoodTrees[step];
    std::vector<TreeSpot> trees(spots.begin(), spots.begin() + count);
    // Shadows first, so trees in front stand over them.
    for (const TreeSpot& t : trees) LayWoodShadow(pic, t, large, w, h, top);
    // Far trees first, so the near ones stand in front.
    std::stable_sort(trees.begin(), trees.end(), [](const TreeSpot& a, const TreeSpot& b) { return a.Y < b.Y; });
    for (TreeSpot t : trees) {
        // A grown tree at the back of a low cell would be cut flat by the box's top: a younger
        // one stands there instead.
        if (t.Tall && t.Y + 1 - static_cast<int>(ShapeOf(t, large).Rows.size()) < -top) t.Tall = false;
        const TreeShape& shape = ShapeOf(t, large);
        const TreeTones g = TonesOf(t, large);
        const int rows = static_cast<int>(shape.Rows.size());
        for (int r = 0; r < rows; ++r)
            for (int k = 0; shape.Rows[r][k]; ++k) {
                const char c = shape.Rows[r][k];
                const int x = t.X - shape.Left + k, y = t.Y - (rows - 1) + r;
                if (c == '.' || !inside(x, y)) continue;
                int16_t p = c == 'h' ? g.Hi : c == 'l' ? g.Lit : c == 'b' ? g.Body : c == 's' ? g.Shade
                            : c == 'o' ? g.Outline : c == 't' ? wood::TrunkLit : wood::TrunkDark;
                // A pale green would glare on the cell's dark lower rim, which holds it on white.
                if (OnLowerRim(x, y, w, h) && p < 70) p = 70;
                pic.At(x, top + y) = p;
            }
    }
    if (large) HideHalfTrunks(pic, trees, top);
    return pic;
}

// A small wood: at 8 x 4 a tree is a dot of lit crown over a dark pixel of its trunk and
// shade, on the grass; each step of density adds a tree, and grass shows between them.
Picture HandLaidForest(int tileW, int density) {
    const int w = tileW, h = tileW / 2;
    const int height = std::max<int>(h, SpriteHeights[5 + density]), top = height - h;
    Picture pic;
    pic.Width = w;
    pic.Height = height;
    pic.Pixels.assign(static_cast<std::size_t>(w) * height, TransparentPixel);
    LayWoodGrass(pic, w, h, top, density);
    struct Dot {
        int X, Y;  // the crown pixel; the dark pixel lies under it
        int16_t Crown;
    };
    static const std::vector<Dot> Woods[7] = {
        {{3, 1, 65}},
        {{4, 0, 66}, {2, 1, 65}},
        {{4, 0, 66}, {1, 1, 65}, {6, 1, 65}},
        {{3, 0, 65}, {1, 1, 66}, {5, 1, 65}, {4, 2, 66}},
        {{3, 0, 65}, {5, 0, 66}, {1, 1, 66}, {6, 1, 65}, {3, 2, 65}},
        {{4, -1, 65}, {2, 0, 66}, {6, 0, 65}, {1, 1, 65}, {5, 1, 66}, {3, 2, 66}},
        {{2, 0, 65}, {4, 0, 66}, {6, 0, 65}, {1, 1, 66}, {5, 1, 65}, {3, 2, 66}, {4, 2, 65}},
    };
    auto put = [&](int x, int y, int16_t c) {
        if (x < 0 || x >= w || top + y < 0) return;
        if (y >= h / 2 && !InDiamond(x, y, w, h)) return;
        pic.At(x, top + y) = c;
    };
    for (const Dot& d : Woods[std::clamp(density, 1, 7) - 1]) {
        put(d.X, d.Y, d.Crown);
        put(d.X, d.Y + 1, 74);
    }
    return pic;
}

}  // namespace

Picture DrawForest(int tileW, int density) {
    if (tileW < 16) return HandLaidForest(tileW, density);
    return LaidWood(tileW, density);
}

// ---- small landmarks laid by hand ------------------------------------------------------
//
// At 8 x 4 a cell the renderer's thin shapes come out as lines of one grey, with no foot and
// no top: the tall landmarks there are drawn pixel by pixel over their rendered lot, in a
// picture of their fixed height, their base and crown shaped so each reads as built.
struct Canvas {
    Picture Pic;
    int Ground = 0;  // the footprint diamond's top row
    // Whatever covers the lot's two lower sides goes a step darker, so the lot keeps its rim.
    void Put(int x, int y, int16_t c) {
        if (x < 0 || y < 0 || x >= Pic.Width || y >= Pic.Height) return;
        const int gy = y - Ground, h = Pic.Width / 2;
        Pic.At(x, y) = gy >= 0 && OnLowerRim(x, gy, Pic.Width, h) ? DarkerOf(c) : c;
    }
    // A run of pixels along a row.
    void Row(int x0, int x1, int y, int16_t c) {
        for (int x = x0; x <= x1; ++x) Put(x, y, c);
    }
};

Canvas OnLot(const Picture& lot, int tileId, int cells) {
    Canvas k;
    const int height = std::max<int>(SpriteHeights[tileId], lot.Height);
    k.Pic.Width = lot.Width;
    k.Pic.Height = height;
    k.Pic.Pixels.assign(static_cast<std::size_t>(lot.Width) * height, TransparentPixel);
    for (int y = 0; y < lot.Height; ++y)
        for (int x = 0; x < lot.Width; ++x) k.Pic.At(x, height - lot.Height + y) = lot.At(x, y);
    k.Ground = height - cells * 4;
    return k;
}

// A playground on its two cells: a sand pit, a climbing tower under a red roof with a blue
// slide running down from it, a blue roundabout and a tree, in the colours a child picks.
Picture SmallPlayground(const Picture& lot) {
    Canvas k = OnLot(lot, 235, 2);
    const int g = k.Ground;  // rows g..g+7 are the diamond
    // The sand pit, a little diamond of its own with its lower edge a step darker.
    k.Row(5, 6, g + 3, 116);
    k.Row(3, 8, g + 4, 116);
    k.Put(3, g + 4, 119);
    k.Put(8, g + 4, 119);
    k.Row(5, 6, g + 5, 119);
    // The tower: a red roof over a posts-and-planks box, its slide going down to the right.
    k.Put(7, g - 1, 28);
    k.Put(8, g - 1, 31);
    k.Row(6, 7, g, 29);
    k.Row(8, 9, g, 32);
    k.Put(7, g + 1, 117);
    k.Put(8, g + 1, 127);
    k.Put(7, g + 2, 117);
    k.Put(8, g + 2, 127);
    k.Row(9, 10, g + 2, 85);
    k.Row(11, 12, g + 3, 85);
    k.Row(9, 10, g + 3, 87);
    k.Row(11, 12, g + 4, 87);
    k.Put(13, g + 4, 86);
    // The roundabout in front.
    k.Put(9, g + 6, 136);
    k.Put(10, g + 6, 138);
    // A tree at the left corner, its shadow on the lawn.
    k.Row(2, 3, g + 1, 68);
    k.Put(2, g + 2, 70);
    k.Put(3, g + 2, 72);
    k.Put(4, g + 3, 63);
    return k.Pic;
}

// A guyed radio mast: a concrete foot, a red and white banded lattice that narrows above a
// pale cross-arm, a second arm near the top, the warning light, and two guy wires down to
// anchors on the lawn, so it stands as a triangle and not as a line.
Picture SmallRadioMast(const Picture& lot) {
    Canvas k = OnLot(lot, 244, 2);
    const int g = k.Ground, foot = g + 4, step = g - 16;
    // Guy wires first, the mast drawn over their tops.
    for (int side : {-1, 1}) {
        const int ax = side < 0 ? 2 : 13, ay = g + 4, tx = side < 0 ? 6 : 9, ty = step + 1;
        for (int y = ty; y <= ay; ++y) {
            const int x = tx + (ax - tx) * (y - ty) / (ay - ty);
            k.Put(x, y, 160);
        }
        k.Put(ax, ay, 164);
        k.Put(ax + (side < 0 ? 1 : -1), ay, 163);
    }
    // The foot: a small block of concrete.
    k.Row(6, 9, foot - 1, 155);
    k.Row(6, 7, foot, 158);
    k.Row(8, 9, foot, 163);
    k.Put(7, foot + 1, 159);
    k.Put(8, foot + 1, 164);
    // The mast, bands of four rows counted from the foot.
    for (int y = 1; y < foot - 1; ++y) {
        const bool red = ((foot - 1 - y) / 4) % 2 == 0;
        const int16_t lit = red ? 30 : 154, dark = red ? 32 : 157;
        k.Put(7, y, lit);
        if (y > step) k.Put(8, y, dark);
    }
    k.Row(6, 9, step, 155);  // the cross-arms
    k.Row(6, 8, step - 7, 156);
    k.Put(7, 0, 224);  // the warning light on top
    k.Put(7, step + 8, 224);
    return k.Pic;
}

// The obelisk's needle ends in a gilt pyramidion a step wider than a line, under its light.
Picture SmallObelisk(const Picture& lot) {
    Canvas k = OnLot(lot, 251, 4);
    // The needle's top row: the first drawn pixel of its two middle columns.
    int top = 0;
    while (top < k.Pic.Height && k.Pic.At(15, top) == TransparentPixel) ++top;
    k.Put(15, top - 3, 48);
    k.Put(15, top - 2, 50);
    k.Put(16, top - 2, 52);
    k.Row(14, 15, top - 1, 50);
    k.Row(16, 17, top - 1, 53);
    k.Put(15, top - 4, 224);
    return k.Pic;
}

// The TV tower: a pale shaft flaring to its foot hall, the pod a broad disc with a band of
// dark glass and a shaded underside, and a banded antenna with the light at its tip.
Picture SmallTvTower(const Picture& lot) {
    Canvas k = OnLot(lot, 252, 4);
    int hall = k.Ground;  // the foot hall's white roof, in front of the lawn behind it
    while (hall < k.Pic.Height && k.Pic.At(15, hall) != 154 && k.Pic.At(15, hall) != 155) ++hall;
    const int pod = 8;
    for (int y = pod + 4; y < hall; ++y) {
        k.Put(15, y, 155);
        k.Put(16, y, 158);
    }
    // The flare into the hall.
    for (int y = hall - 3; y < hall; ++y) {
        k.Put(14, y, 156);
        k.Put(17, y, 160);
    }
    // The pod.
    k.Row(13, 18, pod - 1, 154);
    k.Row(12, 15, pod, 155);
    k.Row(16, 19, pod, 156);
    k.Row(12, 15, pod + 1, 137);
    k.Row(16, 19, pod + 1, 139);
    k.Row(12, 15, pod + 2, 158);
    k.Row(16, 19, pod + 2, 163);
    k.Row(13, 15, pod + 3, 159);
    k.Row(16, 18, pod + 3, 164);
    // The antenna.
    for (int y = 1; y < pod - 1; ++y) k.Put(15, y, (y / 2) % 2 ? 154 : 30);
    k.Put(15, 0, 224);
    return k.Pic;
}

// The power plant on its four cells: two cooling towers side by side with a pixel of sky
// between them, each lit on its left and shaded on its right, pinched a pixel at its waist
// under a dark rim, a wisp of pale steam over each mouth, and a thin red-and-white stack
// with its warning light behind the turbine hall.
Picture SmallPowerPlant(const Picture& lot) {
    Canvas k = OnLot(lot, 201, 4);
    const int g = k.Ground;
    constexpr int Height = 9;
    for (int i = 0; i < 2; ++i) {
        const int x = 11 + 4 * i, foot = g + 3 + i;
        const int top = foot - Height + 1;
        for (int y = top; y <= foot; ++y) {
            if (y == top) {
                k.Row(x, x + 2, y, 164);
                continue;
            }
            // Narrowest a little above the middle, where a hyperbolic shell pinches in.
            const bool waist = y == top + 4;
            k.Put(x, y, waist ? 157 : 156);
            k.Put(x + 1, y, waist ? 160 : 158);
            if (!waist) k.Put(x + 2, y, y == foot ? 163 : 162);
        }
        k.Put(x + 1, top - 1, 158);
    }
    // The stack: a pixel wide, red and white bands two pixels high, its light on top.
    const int sx = 23, sfoot = g + 8, stop = g - 10;
    for (int y = stop; y <= sfoot; ++y) k.Put(sx, y, ((y - stop) / 2) % 2 ? 156 : 30);
    k.Put(sx, stop - 1, 224);
    return k.Pic;
}

// The observatory's slit: a dark band down the dome from its crown, over the dome's own
// pixels only, so the dome's outline stays whole.
Picture DomeSlit(Picture pic, int tileW) {
    if (tileW < 16) return pic;
    int apex = 0;
    while (apex < pic.Height) {
        bool any = false;
        for (int x = 0; x < pic.Width; ++x) any |= pic.At(x, apex) != TransparentPixel;
        if (any) break;
        ++apex;
    }
    int x0 = pic.Width, x1 = -1;
    for (int x = 0; x < pic.Width; ++x)
        if (pic.At(x, apex) != TransparentPixel) x0 = std::min(x0, x), x1 = std::max(x1, x);
    const int mid = (x0 + x1) / 2, width = tileW >= 32 ? 2 : 1, depth = tileW >= 32 ? 11 : 5;
    for (int y = apex + 1; y < apex + 1 + depth && y < pic.Height; ++y)
        for (int i = 0; i < width; ++i) {
            int16_t& c = pic.At(mid - width / 2 + i, y);
            if (c >= 154 && c <= 158) c = i == 0 && width > 1 ? 164 : 166;
        }
    return pic;
}

// Where a point of the scene (large units and pixels) lands on a finished picture whose
// bottom rows are the footprint's diamond.
void ScreenAt(const Picture& pic, int cells, int tileW, float u, float v, float z, int& x, int& y) {
    const float f = tileW / 32.0f;
    x = static_cast<int>(std::floor(pic.Width / 2.0f + 2 * (u - v) * f));
    y = static_cast<int>(std::floor(pic.Height - cells * tileW / 2 + (u + v) * f - z * f));
}

// A red-cross sign standing upright on two legs, its feet at (x, y): laid in screen space, so
// its bars stay a plus (a cross painted flat on a roof projects to an X). The board is white
// with a grey edge that holds it on a pale desktop and on the white walls behind; the bars are
// 2 px at the large size and 1 px at the medium (2 px bars in a board this small close up into
// a red dot); at the small a 3 px plus on its own.
void CrossSign(Picture& pic, int x, int y, int tileW) {
    Canvas k;
    k.Pic = std::move(pic);
    k.Ground = k.Pic.Height;  // nothing here sits on the lot's rim
    const int board = tileW >= 32 ? 8 : tileW >= 16 ? 7 : 3, legs = tileW >= 32 ? 2 : tileW >= 16 ? 1 : 0;
    y = std::max(y, legs + board);  // a sign over a low roof comes down onto the wall, inside the sprite
    const int x0 = x - board / 2, y0 = y - legs - board;
    for (int r = 0; r < legs; ++r) {
        k.Put(x0 + 1, y - 1 - r, 162);
        k.Put(x0 + board - 2, y - 1 - r, 164);
    }
    const int edge = board == 3 ? 0 : 1, mid = board / 2;
    for (int r = 0; r < board; ++r)
        for (int c = 0; c < board; ++c) {
            const bool rim = edge && (r == 0 || c == 0 || r == board - 1 || c == board - 1);
            const bool bar = board % 2 ? (c == mid || r == mid) : (c == mid - 1 || c == mid) || (r == mid - 1 || r == mid);
            const bool inBars = r >= edge && c >= edge && r < board - edge && c < board - edge;
            // The small board has no rim: its corners take the edge grey, or a white corner
            // would sit on the silhouette.
            const int16_t field = edge ? 155 : 159;
            int16_t colour = rim ? (c == board - 1 || r == board - 1 ? 162 : 160) : bar && inBars ? 29 : field;
            k.Put(x0 + c, y0 + r, colour);
        }
    pic = std::move(k.Pic);
}

// The car park's sign: a blue board with a white "P" on a grey post, its foot at (x, y).
void ParkingSign(Picture& pic, int x, int y, int tileW) {
    static const char* const Large[] = {"PPP.", "PP.P", "PP.P", "PPP.", "PP..", "PP.."};
    static const char* const Medium[] = {"PP.", "P.P", "PP.", "P..", "P.."};
    const bool large = tileW >= 32;
    const auto* glyph = large ? Large : Medium;
    const int rows = large ? 6 : 5, cols = large ? 4 : 3, post = large ? 4 : 2;
    const int w = cols + 2, h = rows + 2, x0 = x - w / 2, y0 = y - post - h;
    for (int r = 0; r < post; ++r) pic.At(x, y - 1 - r) = r == post - 1 ? 166 : 164;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const bool rim = r == 0 || c == 0 || r == h - 1 || c == w - 1;
            const bool ink = !rim && glyph[r - 1][c - 1] == 'P';
            pic.At(x0 + c, y0 + r) = rim ? (c == w - 1 || r == h - 1 ? 96 : 92) : ink ? 154 : 94;
        }
}

// The swings over the playground's sand: two A-frames of 2 px legs (one at the medium size)
// splaying to the ground, the bar between their tops and two seats hanging on chains, laid in
// screen space so the frame reads as a swing and not as a gate. `a` and `b` are the two tops.
void Swings(Picture& pic, int ax, int ay, int bx, int by, int height, int tileW) {
    const int leg = tileW >= 32 ? 2 : 1, splay = tileW >= 32 ? 3 : 2;
    auto put = [&](int x, int y, int16_t c) {
        if (x >= 0 && y >= 0 && x < pic.Width && y < pic.Height) pic.At(x, y) = c;
    };
    for (int end = 0; end < 2; ++end) {
        const int tx = end ? bx : ax, ty = end ? by : ay;
        for (int r = 0; r <= height; ++r) {
            const int d = (r * splay + height / 2) / height;
            for (int i = 0; i < leg; ++i) {
                put(tx - d - i, ty + r, i ? 31 : 29);       // the lit leg, falling to the left
                put(tx + 1 + d + i, ty + r, i ? 33 : 31);   // the shaded one, to the right
            }
        }
    }
    // The bar, a 2:1 stair from top to top, lit on its upper row.
    const int steps = std::max(1, bx - ax);
    for (int i = 0; i <= steps; ++i) {
        const int x = ax + i, y = ay + (i * (by - ay) + steps / 2) / steps;
        put(x, y - 1, 29);
        if (leg > 1) put(x, y, 33);
    }
    // Two seats a third and two thirds along, each on its chain.
    for (int s = 1; s <= 2; ++s) {
        const int x = ax + (bx - ax) * s / 3, y = ay + (by - ay) * s / 3;
        const int drop = height * 2 / 3;
        for (int r = 1; r < drop; ++r) put(x, y + r, 164);
        put(x - 1, y + drop, 129);
        put(x, y + drop, 129);
        if (leg > 1) put(x + 1, y + drop, 130);
    }
}

// At the small size there is no room for an outline, and a white landmark on a white desktop
// loses its shape: each pale pixel on the outer silhouette (next to nothing drawn) takes a
// tone a few steps down the grey ramp, so the shape keeps a 1 px edge of its own material.
Picture EdgePale(Picture pic) {
    auto open = [&](int x, int y) {
        return x < 0 || y < 0 || x >= pic.Width || y >= pic.Height || pic.At(x, y) == TransparentPixel;
    };
    Picture out = pic;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            const int16_t c = pic.At(x, y);
            if (c < 154 || c > 159) continue;
            if (open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1)) out.At(x, y) = c <= 156 ? 159 : 162;
        }
    return out;
}

// The landmarks whose walls, roofs or stands are white or pale grey at the small size.
bool PaleAtSmall(int tileId) {
    for (int id : {202, 204, 205, 207, 209, 212, 213, 215, 218, 243, 245, 249, 255})
        if (id == tileId) return true;
    return false;
}

// The parts laid in screen space over a rendered landmark: upright signs and the swings.
Picture WithSigns(Picture pic, int tileW, int tileId) {
    const int cells = FootprintOf(tileId);
    // The render stops at its tallest shape; the sign may stand above it, up to the sprite's
    // own height.
    const int height = SpriteHeights[tileId + (tileW >= 32 ? 1000 : tileW >= 16 ? 500 : 0)];
    if (pic.Height < height) {
        pic.Pixels.insert(pic.Pixels.begin(), static_cast<std::size_t>(pic.Width) * (height - pic.Height),
                          TransparentPixel);
        pic.Height = height;
    }
    int x = 0, y = 0;
    switch (tileId) {
        case 204:
            ScreenAt(pic, cells, tileW, 24, 27.5f, 47, x, y);
            CrossSign(pic, x, y, tileW);
            break;
        case 243:
            ScreenAt(pic, cells, tileW, 5, 10, 17, x, y);
            CrossSign(pic, x, y, tileW);
            break;
        case 249:
            if (tileW < 16) break;
            ScreenAt(pic, cells, tileW, 3.5f, 19.5f, 0, x, y);
            ParkingSign(pic, x, y, tileW);
            break;
        case 235: {
            if (tileW < 16) break;
            int bx = 0, by = 0;
            ScreenAt(pic, cells, tileW, SwingU0, SwingV, SwingTop, x, y);
            ScreenAt(pic, cells, tileW, SwingU1, SwingV, SwingTop, bx, by);
            Swings(pic, x, y, bx, by, static_cast<int>(SwingTop * tileW / 32), tileW);
            break;
        }
        default: break;
    }
    return pic;
}

Picture DrawLandmark(int tileW, int tileId) {
    Scene scene;
    scene.TileW = tileW;
    scene.TileH = tileW / 2;
    scene.Cells = FootprintOf(tileId);
    scene.Seed = static_cast<uint32_t>(tileId);
    scene.Rim = true;
    Build b(scene);
    switch (tileId) {
        case 200: WaterTower(b); break;
        case 201: PowerPlant(b); break;
        case 202: Stadium(b); break;
        case 203: Park(b); break;
        case 204: Hospital(b); break;
        case 205: TownHall(b); break;
        case 206: Campus(b); break;
        case 207: Airport(b); break;
        case 208: School(b); break;
        case 209: Police(b); break;
        case 210: FireStation(b); break;
        case 211: Church(b, false); break;
        case 212: Museum(b); break;
        case 213: Observatory(b); break;
        case 214: WaterWorks(b); break;
        case 215: Castle(b); break;
        case 216: FunFair(b); break;
        case 217: Marina(b); break;
        case 218: Mall(b); break;
        case 219: Statue(b); break;
        case 220: Fountain(b); break;
        case 235: Playground(b); break;
        case 238: GasStation(b); break;
        case 239: Church(b, true); break;
        case 243: Clinic(b); break;
        case 244: RadioMast(b); break;
        case 245: Pool(b); break;
        case 248: SportsField(b); break;
        case 249: CarPark(b); break;
        case 251: Obelisk(b); break;
        case 252: TvTower(b); break;
        case 253: Pyramid(b); break;
        case 254: Greenhouse(b); break;
        case 255: Arch(b); break;
        default: Lawn(b); break;
    }
    if (tileId == 213) {
        Picture dome = DomeSlit(RenderScene(scene), tileW);
        return WithKerb(b.Small() ? EdgePale(std::move(dome)) : std::move(dome), scene.Cells, tileW);
    }
    // At the small size WithKerb is the dark foot under grey paving, laid last on every look.
    if (b.Small() && PaleAtSmall(tileId))
        return WithKerb(WithSigns(EdgePale(RenderScene(scene)), tileW, tileId), scene.Cells, tileW);
    if (b.Small()) {
        auto foot = [&](Picture pic) { return WithKerb(std::move(pic), scene.Cells, tileW); };
        switch (tileId) {
            case 201: return foot(SmallPowerPlant(RenderScene(scene)));
            case 219: return foot(SmallTorch(RenderScene(scene)));
            case 235: return foot(SmallPlayground(RenderScene(scene)));
            case 244: return foot(SmallRadioMast(RenderScene(scene)));
            case 251: return foot(SmallObelisk(RenderScene(scene)));
            case 252: return foot(SmallTvTower(RenderScene(scene)));
            default: break;
        }
    }
    return WithKerb(WithSigns(RenderScene(scene), tileW, tileId), scene.Cells, tileW);
}

}  // namespace gw::art
