// Flat and low pieces: roads and their traffic overlays, water, rubble, flames, lots.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/container_writer.h"
#include "tools/artgen/art.h"
#include "tools/artgen/build.h"

namespace gw::art {
namespace {

constexpr int16_t KeyColour = 161;
constexpr int16_t Traffic = 171;
// A small road: a lit kerb on the upper side, dark asphalt, and a kerb darker still on the
// lower side, so the band holds on a white desktop by its body and on a dark one by its kerb.
constexpr int16_t SmallKerb = 159, SmallAsphalt = 165, SmallShadedKerb = 167;
constexpr int16_t SmallTraffic = 187;  // four dark-blue entries in eight: a two-pixel car a cell
// A commercial lot's two tones and the dashes of its outline.
constexpr int16_t CommercialLot[3] = {91, 160, 164};  // the rotating block with two dark-blue cars in eight

enum class RoadClass { Grass, Kerb, Asphalt, Lane };
enum class Axis { None, U, V };

struct RoadProfile {
    float Kerb0, Asphalt0, Lane0, Lane1;  // from a road edge inward, in this size's units
};

RoadProfile ProfileFor(int tileW) {
    if (tileW >= 32) return {0.5f, 1.0f, 2.0f, 3.0f};
    if (tileW >= 16) return {0.0f, 0.5f, 1.0f, 1.5f};
    // A small road is four rows across: a kerb row on each side, and between them a lane
    // one pixel a column down the middle, a 2:1 stair, with asphalt beside it.
    return {0.0f, 0.5f, 0.75f, 1.25f};
}

// The class of a point at cross distance w from one edge of a road of width s.
RoadClass Across(const RoadProfile& p, float w, float s) {
    float d = std::min(w, s - w);
    if (d < p.Kerb0) return RoadClass::Grass;
    if (d < p.Asphalt0) return RoadClass::Kerb;
    if (d >= p.Lane0 && d < p.Lane1) return RoadClass::Lane;
    return RoadClass::Asphalt;
}

struct RoadPoint {
    RoadClass Class = RoadClass::Grass;
    Axis Band = Axis::None;  // which axis's lane rule a lane pixel follows
};

// Where (u, v) of a cell of s units lies on a road piece that joins the neighbours of mask.
RoadPoint ClassifyRoad(int mask, float s, float u, float v, const RoadProfile& p, Axis prefer = Axis::U) {
    const bool ul = mask & 1, ur = mask & 2, dr = mask & 4, dl = mask & 8;
    const int count = ul + ur + dr + dl;
    RoadPoint out;
    // Corners: an arc around the cell corner the two joined edges share.
    if (count == 2 && !(ul && dr) && !(ur && dl)) {
        float cu = (dr ? s : 0), cv = (dl ? s : 0);
        float r = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
        if (r >= s) return out;
        out.Class = Across(p, r, s);
        // Near the edge across v (UpRight or DownLeft) the road runs along v.
        out.Band = std::fabs(v - (dl ? s : 0)) < std::fabs(u - (dr ? s : 0)) ? Axis::V : Axis::U;
        return out;
    }
    // Dead ends: a turning circle in the middle and a half band to the one neighbour.
    if (count == 1) {
        float half = s / 2;
        float r = std::sqrt((u - half) * (u - half) + (v - half) * (v - half));
        bool alongU = ul || dr;
        bool inHalf = ul ? u <= half : ur ? v <= half : dr ? u >= half : v >= half;
        RoadClass c = RoadClass::Grass;
        if (inHalf) c = Across(p, alongU ? v : u, s);
        RoadClass ring = r < half - p.Asphalt0 ? RoadClass::Asphalt : (r < half - p.Kerb0 ? RoadClass::Kerb : RoadClass::Grass);
        if (c == RoadClass::Lane && r < half - p.Lane1) c = RoadClass::Asphalt;
        if (static_cast<int>(ring) > static_cast<int>(c)) c = ring;
        out.Class = c;
        out.Band = alongU ? Axis::U : Axis::V;
        return out;
    }
    // Straights, junctions and the crossing: half bands from each neighbour's edge to the
    // middle. The through road's lanes run on across a junction; a side road's lanes stop
    // where the through road's begin, so a junction stays plain asphalt and not a lattice.
    const Axis through = (ul && dr) ? Axis::U : Axis::V;
    RoadPoint byU, byV;
    auto merge = [](RoadPoint& into, RoadClass c, Axis a) {
        if (static_cast<int>(c) > static_cast<int>(into.Class)) into = {c, a};
    };
    auto half = [&](bool joined, float along, bool fromLow, float cross, Axis a, RoadPoint& into) {
        if (!joined) return;
        RoadClass c = Across(p, cross, s);
        float reachRoad = s - p.Asphalt0, reachLane = s - p.Lane0;
        float d = fromLow ? along : s - along;
        if (d > reachRoad) return;
        if (c == RoadClass::Lane && d > reachLane) c = RoadClass::Asphalt;
        if (c == RoadClass::Lane && count >= 3 && a != through && d >= p.Lane0) c = RoadClass::Asphalt;
        merge(into, c, a);
    };
    half(ul, u, true, v, Axis::U, byU);
    half(dr, u, false, v, Axis::U, byU);
    half(ur, v, true, u, Axis::V, byV);
    half(dl, v, false, u, Axis::V, byV);
    // Where two arms meet at a tip the paving is asphalt, or the tips of neighbouring
    // junctions would meet in a pale blob in the road; a tip beside a missing arm keeps
    // its kerb.
    if (count >= 3 && static_cast<int>(byU.Class) <= static_cast<int>(RoadClass::Kerb) &&
        static_cast<int>(byV.Class) <= static_cast<int>(RoadClass::Kerb)) {
        bool armU = u < s / 2 ? ul : dr, armV = v < s / 2 ? ur : dl;
        RoadClass c = armU && armV ? RoadClass::Asphalt : RoadClass::Kerb;
        byU.Class = byV.Class = c;
    }
    RoadPoint first = prefer == Axis::V ? byV : byU, second = prefer == Axis::V ? byU : byV;
    if (static_cast<int>(second.Class) > static_cast<int>(first.Class)) return second;
    return first;
}

// The traffic index of a lane pixel. The phase counts along the lane in screen space (x + 2y
// along u, x - 2y along v), a whole turn of eight per cell, so every lane carries one car per
// cell, two phases long, whose ends lie along the other axis like the front and back of a car
// seen from above; since a neighbour cell lies half a tile across and half down, the count
// carries on over cell edges. Lanes on the far side of a road's middle rise, the near ones
// fall, so the cars run one way on each side.
int16_t LaneIndex(int tileW, Axis band, float u, float v, float s, int px, int py) {
    // A small lane has one pixel a column and four a cell; every other phase on them keeps
    // exactly two of the four dark at every step, so a car moves and never blinks out.
    if (tileW < 16) return static_cast<int16_t>(SmallTraffic + 2 * (((px % 4) + 4) % 4));
    // Small roads have room for one lane only, which runs one way.
    bool rising = tileW < 16 || (band == Axis::V ? u > s / 2 : v > s / 2);
    int along = band == Axis::V ? px - 2 * py : px + 2 * py;
    along = ((along % tileW) + tileW) % tileW;
    int phase = along * 8 / tileW;
    // Small lanes carry the dark-blue cars too, as a two-pixel dash along the lane: black
    // single pixels there read as holes in the road.
    const int16_t base = Traffic;
    return static_cast<int16_t>(base + (rising ? phase : 7 - phase));
}

// The pixels of an n-cell diamond with their ground coordinates, in this size's units.
struct DiamondPixel {
    int X, Y;
    float U, V;
};

std::vector<DiamondPixel> DiamondPixels(int tileW, int cells) {
    std::vector<DiamondPixel> out;
    const int w = tileW * cells, h = w / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InDiamond(x, y, w, h)) continue;
            float d = (x + 0.5f - w / 2.0f) / 2, e = y + 0.5f;
            out.push_back({x, y, (d + e) / 2, (e - d) / 2});
        }
    return out;
}

