#include "tools/artgen/scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "assets/container_writer.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

struct Vec {
    float U, V, Z;
};

float Dot(Vec a, Vec b) { return a.U * b.U + a.V * b.V + a.Z * b.Z; }

// Light comes from the upper left of the screen: tops lightest, left faces middle, right
// faces darkest.
const Vec Light = {-0.337f, 0.421f, 0.842f};

struct Plane {
    Vec N;
    float D;  // inside where N . p <= D
};

struct Hit {
    bool Found = false;
    float Near = 0, Far = 0;  // the ray's span inside the shape
    Vec Normal{0, 0, 1};
};

int PlanesOf(const Shape& s, Plane* out) {
    int n = 0;
    out[n++] = {{-1, 0, 0}, -s.U0};
    out[n++] = {{1, 0, 0}, s.U1};
    out[n++] = {{0, -1, 0}, -s.V0};
    out[n++] = {{0, 1, 0}, s.V1};
    out[n++] = {{0, 0, -1}, -s.Z0};
    const float um = (s.U0 + s.U1) / 2, vm = (s.V0 + s.V1) / 2;
    const float hu = (s.U1 - s.U0) / 2, hv = (s.V1 - s.V0) / 2;
    const float top = s.Z1 + s.Rise;
    switch (s.Kind) {
        case ShapeKind::Box:
            out[n++] = {{0, 0, 1}, s.Z1};
            break;
        case ShapeKind::GableU: {
            float k = s.Rise / hv;
            out[n++] = {{0, k, 1}, top + k * vm};
            out[n++] = {{0, -k, 1}, top - k * vm};
            break;
        }
        case ShapeKind::GableV: {
            float k = s.Rise / hu;
            out[n++] = {{k, 0, 1}, top + k * um};
            out[n++] = {{-k, 0, 1}, top - k * um};
            break;
        }
        case ShapeKind::Pyramid: {
            float ku = s.Rise / hu, kv = s.Rise / hv;
            out[n++] = {{ku, 0, 1}, top + ku * um};
            out[n++] = {{-ku, 0, 1}, top - ku * um};
            out[n++] = {{0, kv, 1}, top + kv * vm};
            out[n++] = {{0, -kv, 1}, top - kv * vm};
            break;
        }
        case ShapeKind::Hip: {
            float k = s.Rise / std::min(hu, hv);
            out[n++] = {{k, 0, 1}, s.Z1 + k * (um + hu)};
            out[n++] = {{-k, 0, 1}, s.Z1 - k * (um - hu)};
            out[n++] = {{0, k, 1}, s.Z1 + k * (vm + hv)};
            out[n++] = {{0, -k, 1}, s.Z1 - k * (vm - hv)};
            out[n++] = {{0, 0, 1}, top};
            break;
        }
        case ShapeKind::WedgeU: {
            float k = s.Rise / (s.U1 - s.U0);
            out[n++] = {{-k, 0, 1}, s.Z1 - k * s.U0};
            break;
        }
        case ShapeKind::WedgeV: {
            float k = s.Rise / (s.V1 - s.V0);
            out[n++] = {{0, -k, 1}, s.Z1 - k * s.V0};
            break;
        }
        default:
            break;
    }
    return n;
}

Hit IntersectPlanes(const Shape& s, Vec o, Vec d) {
    Plane planes[12];
    int n = PlanesOf(s, planes);
    Hit h;
    float lo = -1e9f, hi = 1e9f;
    for (int i = 0; i < n; ++i) {
        float nd = Dot(planes[i].N, d);
        float room = planes[i].D - Dot(planes[i].N, o);
        if (std::fabs(nd) < 1e-9f) {
            if (room < 0) return h;
            continue;
        }
        float t = room / nd;
        if (nd > 0) {
            if (t < hi) {
                hi = t;
                h.Normal = planes[i].N;
            }
        } else {
            lo = std::max(lo, t);
        }
    }
    if (lo > hi) return h;
    h.Found = true;
    h.Near = lo;
    h.Far = hi;
    return h;
}

// Quadric shapes: an upright elliptic cylinder or an ellipsoid inside the shape's box.
Hit IntersectRound(const Shape& s, Vec o, Vec d) {
    Hit h;
    const float um = (s.U0 + s.U1) / 2, vm = (s.V0 + s.V1) / 2, zm = (s.Z0 + s.Z1) / 2;
    const float ru = (s.U1 - s.U0) / 2, rv = (s.V1 - s.V0) / 2, rz = (s.Z1 - s.Z0) / 2;
    bool cylinder = s.Kind == ShapeKind::Cylinder;
    float a = (d.U / ru) * (d.U / ru) + (d.V / rv) * (d.V / rv);
    float b = 2 * ((o.U - um) * d.U / (ru * ru) + (o.V - vm) * d.V / (rv * rv));
    float c = (o.U - um) * (o.U - um) / (ru * ru) + (o.V - vm) * (o.V - vm) / (rv * rv) - 1;
    if (!cylinder) {
        a += (d.Z / rz) * (d.Z / rz);
        b += 2 * (o.Z - zm) * d.Z / (rz * rz);
        c += (o.Z - zm) * (o.Z - zm) / (rz * rz);
    }
    float lo, hi;
    if (a < 1e-9f) {
        if (c > 0) return h;
        lo = -1e9f;
        hi = 1e9f;
    } else {
        float disc = b * b - 4 * a * c;
        if (disc < 0) return h;
        float r = std::sqrt(disc);
        lo = (-b - r) / (2 * a);
        hi = (-b + r) / (2 * a);
    }
    Vec p = {o.U + hi * d.U, o.V + hi * d.V, o.Z + hi * d.Z};
    h.Normal = {(p.U - um) / (ru * ru), (p.V - vm) / (rv * rv), cylinder ? 0 : (p.Z - zm) / (rz * rz)};
    if (cylinder && std::fabs(d.Z) > 1e-9f) {
        float t0 = (s.Z0 - o.Z) / d.Z, t1 = (s.Z1 - o.Z) / d.Z;
        if (t0 > t1) std::swap(t0, t1);
        if (t1 < hi) {
            hi = t1;
            const Vec q = {o.U + hi * d.U, o.V + hi * d.V, 0};
            h.Normal = s.Shell ? Vec{(q.U - um) / (ru * ru), (q.V - vm) / (rv * rv), 0} : Vec{0, 0, 1};
        }
        lo = std::max(lo, t0);
    }
    if (lo > hi) return h;
    h.Found = true;
    h.Near = lo;
    h.Far = hi;
    return h;
}

