#include "tools/artgen/build.h"

#include <algorithm>
#include <cmath>

namespace gw::art {
namespace {

float Lattice(float x) { return std::round(x); }

}  // namespace

void Build::Ground(GroundKind kind, int16_t a, int16_t b, int16_t dark) {
    Patch(kind, 0, 0, Extent(), Extent(), a, b, dark);
}

void Build::Patch(GroundKind kind, float u0, float v0, float u1, float v1, int16_t a, int16_t b, int16_t dark,
                  bool round) {
    struct Patch p;
    p.Kind = kind;
    p.Round = round;
    p.U0 = round ? u0 * F : Lattice(u0 * F);
    p.V0 = round ? v0 * F : Lattice(v0 * F);
    p.U1 = round ? u1 * F : Lattice(u1 * F);
    p.V1 = round ? v1 * F : Lattice(v1 * F);
    p.A = a;
    p.B = b;
    p.Dark = dark;
    S.Patches.push_back(p);
}

Shape& Build::Add(ShapeKind kind, float u0, float v0, float u1, float v1, float z0, float z1, const Ramp& paint,
                  float rise) {
    Shape s;
    s.Kind = kind;
    s.U0 = Lattice(u0 * F);
    s.V0 = Lattice(v0 * F);
    s.U1 = std::max(s.U0 + 1, Lattice(u1 * F));
    s.V1 = std::max(s.V0 + 1, Lattice(v1 * F));
    s.Z0 = std::round(z0 * F);
    s.Z1 = std::max(s.Z0 + 1, std::round(z1 * F));
    s.Rise = rise > 0 ? std::max(1.0f, std::round(rise * F)) : 0;
    s.Paint = paint;
    s.Outline = !Small();
    S.Shapes.push_back(s);
    return S.Shapes.back();
}

Wall Build::Scaled(Wall w) const {
    if (Large()) {
        w.SmoothSheen = true;
        return w;
    }
    if (Small()) {
        if (w.Kind == WallKind::Stripes) w.Kind = WallKind::Plain;
        w.Storey = std::max(1, w.Storey / 4);
        return w;
    }
    w.Storey = std::max(3, (w.Storey + 1) / 2);
    w.BoldSheen = true;
    w.WinH = std::max(1, w.WinH / 2);
    w.Base = std::max(1, w.Base / 2);
    w.Top = std::max(1, w.Top / 2);
    return w;
}

Shape& Build::Box(float u0, float v0, float u1, float v1, float z0, float z1, const Ramp& paint, Wall wall) {
    Shape& s = Add(ShapeKind::Box, u0, v0, u1, v1, z0, z1, paint);
    s.Face = Scaled(wall);
    return s;
}

Shape& Build::Round(ShapeKind kind, float u0, float v0, float u1, float v1, float z0, float z1, const Ramp& paint) {
    Shape s;
    s.Kind = kind;
    s.U0 = u0 * F;
    s.V0 = v0 * F;
    s.U1 = std::max(s.U0 + 0.6f, u1 * F);
    s.V1 = std::max(s.V0 + 0.6f, v1 * F);
    s.Z0 = z0 * F;
    s.Z1 = std::max(s.Z0 + 1, z1 * F);
    s.Paint = paint;
    s.Outline = false;
    S.Shapes.push_back(s);
    return S.Shapes.back();
}

Shape& Build::Glow(ShapeKind kind, float u0, float v0, float u1, float v1, float z0, float z1, int16_t index,
                   int span, FlatMode mode) {
    Shape& s = (kind == ShapeKind::Cylinder || kind == ShapeKind::Ellipsoid)
                   ? Round(kind, u0, v0, u1, v1, z0, z1, ramp::White)
                   : Add(kind, u0, v0, u1, v1, z0, z1, ramp::White);
    s.Flat = index;
    s.FlatSpan = static_cast<int8_t>(span);
    s.Mode = mode;
    s.Outline = false;
    return s;
}

Shape& Build::Roof(ShapeKind kind, float u0, float v0, float u1, float v1, float z, float rise, const Ramp& roof,
                   const Ramp& walls) {
    Shape& s = Add(kind, u0, v0, u1, v1, z, z + 0.5f, roof, rise);
    s.Gables = true;
    s.Ends = walls;
    return s;
}

void Build::Tree(float u, float v, float size, const Ramp& crown) {
    float r = size / 2;
    // A short trunk shows under the crown.
    if (!Small()) Round(ShapeKind::Cylinder, u - 0.4f, v - 0.4f, u + 0.4f, v + 0.4f, 0, size * 1.0f, ramp::DarkWood);
    Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, size * 0.8f, size * 0.8f + size * 1.4f, crown);
}

void Build::Conifer(float u, float v, float size) {
    float r = size / 2;
    if (!Small()) Round(ShapeKind::Cylinder, u - 0.3f, v - 0.3f, u + 0.3f, v + 0.3f, 0, size * 0.5f, ramp::DarkWood);
    Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, size * 0.3f, size * 0.3f + size * 2.4f, ramp::DarkLeaves);
}

