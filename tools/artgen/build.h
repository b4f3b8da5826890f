// Helpers that lay shapes out in large-size units (a cell is 8 x 8 units, heights in large
// pixels) and scale them to the size being drawn, keeping boxes on the tile lattice.
#pragma once
#include "tools/artgen/scene.h"

namespace gw::art {

// Materials, lightest tone first: rim, top, left, right, outline.
namespace ramp {
constexpr Ramp Concrete{{154, 155, 157, 159, 162}};
constexpr Ramp White{{154, 154, 156, 158, 160}};
// Flat roofs in a mid grey, so that they keep their shape on a white window.
constexpr Ramp RoofGrey{{157, 159, 160, 162, 164}};
constexpr Ramp RoofDark{{159, 162, 163, 164, 166}};
// Soot-dark stacks and the walls of abandoned buildings: dark, but shaded like the rest.
constexpr Ramp Soot{{162, 164, 165, 166, 167}};
constexpr Ramp Derelict{{160, 162, 163, 165, 166}};
constexpr Ramp DerelictBrick{{38, 40, 41, 42, 131}};
constexpr Ramp Steel{{156, 157, 159, 162, 164}};
constexpr Ramp DarkGrey{{160, 162, 164, 166, 168}};
constexpr Ramp Charcoal{{163, 164, 166, 167, 169}};
constexpr Ramp Brick{{29, 30, 31, 33, 34}};
constexpr Ramp RedRoof{{28, 29, 31, 33, 35}};
constexpr Ramp Terracotta{{36, 37, 38, 40, 41}};
constexpr Ramp Cream{{115, 116, 118, 120, 121}};
constexpr Ramp Sandstone{{48, 115, 117, 119, 121}};
constexpr Ramp Wood{{119, 120, 127, 128, 129}};
constexpr Ramp DarkWood{{127, 128, 129, 130, 131}};
constexpr Ramp Glass{{83, 84, 86, 88, 89}};
constexpr Ramp DeepGlass{{134, 135, 137, 138, 139}};
constexpr Ramp Navy{{90, 91, 93, 95, 97}};
constexpr Ramp Teal{{24, 23, 21, 19, 18}};
constexpr Ramp Leaves{{66, 68, 70, 72, 74}};
constexpr Ramp DarkLeaves{{68, 70, 71, 73, 74}};
constexpr Ramp YellowGreen{{57, 59, 61, 62, 63}};
constexpr Ramp Yellow{{48, 49, 51, 53, 55}};
constexpr Ramp Olive{{50, 51, 53, 54, 56}};
constexpr Ramp Purple{{107, 108, 110, 111, 112}};
constexpr Ramp Magenta{{149, 150, 151, 152, 153}};
constexpr Ramp Pink{{43, 44, 45, 46, 47}};
constexpr Ramp Orange{{36, 36, 37, 39, 40}};
constexpr Ramp Sky{{83, 84, 85, 87, 88}};
}  // namespace ramp

// The lawn of every lot, park and wood's floor, and the shade a building casts on it: a
// mid green with a few tufts one step lighter, lit along its two upper sides. The greens
// 64..68 are neon in this palette: as a field, or as a ring round a block of flats, they
// are the loudest colour of a district, so only the 1 px sunlit edge wears one; the
// yellow-greens 57..63 are the empty residential lots' and hedges'.
namespace lawn {
constexpr int16_t Fill = 70, Fleck = 69, Shade = 72, Lit = 67;
}  // namespace lawn

struct Build {
    Scene& S;
    float F;  // large units to this size's units

    explicit Build(Scene& scene) : S(scene), F(scene.Scale()) {}

    bool Small() const { return S.TileW < 16; }
    bool Large() const { return S.TileW >= 32; }
    float Extent() const { return 8.0f * S.Cells; }  // footprint size in large units

    // Ground over the whole footprint, then patches over parts of it.
    void Ground(GroundKind kind, int16_t a, int16_t b, int16_t dark);
    // The lawn's sunlit edge; a small cell's upper sides are a third of it, where the edge
    // would make the lawn a light green plate again.
    void Lawn() {
        Ground(GroundKind::Grass, lawn::Fill, lawn::Fleck, lawn::Shade);
        if (Small()) return;
        S.LitRim.push_back({lawn::Fill, lawn::Lit});
        S.LitRim.push_back({lawn::Fleck, lawn::Lit});
    }
    void Patch(GroundKind kind, float u0, float v0, float u1, float v1, int16_t a, int16_t b, int16_t dark,
               bool round = false);

    // A shape on the lattice (boxes, roofs). Edges are rounded to whole units of this size,
    // keeping at least one unit, so small buildings stay boxes.
    Shape& Add(ShapeKind kind, float u0, float v0, float u1, float v1, float z0, float z1, const Ramp& paint,
               float rise = 0);
    Shape& Box(float u0, float v0, float u1, float v1, float z0, float z1, const Ramp& paint, Wall wall = {});
    // Round shapes scale freely.
    Shape& Round(ShapeKind kind, float u0, float v0, float u1, float v1, float z0, float z1, const Ramp& paint);
    // A glowing or animated body: flames, smoke, water, beacons.
    Shape& Glow(ShapeKind kind, float u0, float v0, float u1, float v1, float z0, float z1, int16_t index,
                int span = 1, FlatMode mode = FlatMode::Constant);

    void Tree(float u, float v, float size, const Ramp& crown = ramp::Leaves);
    void Conifer(float u, float v, float size);
    void Bush(float u, float v, float size);
    // A chimney with a plume of smoke rising from it.
    void Chimney(float u, float v, float w, float z0, float height, const Ramp& paint, bool smoke = true);
    // The plume over a stack's mouth at (u, v, z), w across (this size's units), and whether
    // it stays inside the sprite.
    Plume StackPlume(float u, float v, float z, float w, int variant, int16_t first = -1) const;
    bool PlumeFits(const Plume& p) const;
    // A thin mast with a blinking light on top (224 red, 226 yellow, 228 green, 230 blue).
    void Mast(float u, float v, float z0, float height, int16_t blink);
    Wall Scaled(Wall w) const;
    // A roof over a box whose upright ends are painted like the walls below.
    Shape& Roof(ShapeKind kind, float u0, float v0, float u1, float v1, float z, float rise, const Ramp& roof,
                const Ramp& walls);
};

// A sign board standing on a flat roof at height roof, its top at top, held up on legs.
void RoofSign(Build& b, float u0, float v0, float u1, float v1, float roof, float top, const Ramp& board);

}  // namespace gw::art