Picture BlankDiamond(int tileW, int cells) {
    Picture pic;
    pic.Width = tileW * cells;
    pic.Height = pic.Width / 2;
    pic.Pixels.assign(static_cast<std::size_t>(pic.Width) * pic.Height, TransparentPixel);
    return pic;
}

// The paved verge beside a road and between the arms of a bend: a pale stone a step below
// the kerb, so that a road keeps its edge on any desktop without a line of lawn.
int16_t VergeAt(int x, int y, uint32_t seed) {
    uint32_t r = Hash(x, y, seed) % 100;
    return r < 12 ? 159 : 158;
}

// Lays pic over base where pic is drawn, aligned at the bottom.
void Overlay(Picture& base, const Picture& top) {
    int dy = base.Height - top.Height;
    for (int y = 0; y < top.Height; ++y)
        for (int x = 0; x < top.Width; ++x)
            if (top.At(x, y) != TransparentPixel && y + dy >= 0) base.At(x, y + dy) = top.At(x, y);
}

// A pale verge melts into a white desktop: at every size its outer row along the tile sides
// the road does not cross is a mid grey, which holds on white and on a dark desktop reads as
// the verge's shade, not as a line; a large road's straights wear it along their whole
// length. A medium road's asphalt, its pale kerb and a mid-grey desktop are nearly one
// value, so there every road pixel at an outer edge of the road, beside the verge or at a
// tile side the road does not cross, is a dark kerb two steps under the asphalt. The sides
// a road crosses to its neighbours stay open, so pieces still join.
constexpr int16_t MediumKerbEdge = 167, VergeEdge = 160;