Hit Intersect(const Shape& s, Vec o, Vec d) {
    if (s.Kind == ShapeKind::Cylinder || s.Kind == ShapeKind::Ellipsoid) return IntersectRound(s, o, d);
    return IntersectPlanes(s, o, d);
}

float Length(Vec v) { return std::sqrt(Dot(v, v)); }

int FlatIndex(const Shape& s, Vec p, int px, int py) {
    if (s.FlatSpan <= 1 || s.Mode == FlatMode::Constant) return s.Flat;
    float span = std::max(1.0f, s.Z1 + s.Rise - s.Z0);
    int k = 0;
    switch (s.Mode) {
        case FlatMode::Downward:
            k = static_cast<int>((s.Z1 + s.Rise - p.Z) / span * s.FlatSpan);
            break;
        case FlatMode::Upward:
            k = static_cast<int>((p.Z - s.Z0) / span * s.FlatSpan);
            break;
        case FlatMode::Across:
            k = px / 2 + py;
            break;
        case FlatMode::Plume:
            k = static_cast<int>(std::floor(p.Z / 2));
            break;
        case FlatMode::Billow:
            k = static_cast<int>(std::floor(p.Z / 4));
            break;
        default:
            break;
    }
    k = ((k % s.FlatSpan) + s.FlatSpan) % s.FlatSpan;
    return s.Flat + k;
}

int ToneOfRound(const Shape& s, Vec n, int px, int py, uint32_t seed) {
    float b = Dot(n, Light) / std::max(1e-6f, Length(n));
    if (s.Kind == ShapeKind::Ellipsoid) {
        // Leaves: a little noise breaks the smooth gradient into clumps.
        if (!s.Smooth) b += ((Hash(px / 2, py, seed) & 7) - 3.5f) * 0.04f;
        if (b > 0.72f) return 0;
        if (b > 0.45f) return 1;
        if (b > 0.18f) return 2;
        if (b > -0.1f) return 3;
        return 4;
    }
    if (n.Z > 0.5f) return 1;
    if (b > 0.38f) return 1;
    if (b > 0.1f) return 2;
    if (b > -0.2f) return 3;
    return 4;
}

// A turned wall: where the normal points across the screen (-1 the left silhouette, +1 the
// right) picks its band, so the light falls just left of the front as on a lit drum, and the
// floor lines go a step darker band by band instead of one dark stripe across the whole body.
int TurnedTone(const Shape& s, Vec p, Vec n) {
    const float across = (n.U - n.V) / std::max(1e-6f, std::sqrt(n.U * n.U + n.V * n.V));
    int tone = across < -0.75f ? 2 : across < -0.5f ? 1 : across < -0.05f ? 0 : across < 0.35f ? 2 : across < 0.75f ? 3 : 4;
    const int storey = std::max(2, s.Face.Storey);
    if (static_cast<int>(std::floor(p.Z - s.Z0)) % storey == storey - 1) tone = std::min(4, tone + 1);
    return tone;
}

// The soft band of light across a glass face: a broad outer tone with a narrower inner one,
// laid in screen space as one diagonal rising to the right, so that it runs on unbroken
// round the corner from the left face to the right one.
int SheenBand(const Shape& s, Vec p, bool leftFace) {
    const Wall& w = s.Face;
    const int16_t outer = leftFace ? w.SheenLeft : w.SheenRight;
    if (outer < 0) return -1;
    const float sx = 2 * ((p.U - p.V) - (s.U1 - s.V1)), sy = (p.U + p.V - p.Z) - (s.U1 + s.V1 - s.Z0);
    const float height = s.Z1 - s.Z0;
    if (w.SmoothSheen) {
        const float along = sx * w.SheenSlope + sy + height * w.SheenRise - w.SheenAt;
        const float half = 3.5f + height * 0.06f;
        if (std::fabs(along) < half * 0.35f && w.Glint >= 0) return w.Glint;
        return std::fabs(along) < half ? outer : -1;
    }
    const float along = sx * 0.5f + sy + height * 0.55f - w.SheenAt;
    const float half = (w.BoldSheen ? 3.5f : 2.5f) + height * (w.BoldSheen ? 0.07f : 0.05f);
    if (std::fabs(along) < half * 0.4f && w.Glint >= 0) return w.Glint;
    if (std::fabs(along) < half) return outer;
    return -1;
}

// Brick burnt to a dull brown stands within a step of the dark wood, so boards of it vanish
// into the wall. There the panes gape in the dark inside (the darkest brown on the lit face)
// and the boards are weathered grey timber under a dark gap at the top of the opening: the
// grey tells by its hue on the lit face, no lighter than the brick; on the shaded face the
// planks are dark wood under the gap, split across the lower one where the inside is black.
bool BurntBrick(const Shape& s) { return s.Paint.Tone[2] >= 115 && s.Paint.Tone[2] <= 132; }

int BurntBrickPane(bool leftFace, bool boarded, int row, int sub, int winH, int16_t inside) {
    if (!boarded || row == winH - 1) return inside;
    if (leftFace) return 168;
    return row == 0 && sub == 1 && inside == 169 ? 131 : 130;
}