void Build::Bush(float u, float v, float size) {
    float r = size / 2;
    Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, 0, size * 0.9f, ramp::DarkLeaves);
}

void Build::Chimney(float u, float v, float w, float z0, float height, const Ramp& paint, bool smoke) {
    if (Small()) {
        // A soot-dark stack with a red mouth, the one pixel that says "works" from afar.
        const float top = z0 + height * 0.6f;
        Add(ShapeKind::Box, u - 2, v - 2, u + 2, v + 2, z0, top - 4, ramp::Soot).Outline = false;
        Add(ShapeKind::Box, u - 2, v - 2, u + 2, v + 2, top - 4, top, ramp::Brick).Outline = false;
        if (smoke)
            Glow(ShapeKind::Ellipsoid, u - 1, v - 4, u + 5, v + 1, top + 2, top + 9, 212, 8, FlatMode::Upward);
        return;
    }
    // At the medium size full-height stacks stand over a district like street lamps, and
    // thin bright-red ones like a forest of poles: there they are short, two pixels thick and
    // in dull brick or grey.
    static constexpr Ramp DullBrick{{38, 39, 40, 41, 42}};
    const Ramp& body = !Large() && paint.Tone[0] == ramp::Brick.Tone[0] ? DullBrick : paint;
    if (!Large()) {
        height *= 0.45f;
        w = std::max(w, 4.0f);
    }
    // A stack gives up as much of its height as the sprite needs for its plume, down to half:
    // a drifting plume says "works" more than the last bricks of a stack.
    const int variant = static_cast<int>(height) / 8 + static_cast<int>(u);
    bool plume = false;
    if (smoke)
        for (float cut = 0; cut <= height * 0.5f && !plume; ++cut)
            if (PlumeFits(StackPlume(u * F, v * F, (z0 + height - cut) * F, w * F, variant))) {
                height -= cut;
                plume = true;
            }
    Shape& c = Round(ShapeKind::Cylinder, u - w / 2, v - w / 2, u + w / 2, v + w / 2, z0, z0 + height, body);
    c.Face.Kind = WallKind::Bands;
    c.Face.Storey = std::max(2, static_cast<int>(6 * F));
    c.Face.Accent = body.Tone[3];
    Round(ShapeKind::Cylinder, u - w / 2 - 0.2f, v - w / 2 - 0.2f, u + w / 2 + 0.2f, v + w / 2 + 0.2f,
          z0 + height - 2, z0 + height, ramp::Charcoal);
    if (plume) S.Plumes.push_back(StackPlume(u * F, v * F, (z0 + height) * F, w * F, variant));
}

// The plume over a stack's mouth at (u, v, z), w units across (this size's units): it leaves
// from the mouth's far rim.
Plume Build::StackPlume(float u, float v, float z, float w, int variant, int16_t first) const {
    Plume p;
    p.U = u, p.V = v, p.Z = z;
    p.Dy = -static_cast<int>(std::ceil(w / 2 * 1.41f));
    p.Variant = variant;
    p.First = first;
    return p;
}

// Whether a plume stays inside the sprite: under its fixed height and left of its right edge.
bool Build::PlumeFits(const Plume& p) const {
    int x = 0, y = 0;
    PlumeOrigin(S, p, x, y);
    const int halfW = S.Cells * S.TileW / 2, ceiling = S.Cells * S.TileH - S.Height;
    for (const SmokePixel& s : PixelsOf(S, p))
        if ((S.Height > 0 && y - s.Dy < ceiling) || x + s.Dx >= halfW || x + s.Dx < -halfW) return false;
    return true;
}

void Build::Mast(float u, float v, float z0, float height, int16_t blink) {
    if (Small()) return;
    Round(ShapeKind::Cylinder, u - 0.25f, v - 0.25f, u + 0.25f, v + 0.25f, z0, z0 + height, ramp::Steel);
    Glow(ShapeKind::Box, u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, z0 + height, z0 + height + 2 / F,
         blink);
}

// Dark, but never the near-black the art keeps off buildings.
constexpr Ramp SignLeg{{164, 165, 166, 167, 168}};

void RoofSign(Build& b, float u0, float v0, float u1, float v1, float roof, float top, const Ramp& board) {
    // A board set straight on a flat roof reads as hovering over it: lift it on two thin dark
    // legs at its ends, over a dark row of shade on the roof under it.
    const float px = 1 / b.F, lift = (b.Large() ? 2 : 1) * px;
    const bool alongU = u1 - u0 >= v1 - v0;
    for (int end = 0; end < 2; ++end) {
        const float at = alongU ? (end ? u1 - 0.75f : u0 + 0.75f) : (end ? v1 - 0.75f : v0 + 0.75f);
        const float u = alongU ? at : u1 - 0.25f, v = alongU ? v1 - 0.25f : at;
        b.Round(ShapeKind::Cylinder, u - 0.15f, v - 0.15f, u + 0.15f, v + 0.15f, roof, roof + lift + px,
                SignLeg);
    }
    b.Box(u0, v0, u1, v1, roof + lift, top, board);
}

}  // namespace gw::art