void EdgeRoad(Picture& pic, int tileW, int mask, float s, const RoadProfile& p) {
    const int w = pic.Width, h = pic.Height;
    std::vector<RoadClass> cls(static_cast<std::size_t>(w) * h, RoadClass::Grass);
    std::vector<char> inside(cls.size(), 0);
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
        cls[d.Y * w + d.X] = ClassifyRoad(mask, s, d.U, d.V, p).Class;
        inside[d.Y * w + d.X] = 1;
    }
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
        const bool verge = cls[d.Y * w + d.X] == RoadClass::Grass;
        // The tile side a pixel lies nearest, as a bit of the mask: ul, ur, dr, dl.
        const float side[4] = {d.U, d.V, s - d.U, s - d.V};
        const int nearest = static_cast<int>(std::min_element(side, side + 4) - side);
        bool rim = false, besideVerge = false;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int x = d.X + dx, y = d.Y + dy;
            const bool in = x >= 0 && y >= 0 && x < w && y < h && inside[y * w + x];
            if (!in && !(mask & (1 << nearest))) rim = true;
            if (in && cls[y * w + x] == RoadClass::Grass) besideVerge = true;
        }
        if (verge || tileW >= 32) {
            if (rim) pic.At(d.X, d.Y) = VergeEdge;
        } else if (tileW == 16 && (rim || besideVerge)) {
            pic.At(d.X, d.Y) = MediumKerbEdge;
        }
    }
}

}  // namespace

int RoadMask(int tileId) {
    switch (tileId) {
        case 29: return 2 | 8;
        case 30: return 1 | 4;
        case 31: return 1;
        case 32: return 2;
        case 33: return 4;
        case 34: return 8;
        case 35: return 2 | 4;
        case 36: return 4 | 8;
        case 37: return 1 | 8;
        case 38: return 1 | 2;
        case 39: return 1 | 2 | 4;
        case 40: return 2 | 4 | 8;
        case 41: return 1 | 4 | 8;
        case 42: return 1 | 2 | 8;
        case 43: return 15;
        default: return 0;
    }
}