// A broken wall of an abandoned building: a 4 x 4 pixel chunk knocked out where the face has
// room, showing the dark inside with a ragged top; two windows in six nailed over with boards
// of dark wood, a darker plank across them, so no boarded window is lighter than its wall;
// the rest dark panes, one in two of them with a streak of soot above it where a fire went
// out of it.
int BrokenWallPixel(const Shape& s, bool leftFace, float a, int hi, int cols, int height, int base) {
    const Wall& w = s.Face;
    const int c = static_cast<int>(std::floor(a));
    const int sub = a - c < 0.5f ? 0 : 1;
    const int16_t inside = leftFace ? w.GlassLeft : w.GlassRight;
    const uint32_t face = Hash(cols, height, w.Seed * 2 + (leftFace ? 1 : 0));
    if (cols >= 5 && height >= 12) {
        // Wide faces lose a wider chunk, three column pairs and five rows at the most.
        const int wide = cols >= 9 && height >= 20 ? 3 : 2;
        const int c0 = 1 + static_cast<int>(face % static_cast<uint32_t>(cols - 1 - wide));
        const int r0 = 2 + static_cast<int>((face / 16) % static_cast<uint32_t>(height - 9));
        const int dc = c - c0, dr = hi - r0;
        // The chunk's top steps down a row from pair to pair, so its edge is broken.
        if (dc >= 0 && dc < wide && dr >= 0 && dr < wide + 2 - dc) return inside;
    }
    // The door: planks in two dark tones with a darker brace rising across them.
    if (leftFace && w.Door >= 0 && c >= w.Door && c < w.Door + 2 && hi < 6) {
        const int x = (c - w.Door) * 2 + sub;
        if (hi == 5) return s.Paint.Tone[4];
        return hi == x + 1 ? 130 : (x % 2 ? 129 : 128);
    }
    const bool inColumn = c >= 1 && c <= cols - 2 && (c - 1) % w.Pitch == 0;
    const int fromTop = height - 1 - hi, r = hi - w.Base;
    const bool paneRow = r >= 0 && fromTop >= w.Top && r % w.Storey < w.WinH;
    if (!inColumn) return base;
    const int storey = r >= 0 ? r / w.Storey : -1;
    const uint32_t pick = Hash(c, storey, face) % 6;
    const bool boarded = pick < 2;
    if (paneRow) {
        const int row = r % w.Storey;
        if (BurntBrick(s)) return BurntBrickPane(leftFace, boarded, row, sub, w.WinH, inside);
        // Boards of dark wood with a darker plank rising across them.
        if (boarded) return row == sub + 1 ? 130 : 129;
        return inside;
    }
    // Soot in the wall's darkest tone climbs three rows over one gaping pane in two, narrowing
    // and fading into the wall.
    const int over = r - storey * w.Storey - w.WinH;
    if (!boarded && pick >= 4 && storey >= 0 && over >= 0 && over < 3 && fromTop >= w.Top && (over < 2 || sub == 0))
        // Over a burnt brick pane, already the darkest brown, the soot is a step lighter so
        // the pane keeps its shape instead of running up into a slot.
        return BurntBrick(s) && leftFace ? s.Paint.Tone[3] : over < 2 || !leftFace ? s.Paint.Tone[4] : s.Paint.Tone[3];
    return base;
}

// The colour of a vertical wall pixel from its pattern: a is the distance in units from
// the wall's front corner, h the height in pixels above its foot.
int WallPixel(const Shape& s, bool leftFace, float a, float h, float width, int base, int tone) {
    const Wall& w = s.Face;
    const int c = static_cast<int>(std::floor(a));
    const int cols = static_cast<int>(std::floor(width + 0.01f));
    // Along a screen row h + a is constant on both faces, so the height read at the middle
    // of the pixel's column keeps both pixels of a column pair in the same row: windows are
    // flat 2-pixel dashes stepping down a pixel from pair to pair, never slanted.
    const int hi = static_cast<int>(std::floor(h + (a - (c + 0.5f))));
    const int height = static_cast<int>(std::lround(s.Z1 - s.Z0));
    const int glass = leftFace ? w.GlassLeft : w.GlassRight;
    const bool inColumn = c >= 1 && c <= cols - 2 && (c - 1) % w.Pitch == 0;
    const int fromTop = height - 1 - hi;
    auto windowRow = [&](int z) {
        int r = z - w.Base;
        return r >= 0 && fromTop >= w.Top && r % w.Storey < w.WinH;
    };
    switch (w.Kind) {
        case WallKind::Plain:
        case WallKind::Turned:
            return base;
        case WallKind::Windows:
            return inColumn && windowRow(hi) ? glass : base;
        case WallKind::Balconies: {
            int r = hi - w.Base;
            if (r >= 0 && fromTop >= w.Top && r % w.Storey == w.Storey - 1 && c >= 1 && c <= cols - 2)
                return s.Paint.Tone[0];
            return inColumn && windowRow(hi) ? glass : base;
        }
        case WallKind::Curtain: {
            if (fromTop < w.Top) return base;
            if (hi % w.Storey == w.Storey - 1) return s.Paint.Tone[leftFace ? 3 : 4];
            const int band = SheenBand(s, Vec{s.U1 - (leftFace ? a : 0), s.V1 - (leftFace ? 0 : a), s.Z0 + h}, leftFace);
            if (band > 0 && (w.BoldSheen || w.SmoothSheen)) return band;
            if (c % w.Pitch == 0 && a - c < 0.5f) return s.Paint.Tone[leftFace ? 2 : 3];
            if (band > 0) return band;
            return glass;
        }
        case WallKind::Shop: {
            if (hi < w.Storey) {
                if (hi == w.Storey - 1 || hi == w.Storey - 2) return leftFace ? w.Accent : DarkerOf(w.Accent);
                bool door = c == cols / 2;
                if (door && hi < w.Storey - 3) return s.Paint.Tone[4];
                // At the medium size the glass reaches up to the awning, or it would be a dot.
                const int glassTop = w.BoldSheen ? w.Storey - 2 : w.Storey - 3;
                if (c >= 1 && c <= cols - 2 && hi >= 1 && hi < glassTop) return glass;
                return base;
            }
            return inColumn && windowRow(hi) ? glass : base;
        }
        case WallKind::Shopfront: {
            // The lit face is the shop's front: one awning, w.WinH rows over the foot, runs
            // from the far corner to a pair of pixels short of the lit corner column, in the
            // accent under a lit top row; under it a door next to the corner pier and the
            // window beside it, its top row in the awning's shade. The shaded face is plain
            // wall with a small window, and the wall over the awning stays plain, so the
            // awning is the one accent.
            if (leftFace && hi < w.WinH + 3) {
                const bool under = a >= 1.5f;
                if (hi >= w.WinH) {
                    if (!under) return base;
                    // The near end shows the awning's shaded side, so it stands off the wall.
                    if (a < 2 && hi < w.WinH + 2) return w.AwningShade >= 0 ? w.AwningShade : DarkerOf(w.Accent);
                    return hi == w.WinH + 2 && w.AwningLit >= 0 ? w.AwningLit : w.Accent;
                }
                // A dark wood door: the wall's own outline tone is lost on the pale walls.
                if (c == 2) return hi == w.WinH - 1 ? s.Paint.Tone[4] : 128;
                if (c >= 3 && c <= cols - 2 && hi >= 1) return hi == w.WinH - 1 ? w.GlassRight : glass;
                return base;
            }
            if (!leftFace && hi < w.Storey) {
                if (c == cols / 2 && hi >= 1 && hi < w.WinH) return glass;
                return base;
            }
            if (hi < w.Storey) return base;
            return inColumn && windowRow(hi) ? glass : base;
        }
        case WallKind::Boarded: {
            if (w.Broken) return BrokenWallPixel(s, leftFace, a, hi, cols, height, base);
            if (!(inColumn && windowRow(hi))) return base;
            // Dark panes, boards and empty frames, a step or two below the wall, never black.
            uint32_t r = Hash(c, (hi - w.Base) / w.Storey, leftFace ? 7 : 3) % 4;
            if (r == 1) return leftFace ? 121 : 127;
            if (r == 2) return s.Paint.Tone[4];
            return glass;
        }
        case WallKind::Skeleton: {
            // Slabs are the storey's top rows, columns stand at the corners and every few
            // units; the rest is the dark inside of an unwalled floor.
            const int slab = std::max(1, w.Storey / 4 + (w.Storey >= 6 ? 1 : 0));
            const bool slabRow = (hi % w.Storey) >= w.Storey - slab || hi == height - 1;
            const bool column = c == 0 || c >= cols - 1 || c == cols / 2;
            if (leftFace) {
                // The scaffold: poles on every other column pair, a plank under every slab.
                const bool pole = (c + 1) % w.Pitch == 0 && c < cols - 1;
                const bool plank = (hi % w.Storey) == w.Storey - slab - 1;
                if (pole) return w.Accent;
                if (plank) return 120;
            }
            if (slabRow) return base;
            if (column) return s.Paint.Tone[leftFace ? 2 : 3];
            return leftFace ? w.GlassLeft : w.GlassRight;
        }
        case WallKind::Stripes:
            return (c % 2) ? w.Accent : base;
        case WallKind::Bands:
            return ((hi / std::max(1, w.Storey)) % 2) ? w.Accent : base;
        case WallKind::Door: {
            int half = std::max(1, w.Pitch);
            if (std::abs(c - cols / 2) < half && hi < w.WinH) return (hi % 2) ? w.Accent : s.Paint.Tone[tone + 1 > 4 ? 4 : tone + 1];
            return inColumn && windowRow(hi) && hi >= w.WinH + 1 ? glass : base;
        }
    }
    return base;
}

