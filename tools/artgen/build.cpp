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
    if (Large()) return w;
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
    Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, 0, size * 0.9f, ramp::Leaves);
}

void Build::Chimney(float u, float v, float w, float z0, float height, const Ramp& paint, bool smoke) {
    if (Small()) {
        // At the small size a chimney is a dark stack two pixels wide with one puff over it.
        Add(ShapeKind::Box, u - 2, v - 2, u + 2, v + 2, z0, z0 + height * 0.75f, ramp::Soot).Outline = false;
        if (smoke) {
            float top = z0 + height * 0.75f;
            Glow(ShapeKind::Ellipsoid, u - 1, v - 5, u + 5, v + 1, top + 2, top + 10, 212, 8, FlatMode::Upward);
        }
        return;
    }
    Shape& c = Round(ShapeKind::Cylinder, u - w / 2, v - w / 2, u + w / 2, v + w / 2, z0, z0 + height, paint);
    c.Face.Kind = WallKind::Bands;
    c.Face.Storey = std::max(2, static_cast<int>(6 * F));
    c.Face.Accent = paint.Tone[3];
    Round(ShapeKind::Cylinder, u - w / 2 - 0.2f, v - w / 2 - 0.2f, u + w / 2 + 0.2f, v + w / 2 + 0.2f,
          z0 + height - 2, z0 + height, ramp::Charcoal);
    if (!smoke) return;
    // The plume leans to the right as it rises; its indices grow upward so it climbs.
    float top = z0 + height;
    // Round puffs that overlap and swell as they rise, so the plume reads as one soft cloud.
    // The plume keeps to the height a chimney's smoke has always had (the sprite's size is
    // fixed): a thin plume of four puffs w to 2w wide.
    const float room = 2 + 3 * w * 2.05f * 1.3f + w * 2.05f * 1.4f - 3;
    const int puffs = Large() ? 4 : 3;
    float first = std::max(w * 1.3f, Large() ? 2.6f : 4.4f), stack = 0;
    for (int i = 0; i < puffs; ++i) stack += first * (1.0f + 0.3f * i) * (i + 1 < puffs ? 0.9f : 1.5f);
    if (stack > room * (Large() ? 1.0f : 0.7f)) first *= room * (Large() ? 1.0f : 0.7f) / stack;
    float cz = top + 1;
    for (int i = 0; i < puffs; ++i) {
        float s = first * (1.0f + 0.3f * i);
        float cu = u + 1.1f * i * first / 2, cv = v - 0.8f * i * first / 2;
        Glow(ShapeKind::Ellipsoid, cu - s / 2, cv - s / 2, cu + s / 2, cv + s / 2, cz, cz + s * 1.5f,
             static_cast<int16_t>(212), 8, FlatMode::Upward);
        cz += s * 0.9f;
    }
}

void Build::Mast(float u, float v, float z0, float height, int16_t blink) {
    if (Small()) return;
    Round(ShapeKind::Cylinder, u - 0.25f, v - 0.25f, u + 0.25f, v + 0.25f, z0, z0 + height, ramp::Steel);
    Glow(ShapeKind::Box, u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, z0 + height, z0 + height + 2 / F,
         blink);
}

}  // namespace gw::art