Picture DrawRoad(int tileW, int mask) {
    const float s = tileW / 4.0f;
    const RoadProfile p = ProfileFor(tileW);
    Picture pic = BlankDiamond(tileW, 1);
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
        int16_t colour = 165;  // asphalt
        switch (ClassifyRoad(mask, s, d.U, d.V, p).Class) {
            case RoadClass::Grass: colour = VergeAt(d.X, d.Y, 29); break;
            case RoadClass::Kerb:
                colour = tileW < 16 ? (d.Y < tileW / 4 ? SmallKerb : SmallShadedKerb) : 157;
                break;
            case RoadClass::Lane: colour = KeyColour; break;
            case RoadClass::Asphalt:
                if (tileW < 16) colour = SmallAsphalt;
                break;
        }
        pic.At(d.X, d.Y) = colour;
    }
    EdgeRoad(pic, tileW, mask, s, p);
    return pic;
}

// The overlay of a number serves every road piece that uses it; its pixels lie only where
// one of those pieces marks a lane, so the keyed draw finds KeyColour under each of them.
Picture DrawRoadOverlay(int tileW, int overlay) {
    static const int OverlayOfPiece[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 2, 1, 2};
    const float s = tileW / 4.0f;
    const RoadProfile p = ProfileFor(tileW);
    // The pieces whose through road runs along v give its lanes the way.
    const Axis prefer = overlay == 1 ? Axis::V : Axis::U;
    Picture pic = BlankDiamond(tileW, 1);
    for (const DiamondPixel& d : DiamondPixels(tileW, 1))
        for (int piece = 29; piece <= 43; ++piece) {
            if (OverlayOfPiece[piece - 29] != overlay) continue;
            RoadPoint rp = ClassifyRoad(RoadMask(piece), s, d.U, d.V, p, prefer);
            if (rp.Class != RoadClass::Lane) continue;
            pic.At(d.X, d.Y) = LaneIndex(tileW, rp.Band, d.U, d.V, s, d.X, d.Y);
            break;
        }
    return pic;
}

Picture DrawFlatWater(int tileW) {
    Picture pic = BlankDiamond(tileW, 1);
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) pic.At(d.X, d.Y) = static_cast<int16_t>(WaterPixel(d.X, d.Y));
    return pic;
}

Picture DrawDeepWater(int tileW) {
    Scene scene;
    scene.TileW = tileW;
    scene.TileH = tileW / 2;
    scene.Shadows = false;
    Build b(scene);
    b.Patch(GroundKind::Water, 0, 0, 8, 8, 200, 200, 200);
    // The front: a raised body of water with a foaming crest.
    Shape& body = b.Glow(ShapeKind::Box, 0, 0, 8, 8, 0, 6, 138);
    body.Outline = false;
    Picture pic = RenderScene(scene);
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            int16_t& c = pic.At(x, y);
            if (c == TransparentPixel) continue;
            uint32_t r = Hash(x, y, 284) % 100;
            // Foam along the crest, the raised front darker than the water behind it, and
            // running crests of the cycling blues over all of it.
            bool crest = y == 0 || pic.At(x, y - 1) == TransparentPixel;
            bool front = y + 1 < pic.Height && y >= pic.Height - tileW / 2 && !InDiamond(x, y - (pic.Height - tileW / 2), tileW, tileW / 2);
            if (crest) c = r < 60 ? 154 : 83;
            else if (r < 6) c = 83;
            else c = static_cast<int16_t>(WaterPixel(x, y));
            if (front && c == 138) c = 139;
        }
    return pic;
}