// Walls at the small size: no room for window columns, so a storey is two rows, one of them
// a row of glass that stops a pixel short of each corner; shops show a glass front under a
// band of awning colour; glass walls carry floor lines and their band of light.
int SmallWallPixel(const Shape& s, Vec p, Vec un, int base) {
    const Wall& w = s.Face;
    const bool left = un.V > 0.5f;
    const float a = left ? s.U1 - p.U : s.V1 - p.V;
    const float width = left ? s.U1 - s.U0 : s.V1 - s.V0;
    const int hi = static_cast<int>(std::floor(p.Z - s.Z0));
    const int height = static_cast<int>(std::lround(s.Z1 - s.Z0));
    const int glass = left ? w.GlassLeft : w.GlassRight;
    const bool inner = a > 0.5f && a < width - 0.5f;
    switch (w.Kind) {
        case WallKind::Windows:
        case WallKind::Balconies:
        case WallKind::Boarded:
            if (inner && hi >= 1 && hi < height - 1 && (hi - 1) % 2 == 0) return glass;
            return base;
        case WallKind::Curtain: {
            // Rows a pixel apart on a 2:1 face shimmer like a chessboard: flat glass with
            // its one band of light instead.
            if (int band = SheenBand(s, p, left); band > 0) return band;
            return glass;
        }
        case WallKind::Shop:
            if (hi == 0) return inner ? glass : base;
            if (hi == 1) return w.Accent;
            if (inner && hi >= 2 && hi < height - 1 && hi % 2 == 0) return glass;
            return base;
        case WallKind::Skeleton:
            if (hi % 2 == 1 || hi == height - 1 || !inner) return base;
            return glass;
        case WallKind::Bands:
            return ((hi / std::max(1, w.Storey)) % 2) ? w.Accent : base;
        case WallKind::Door:
            if (hi < 2 && a > width / 2 - 1 && a < width / 2 + 1) return w.Accent;
            return base;
        default:
            return base;
    }
}

int ShadePlanar(const Shape& s, Vec p, Vec n, bool detail) {
    const Ramp& r = s.Paint;
    float len = Length(n);
    Vec un = {n.U / len, n.V / len, n.Z / len};
    bool vertical = std::fabs(un.Z) < 0.05f;
    bool flatTop = un.Z > 0.99f;
    int tone;
    if (flatTop) {
        tone = 1;
    } else if (vertical) {
        tone = un.U > 0.5f ? 3 : 2;
    } else if (s.LitRoof && !vertical) {
        const float top = s.Z1 + s.Rise;
        if (detail && (p.Z < s.Z1 + 0.9f || p.Z > top - 0.9f)) return r.Tone[0];
        return r.Tone[Dot(un, Light) >= 0.5f ? 1 : 2];
    } else {
        float b = Dot(un, Light);
        tone = b >= 0.74f ? 1 : (b >= 0.25f ? 2 : 3);
        // Rows of seats or courses on a slope.
        if (detail && s.Face.Kind == WallKind::Bands && static_cast<int>(std::floor(p.Z)) % 2) return s.Face.Accent;
    }
    int colour = r.Tone[tone];
    // Gable ends take the walls' tones above a dark eave row that grounds the roof.
    if (vertical && s.Gables) return p.Z < s.Z1 ? r.Tone[4] : s.Ends.Tone[tone];
    if (!detail) return vertical ? SmallWallPixel(s, p, un, colour) : colour;
    if (vertical) {
        bool left = un.V > 0.5f;
        float a = left ? s.U1 - p.U : s.V1 - p.V;
        float width = left ? s.U1 - s.U0 : s.V1 - s.V0;
        float h = p.Z - s.Z0;
        if (s.Outline) {
            if (left && a < 0.5f) return r.Tone[1];
            if (a > width - 0.5f) return r.Tone[4];
            if (s.Rise > 0 && s.Z1 - p.Z < 1.0f && s.Kind != ShapeKind::WedgeU && s.Kind != ShapeKind::WedgeV)
                return r.Tone[4];
        }
        return WallPixel(s, left, a, h, width, colour, tone);
    }
    if (flatTop && s.Outline) {
        if (p.U > s.U1 - 0.5f || p.V > s.V1 - 0.5f) return r.Tone[0];
        if (p.U < s.U0 + 0.5f || p.V < s.V0 + 0.5f) return r.Tone[4];
    }
    return colour;
}

}  // namespace

int WaterPixel(int px, int py) {
    // Still water in two blues, darker in the troughs between rows of ripples, and short
    // crests of the rotating blues whose index rises along them, so the glint runs along
    // each crest. Crests sit on a lattice of the sprite's own pixels, away from its edges.
    const int row = py % 4, slot = (px + (py / 4) * 5) % 10;
    if (row == 1 && slot < 4 && (Hash(px / 10, py / 4, 284) % 3) != 0) return 200 + ((px + py) & 7);
    return row == 3 ? 139 : 138;
}

namespace {

int GroundPixel(const Scene& scene, float u, float v, int px, int py, bool shadow) {
    int colour = -1;
    for (const Patch& g : scene.Patches) {
        if (g.Round) {
            float cu = (g.U0 + g.U1) / 2, cv = (g.V0 + g.V1) / 2;
            float ru = (g.U1 - g.U0) / 2, rv = (g.V1 - g.V0) / 2;
            float q = (u - cu) * (u - cu) / (ru * ru) + (v - cv) * (v - cv) / (rv * rv);
            if (q > 1) continue;
        } else if (u < g.U0 || u >= g.U1 || v < g.V0 || v >= g.V1) {
            continue;
        }
        if (shadow && g.Kind != GroundKind::Water) {
            colour = g.Dark;
            continue;
        }
        uint32_t r = Hash(px, py, scene.Seed);
        switch (g.Kind) {
            case GroundKind::None:
                colour = -1;
                break;
            case GroundKind::Solid:
            case GroundKind::Asphalt:
                colour = g.A;
                break;
            case GroundKind::Grass:
            case GroundKind::Dirt:
            case GroundKind::Sand:
                colour = (r % 100) < 18 ? g.B : g.A;
                break;
            case GroundKind::Speckle:
                colour = (r % 2) ? g.B : g.A;
                break;
            case GroundKind::Pavement: {
                float fu = u / 2 - std::floor(u / 2), fv = v / 2 - std::floor(v / 2);
                colour = (fu < 0.25f || fv < 0.25f) ? g.B : g.A;
                break;
            }
            case GroundKind::Water:
                colour = WaterPixel(px, py);
                break;
        }
    }
    return colour;
}

}  // namespace

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

int16_t DarkerOf(int16_t c) {
    if (c < 0 || (c >= 171 && c <= 233)) return c;
    auto rgb = [](int i, int shift) { return static_cast<int>((ProgramColours[i] >> shift) & 0xFF); };
    auto light = [&](int i) { return 299 * rgb(i, 16) + 587 * rgb(i, 8) + 114 * rgb(i, 0); };
    const int r = rgb(c, 16) * 62 / 100, g = rgb(c, 8) * 62 / 100, b = rgb(c, 0) * 62 / 100;
    // The nearest colour to a third darker, among those between 40% and 78% as light.
    int best = c, bestD = 1 << 30;
    for (int pass = 0; pass < 2 && best == c; ++pass)
        for (int i = 18; i <= 170; ++i) {
            if (i == 161 || (i >= 122 && i <= 126) || (i >= 25 && i <= 27)) continue;
            if (pass == 0 && (light(i) * 100 > light(c) * 78 || light(i) * 100 < light(c) * 40)) continue;
            int dr = rgb(i, 16) - r, dg = rgb(i, 8) - g, db = rgb(i, 0) - b;
            int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
    return static_cast<int16_t>(best);
}

Picture WithDarkFoot(Picture pic, int cells, int tileW) {
    if (tileW >= 16) return pic;
    constexpr int16_t FootLeft = 168, FootRight = 169;
    const int w = cells * tileW, h = w / 2, top = pic.Height - h;
    auto paving = [](int16_t c) { return c >= 154 && c <= 167 && c != 161; };
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!OnLowerRim(x, y, w, h)) continue;
            int16_t& p = pic.At(x, top + y);
            if (paving(p)) p = x >= w / 2 ? FootRight : FootLeft;
        }
    return pic;
}

Picture WithKerb(Picture pic, int cells, int tileW) {
    if (tileW < 16) return WithDarkFoot(std::move(pic), cells, tileW);
    const int w = cells * tileW, h = w / 2, top = pic.Height - h;
    auto pale = [](int16_t c) { return c >= 154 && c <= 160; };
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!OnLowerRim(x, y, w, h) || y == 0) continue;
            int16_t &rim = pic.At(x, top + y), &inner = pic.At(x, top + y - 1);
            // The rim already taken darker from the paving, or still pale.
            const bool paved = pale(inner) && ((rim >= 154 && rim <= 168 && rim != 161) || pale(rim));
            if (!paved) continue;
            rim = LowerRimOf(157, x >= w / 2, tileW);
            if (tileW >= 32 && !OnLowerRim(x, y - 1, w, h)) inner = 162;
        }
    return pic;
}

int16_t LowerRimOf(int16_t c, bool right, int tileW) {
    const bool grey = c >= 154 && c <= 168 && c != 161;
    if (tileW < 16 || !grey) return DarkerOf(c);
    const int16_t left = std::min<int16_t>(168, std::max<int16_t>(166, static_cast<int16_t>(c + 2)));
    return right ? std::min<int16_t>(168, static_cast<int16_t>(left + 1)) : left;
}

bool OnLowerRim(int x, int y, int w, int h) {
    return y >= h / 2 && InDiamond(x, y, w, h) && !InDiamond(x, y + 1, w, h);
}