Picture DrawRubble(int tileW, int stage) {
    Scene scene;
    scene.TileW = tileW;
    scene.TileH = tileW / 2;
    scene.Seed = 100 + stage;
    scene.Rim = true;
    Build b(scene);
    b.Ground(GroundKind::Speckle, 119, 121, 127);
    b.Patch(GroundKind::Speckle, 1, 1, 7, 7, 120, 166, 128, true);  // scorched in the middle
    const Ramp* paints[4] = {&ramp::Concrete, &ramp::Brick, &ramp::Charcoal, &ramp::Wood};
    // Low heaps of broken stuff, then slabs, bricks and charred beams lying about.
    const Ramp heap{{158, 159, 160, 163, 164}};
    for (int i = 0; i < 2 + stage / 2; ++i) {
        uint32_t h = Hash(i, stage, 5);
        float u = 2.2f + (h % 30) / 10.0f, v = 2.2f + ((h / 30) % 30) / 10.0f, r = 1.3f + (h % 4) * 0.2f;
        b.Round(ShapeKind::Ellipsoid, u - r, v - r, u + r, v + r, -3, 1.5f + stage * 0.7f, i % 2 ? heap : ramp::Wood);
    }
    int pieces = 3 + stage * 2;
    for (int i = 0; i < pieces; ++i) {
        uint32_t h = Hash(i, stage, 11);
        float u = 1 + (h % 50) / 10.0f, v = 1 + ((h / 50) % 50) / 10.0f;
        bool beam = i % 4 == 3;
        float du = beam ? ((h >> 8) % 2 ? 3.0f : 0.5f) : 0.5f + (h % 3) * 0.5f;
        float dv = beam ? ((h >> 8) % 2 ? 0.5f : 3.0f) : 0.5f + ((h >> 4) % 3) * 0.5f;
        float z = beam ? 1 : 1 + (h / 7) % (1 + stage);
        b.Box(u, v, std::min(7.5f, u + du), std::min(7.5f, v + dv), 0, z, beam ? ramp::DarkWood : *paints[(h / 3) % 4]);
    }
    return RenderScene(scene);
}

// Tongues of fire over the rubble of the same stage. Each tongue's indices grow downward
// (195 at the tip, 198 at the root), so the colours climb as the palette cycles.
Picture DrawFlames(int tileW, int stage) {
    Picture out = DrawRubble(tileW, stage);
    const int tileH = tileW / 2;
    const int limit = out.Height + tileH;  // a tile above the rubble keeps the marked area valid
    Picture tall;
    tall.Width = out.Width;
    tall.Height = limit;
    tall.Pixels.assign(static_cast<std::size_t>(tall.Width) * tall.Height, TransparentPixel);
    Overlay(tall, out);
    const int base = limit - tileH;  // the diamond's top row
    int tongues = 3 + stage + tileW / 8;
    struct Tongue {
        float X, Y, W, H;
    };
    std::vector<Tongue> list;
    for (int i = 0; i < tongues; ++i) {
        uint32_t h = Hash(i, stage, 396 + tileW);
        float x = tileW * (0.2f + 0.6f * (h % 100) / 100.0f);
        float depth = (h / 100 % 100) / 100.0f;  // 0 far .. 1 near
        float halfRow = std::fabs(x - tileW / 2.0f) / (tileW / 2.0f);
        float y = base + tileH * (0.25f + 0.5f * depth) + (1 - halfRow) * tileH * 0.1f;
        float w = tileW * (0.08f + 0.05f * ((h >> 12) % 4)) + 1;
        float room = y - 1;
        float ht = std::min(room, (limit - tileH * 0.6f) * (0.45f + 0.5f * ((h >> 16) % 100) / 100.0f));
        list.push_back({x, y, w, ht});
    }
    std::sort(list.begin(), list.end(), [](const Tongue& a, const Tongue& b) { return a.Y < b.Y; });
    for (const Tongue& t : list)
        for (int py = 0; py < tall.Height; ++py)
            for (int px = 0; px < tall.Width; ++px) {
                float rise = (t.Y - (py + 0.5f)) / t.H;  // 0 at the root, 1 at the tip
                if (rise < -0.15f || rise > 1) continue;
                float half = t.W * (rise < 0 ? 1 : std::pow(1 - rise, 0.8f));
                float wobble = std::sin(py * 0.9f + t.X) * 0.6f;
                if (std::fabs(px + 0.5f - t.X - wobble * rise * t.W * 0.5f) > half) continue;
                // Yellow in the low middle of a tongue, red towards its edges and tip.
                float edge = std::fabs(px + 0.5f - t.X) / std::max(1.0f, half);
                float heat = std::max(0.0f, rise) * 0.8f + edge * 0.7f + (Hash(px, py, 7) % 4) * 0.08f;
                // The hot heart of a tongue burns steady yellow and orange; the flickering
                // colours, half of whose phases are dark, are kept to its edges and tip.
                if (heat < 0.3f) {
                    tall.At(px, py) = 48;
                    continue;
                }
                if (heat < 0.6f) {
                    tall.At(px, py) = heat < 0.45f ? 49 : 36;
                    continue;
                }
                int k = std::min(3, static_cast<int>((heat - 0.6f) * 5.0f));
                tall.At(px, py) = static_cast<int16_t>(198 - k);
            }
    return tall;
}