bool InDiamond(int x, int y, int w, int h) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    int r = y < h / 2 ? y : h - 1 - y;
    int half = 2 * r + 1;
    return x >= w / 2 - half && x < w / 2 + half;
}

namespace {

bool InLatticeGap(const Shape& s, Vec o, Vec d, const Hit& h) {
    if (h.Normal.Z > 0.5f) return false;
    const Vec p = {o.U + h.Far * d.U, o.V + h.Far * d.V, h.Far * d.Z};
    if (p.Z < s.Z0 + 1 || p.Z >= s.Z1 - 1) return false;
    const float along = s.U1 - s.U0 >= s.V1 - s.V0 ? p.U : p.V;
    return static_cast<int>(std::floor(along)) % 2 != 0;
}

}  // namespace

bool InPuff(int x, int y, int w, int h) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    // Pixel centres against the inscribed ellipse: boxes of two rows or columns stay whole,
    // bigger ones lose their corners.
    if (w <= 2 || h <= 2) return true;
    const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
    return dx * dx + dy * dy <= 0.95f;
}


namespace {

int16_t SmokeIndex(int i) { return static_cast<int16_t>(212 + ((i - 212) % 8 + 8) % 8); }


// The plume's body in still greys, lit on the upper left and shaded on each puff's lower right
// (along its outer edge and where it sits on the puff below), so that between turns of the
// cycle it reads as smoke and not as brown clods; only a core about a third of each row wide,
// laid up the plume's middle and joined from row to row, keeps the cycling indices, so the
// colour still climbs out of the stack's mouth.
void GreyPlumeBody(std::vector<SmokePixel>& out, const std::vector<int>& owner,
                   const std::vector<std::pair<float, float>>& centres, bool large) {
    std::map<std::pair<int, int>, std::size_t> at;
    int top = 0;
    for (std::size_t j = 0; j < out.size(); ++j) at[{out[j].Dx, out[j].Dy}] = j, top = std::max(top, out[j].Dy);
    auto find = [&](int dx, int dy) -> int {
        const auto it = at.find({dx, dy});
        return it == at.end() ? -1 : static_cast<int>(it->second);
    };
    std::set<std::pair<int, int>> core;
    int prevL = 0, prevR = -1;  // the core's columns in the row underneath
    // The head is all grey: a core poking out of its top reads as a stick.
    for (int dy = 0; dy < top; ++dy) {
        int left = 1 << 20, right = -(1 << 20);
        for (const SmokePixel& s : out)
            if (s.Dy == dy) left = std::min(left, s.Dx), right = std::max(right, s.Dx);
        if (right < left) continue;
        // At the large size the core is two wide from three up: over a grey roof the still
        // body melts into it, and the core is what shows the smoke rising. Two even in the
        // broadest rows: three there sit off the middle, and turn the puffs brown clods at rest.
        const int w = right - left + 1, n = large ? (w <= 2 ? 1 : w <= 8 ? 2 : 3) : w <= 4 ? 1 : 2;
        int from = left + (w - n + 1) / 2, to = from + n - 1;
        // A core that steps sideways off the one below would join it only corner to corner.
        if (prevR >= prevL && to < prevL) to = std::min(right, prevL);
        if (prevR >= prevL && from > prevR) from = std::max(left, prevR);
        for (int x = from; x <= to; ++x)
            if (find(x, dy) >= 0) core.insert({x, dy});
        prevL = from, prevR = to;
    }
    std::vector<SmokePixel> grey = out;
    for (std::size_t j = 0; j < out.size(); ++j) {
        const int dx = out[j].Dx, dy = out[j].Dy, own = owner[j];
        if (core.count({dx, dy})) continue;
        const int l = find(dx - 1, dy), r = find(dx + 1, dy), u = find(dx, dy + 1), d = find(dx, dy - 1);
        const float cx = centres[own].first, cy = centres[own].second;
        const bool rightHalf = dx >= cx;
        const bool lit = l < 0 || u < 0;
        const bool seam = d >= 0 && owner[d] < own && rightHalf;
        const bool shade = r < 0 || d < 0 || seam;
        const bool upperLeft = l < 0 && u < 0, lowerRight = r < 0 && d < 0;
        // The outer lower-right edge goes two steps under the roofs' greys: over a grey works
        // roof a body shaded in their own tones melts away and leaves the core a bare stick;
        // the darker rim keeps each puff a round lump. Seams inside the column stay softer,
        // and so does the foot row, which sits on the stack's dark mouth.
        const bool outer = (r < 0 || d < 0) && dy > 0;
        int16_t c = 0;
        if (upperLeft != lowerRight) c = upperLeft ? 157 : outer ? 165 : 163;
        // The left outer edge takes the lightest lit grey: a step over the works roofs' 158..159,
        // so over a grey roof each lump still shows its lit side, not just its dark rim.
        else if (lit && (!shade || !rightHalf)) c = l < 0 ? 157 : 158;
        else if (shade) c = outer ? 164 : 163;
        else c = (dx - cx) - (dy - cy) < 0 ? 159 : 160;
        grey[j].Index = c;
    }
    out = grey;
}

}  // namespace

std::vector<SmokePixel> PlumePixels(int tileW, int variant, int first) {
    struct Size {
        int W, H;
    };
    // Each puff overlaps the one below by a row. Only the mouth's puff is two wide, and only
    // for a row or two: a stem of it under the puffs reads as a lamp post, not smoke. Over it
    // round lumps, each as wide as tall and wider than the one below, so the plume is chunky
    // from the stack up; where one sits on the next their round ends leave a notch, so each
    // lump shows.
    static constexpr Size LargePuffs[] = {{2, 2}, {4, 4}, {6, 6}, {7, 5}, {8, 6}};
    static constexpr Size MediumPuffs[] = {{2, 2}, {3, 3}, {4, 6}};
    static constexpr Size SmallPuffs[] = {{1, 1}};
    const bool large = tileW >= 32, medium = !large && tileW >= 16;
    const Size* sizes = large ? LargePuffs : medium ? MediumPuffs : SmallPuffs;
    const int count = large ? 5 : medium ? 3 : 1, overlap = 1;
    // Bands three rows deep, the lowest in the dark browns, so the top band is the pale one.
    if (first < 0) first = 214;
    // The middle puff jogs right or the top one left: the other way round a small plume
    // comes apart. At the large size the fourth puff jogs either way: the small ones low down
    // would step off the mouth's puff and leave a hole.
    const int jogBase = large ? 3 : 1;
    const int jogged = large ? jogBase : jogBase + variant % 2;
    const int jog = large ? (variant % 2 ? -1 : 1) : jogged == jogBase ? 1 : -1;
    // Who owns each pixel: the upper puff covers the one below where they overlap.
    std::vector<SmokePixel> out;
    std::vector<int> owner;
    std::vector<std::pair<float, float>> centres;
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        const Size s = sizes[i];
        // At the large size a pixel right for every two up from each puff's foot (the drift
        // is what reads as smoke from afar), and the third puff bulges a pixel further, so
        // the plume's edges are lumpy and it reads as puffs, not as a ruled stick.
        const int bulge = large && i == 2 ? 1 : 0;
        const int lean = large ? (bottom + 2) / 3 : (bottom + (s.H - 1) / 2 + 1) / 3;
        const int cx = lean + bulge + (count > 2 && i == jogged ? jog : 0);
        const int left = cx - (s.W - 1) / 2;
        centres.push_back({left + (s.W - 1) / 2.0f, bottom + (s.H - 1) / 2.0f});
        for (int r = 0; r < s.H; ++r)
            for (int k = 0; k < s.W; ++k) {
                if (!InPuff(k, r, s.W, s.H)) continue;
                const int dx = left + k, dy = bottom + s.H - 1 - r;
                // The top puff thins out: a pixel at an end of its top row blown away; only
                // there, so the head keeps its full width (a lone pixel left on top is a pin).
                const bool rim = r == 0 && (!InPuff(k - 1, r, s.W, s.H) || !InPuff(k + 1, r, s.W, s.H)) &&
                                 (InPuff(k - 2, r, s.W, s.H) || InPuff(k + 2, r, s.W, s.H));
                if (i == count - 1 && count > 2 && rim && Hash(static_cast<uint32_t>(dx + 64), dy, variant) % 3 == 0)
                    continue;
                const int16_t index = SmokeIndex(first + std::min(large ? 5 : 2, dy / 3));
                bool found = false;
                for (std::size_t j = 0; j < out.size(); ++j)
                    if (out[j].Dx == dx && out[j].Dy == dy) {
                        out[j].Index = index;
                        owner[j] = i;
                        found = true;
                    }
                if (!found) {
                    out.push_back({dx, dy, index});
                    owner.push_back(i);
                }
            }
        bottom += s.H - overlap;
    }
    if (count > 1) GreyPlumeBody(out, owner, centres, large);
    return out;
}

std::vector<SmokePixel> WispPixels(int tileW) {
    // Lit grey on its left, the cycling smoke climbing its right column out of the mouth.
    if (tileW >= 32) return {{0, 0, 160}, {1, 0, 214}, {0, 1, 158}, {1, 1, 215}};
    return {{0, 0, 213}};
}

namespace {

// A cooling tower's cloud at the large size: broad puffs from most of the mouth's width,
// each overlapping the one below by two rows, drifting a pixel right every three rows; the variant
// sways the third puff a pixel either way so two towers side by side do not steam alike.
std::vector<SmokePixel> SteamCloud(int variant) {
    struct Size {
        int W, H;
    };
    static constexpr Size Puffs[] = {{7, 5}, {9, 5}, {10, 6}, {11, 6}, {12, 6}};
    std::set<std::pair<int, int>> at;
    int bottom = 0;
    for (int i = 0; i < 5; ++i) {
        const Size s = Puffs[i];
        const int cx = (bottom + 1) / 3 + (i == 2 ? (variant % 2 ? -1 : 1) : 0);
        const int left = cx - (s.W - 1) / 2;
        for (int r = 0; r < s.H; ++r)
            for (int k = 0; k < s.W; ++k)
                if (InPuff(k, r, s.W, s.H)) at.insert({left + k, bottom + s.H - 1 - r});
        bottom += s.H - 2;  // two rows over the puff below: one pinches the cloud into a stack of plates
    }
    std::vector<SmokePixel> out;
    for (auto [dx, dy] : at) out.push_back({dx, dy, 158});
    return out;
}

}  // namespace

std::vector<SmokePixel> SteamPixels(int tileW, int variant) {
    std::vector<SmokePixel> out = tileW >= 32 ? SteamCloud(variant) : PlumePixels(tileW, variant);
    std::set<std::pair<int, int>> at;
    int top = 0;
    for (const SmokePixel& s : out) at.insert({s.Dx, s.Dy}), top = std::max(top, s.Dy);
    auto has = [&](int dx, int dy) { return at.count({dx, dy}) > 0; };
    for (SmokePixel& s : out) {
        const bool right = !has(s.Dx + 1, s.Dy), below = !has(s.Dx, s.Dy - 1);
        const bool left = !has(s.Dx - 1, s.Dy), above = !has(s.Dx, s.Dy + 1);
        // The head thins into the light, the foot is the densest and greyest.
        const int16_t body = s.Dy * 3 >= top * 2 ? 156 : s.Dy * 3 >= top ? 157 : 158;
        if (right && below) s.Index = 162;
        else if (right || below) s.Index = 160;
        else if (left || above) s.Index = static_cast<int16_t>(std::max<int>(156, body - 1));
        else s.Index = body;
    }
    return out;
}

std::vector<SmokePixel> PixelsOf(const Scene& scene, const Plume& p) {
    if (p.Steam) return SteamPixels(scene.TileW, p.Variant);
    return p.Wisp ? WispPixels(scene.TileW) : PlumePixels(scene.TileW, p.Variant, p.First);
}

void PlumeOrigin(const Scene& scene, const Plume& p, int& x, int& y) {
    (void)scene;
    x = static_cast<int>(std::floor(2 * (p.U - p.V) + 0.5f)) + p.Dx;
    y = static_cast<int>(std::floor(p.U + p.V - p.Z + 0.5f)) + p.Dy;
}