Picture DrawZoneLot(int tileW, int zone) {
    // Soft, even colours, so a field of lots reads as land marked out and not as a grid:
    // residential a lawn, industrial an ochre gravel, each an even dither of two tones with a
    // few flecks of a third.
    int group = (zone - 1) / 2;
    Picture pic = BlankDiamond(tileW, 1);
    if (tileW < 16) {
        // At the small size a field of empty lots is as large as a district and louder than the
        // buildings growing on it: each zone is a quiet earth tone a step from its neighbours',
        // residential a sage of grass gone grey with dust (the houses' lawns are brighter),
        // industrial a brown-grey gravel (the works' yards are plain dark grey), commercial a
        // grey with a cast of lilac. A few flecks of a third tone keep each a surface.
        static const int16_t Quiet[3][3] = {{63, 162, 120}, {90, 162, 160}, {120, 163, 164}};
        const int16_t* q = Quiet[group];
        for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
            const uint32_t r = Hash(d.X, d.Y, 290 + zone) % 100;
            pic.At(d.X, d.Y) = r < 12 ? q[2] : ((d.X + d.Y) % 2 ? q[1] : q[0]);
        }
        return pic;
    }
    if (group == 1) {
        // Commercial: a cool blue-grey that no finished lot wears (paving is plain grey,
        // water a clear blue), marked out by a dash along each of its lower sides, which in a
        // field of lots meets the next lot's into a dashed grid of plots for sale.
        const int h = tileW / 2, side = h / 2;
        for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
            // One dash in the middle of each side, so the grid breaks at every corner.
            const int k = d.Y - side;
            const bool dash = tileW >= 16 && OnLowerRim(d.X, d.Y, tileW, h) && k >= side / 4 && k < side - side / 4;
            int16_t c = (d.X + d.Y) % 2 ? CommercialLot[1] : CommercialLot[0];
            if (dash) c = CommercialLot[2];
            pic.At(d.X, d.Y) = c;
        }
        return pic;
    }
    static const int16_t Fill[3][3] = {{62, 63, 117}, {0, 0, 0}, {52, 118, 51}};
    const int16_t* f = Fill[group];
    if (tileW >= 32) {
        // At the large size a bright even lawn reads as a finished park: the residential lot
        // is rough ground, dark green and bare earth evenly mixed with tufts of grass, and it
        // and the industrial gravel are pegged out like the commercial lot, a string dash along
        // each lower side that meets the neighbours' into a grid of plots waiting for building.
        static const int16_t Large[3][4] = {{63, 120, 62, 116}, {0, 0, 0, 0}, {52, 118, 120, 121}};
        const int16_t* g = Large[group];
        const int h = tileW / 2, side = h / 2;
        for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
            const uint32_t r = Hash(d.X, d.Y, 290 + zone) % 100;
            int16_t c = r < 14 ? g[2] : ((d.X + d.Y) % 2 ? g[1] : g[0]);
            const int k = d.Y - side;
            if (OnLowerRim(d.X, d.Y, tileW, h) && k >= side / 4 && k < side - side / 4) c = g[3];
            pic.At(d.X, d.Y) = c;
        }
        return pic;
    }
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
        uint32_t r = Hash(d.X, d.Y, 290 + zone) % 100;
        pic.At(d.X, d.Y) = r < 10 ? f[2] : ((d.X + d.Y) % 2 ? f[1] : f[0]);
    }
    return pic;
}

Picture DrawPlainLot(int tileW, int cells) {
    Picture pic = BlankDiamond(tileW, cells);
    for (const DiamondPixel& d : DiamondPixels(tileW, cells))
        pic.At(d.X, d.Y) = (Hash(d.X, d.Y, 5) % 100) < 20 ? 120 : 119;
    return pic;
}

}  // namespace gw::art