namespace {

// `nearness` holds, for each canvas pixel, how far towards the viewer (u + v) the shape drawn
// there stands, so a plume that rises behind a shape passes behind it.
void StampPlumes(const Scene& scene, Picture& canvas, float cx, float ty, const std::vector<float>& nearness) {
    for (const Plume& p : scene.Plumes) {
        int x0 = 0, y0 = 0;
        PlumeOrigin(scene, p, x0, y0);
        x0 += static_cast<int>(std::floor(cx + 0.5f));
        y0 += static_cast<int>(std::floor(ty + 0.5f));
        for (const SmokePixel& s : PixelsOf(scene, p)) {
            const int px = x0 + s.Dx, py = y0 - s.Dy;
            if (px < 0 || py < 0 || px >= canvas.Width || py >= canvas.Height) continue;
            if (p.Behind && nearness[static_cast<std::size_t>(py) * canvas.Width + px] > p.U + p.V) continue;
            canvas.At(px, py) = s.Index;
        }
    }
}

}  // namespace

Picture RenderScene(const Scene& scene, int minHeight) {
    const int n = scene.Cells;
    const int width = n * scene.TileW;
    const int foot = n * scene.TileH;
    const int canvasH = 240 + foot;
    const float units = n * scene.UnitsPerCell();
    const bool detail = scene.TileW >= 16;
    Picture canvas;
    canvas.Width = width;
    canvas.Height = canvasH;
    canvas.Pixels.assign(static_cast<std::size_t>(width) * canvasH, TransparentPixel);
    std::vector<bool> bare(static_cast<std::size_t>(width) * canvasH, false);  // ground shows
    std::vector<float> nearness(static_cast<std::size_t>(width) * canvasH, -1e9f);  // u + v of what is drawn
    const float cx = width / 2.0f;
    const float ty = static_cast<float>(canvasH - foot);
    const Vec view = {0.5f, 0.5f, 1.0f};
    const Vec toLight = {-0.8f, 0.15f, 1.0f};
    for (int py = 0; py < canvasH; ++py) {
        for (int px = 0; px < width; ++px) {
            float d = (px + 0.5f - cx) / 2, e = py + 0.5f - ty;
            Vec o = {(d + e) / 2, (e - d) / 2, 0};
            int best = -1;
            float bestZ = -1e9f;
            Hit bestHit;
            for (std::size_t i = 0; i < scene.Shapes.size(); ++i) {
                Hit h = Intersect(scene.Shapes[i], o, view);
                if (!h.Found || h.Far < 0) continue;
                if (scene.Shapes[i].Lattice && InLatticeGap(scene.Shapes[i], o, view, h)) continue;
                if (h.Far >= bestZ) {
                    bestZ = h.Far;
                    best = static_cast<int>(i);
                    bestHit = h;
                }
            }
            int colour = -1;
            if (best >= 0) {
                const Shape& s = scene.Shapes[best];
                Vec p = {o.U + bestZ * view.U, o.V + bestZ * view.V, bestZ};
                nearness[static_cast<std::size_t>(py) * width + px] = p.U + p.V;
                if (s.Flat >= 0) {
                    colour = FlatIndex(s, p, px, py);
                } else if (s.Kind == ShapeKind::Cylinder || s.Kind == ShapeKind::Ellipsoid) {
                    int tone = ToneOfRound(s, bestHit.Normal, px, py, scene.Seed + best);
                    if (detail && s.Face.Kind == WallKind::Turned && bestHit.Normal.Z < 0.5f)
                        tone = TurnedTone(s, p, bestHit.Normal);
                    colour = s.Paint.Tone[tone];
                    if (detail && s.Kind == ShapeKind::Cylinder && bestHit.Normal.Z < 0.5f &&
                        (s.Face.Kind == WallKind::Bands || s.Face.Kind == WallKind::Stripes)) {
                        float h = p.Z - s.Z0;
                        if (s.Face.Kind == WallKind::Bands && (static_cast<int>(h) / std::max(1, s.Face.Storey)) % 2)
                            colour = s.Face.Accent;
                    }
                } else {
                    colour = ShadePlanar(s, p, bestHit.Normal, detail);
                }
            } else if (scene.Ground && o.U >= 0 && o.V >= 0 && o.U < units && o.V < units) {
                bool shadow = false;
                if (scene.Shadows) {
                    for (const Shape& s : scene.Shapes) {
                        if (s.Flat >= 0) continue;
                        Hit h = Intersect(s, o, toLight);
                        if (h.Found && h.Far > 0.05f && h.Near < h.Far) {
                            shadow = true;
                            break;
                        }
                    }
                }
                colour = GroundPixel(scene, o.U, o.V, px, py, shadow);
                bare[static_cast<std::size_t>(py) * width + px] = !shadow;
            }
            canvas.At(px, py) = static_cast<int16_t>(colour);
        }
    }
    StampPlumes(scene, canvas, cx, ty, nearness);
    if (scene.Rim)
        for (int y = 0; y < foot; ++y)
            for (int x = 0; x < width; ++x)
                if (OnLowerRim(x, y, width, foot)) {
                    int16_t& c = canvas.At(x, canvasH - foot + y);
                    if (scene.GroundRim >= 0 && bare[static_cast<std::size_t>(canvasH - foot + y) * width + x] &&
                        c != TransparentPixel) {
                        c = scene.GroundRim;
                        continue;
                    }
                    c = LowerRimOf(c, x >= width / 2, scene.TileW);
                }
    for (int y = 0; y < foot / 2; ++y)
        for (int x = 0; x < width; ++x) {
            if (!InDiamond(x, y, width, foot) || InDiamond(x, y - 1, width, foot)) continue;
            const std::size_t at = static_cast<std::size_t>(canvasH - foot + y) * width + x;
            if (!bare[at]) continue;
            for (auto [ground, lit] : scene.LitRim)
                if (canvas.Pixels[at] == ground) {
                    canvas.Pixels[at] = lit;
                    break;
                }
        }
    int top = 0;
    while (top < canvasH - std::max(foot, minHeight)) {
        bool any = false;
        for (int x = 0; x < width && !any; ++x) any = canvas.At(x, top) != TransparentPixel;
        if (any) break;
        ++top;
    }
    Picture out;
    out.Width = width;
    out.Height = canvasH - top;
    out.Pixels.assign(canvas.Pixels.begin() + static_cast<std::ptrdiff_t>(top) * width, canvas.Pixels.end());
    return out;
}

}  // namespace gw::art
