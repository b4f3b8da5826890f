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
// A road is a plain grey band, not a pattern of single pixels: alternating pale and dark
// pixels read as a dotted wire or as railway track at 1:1 and outshout every building. A
// small road has no room for a kerb and an outline: a light kerb there is the grey of a
// grey wallpaper and leaves only the cars to show the street. It is a mid grey band near
// the lane's own grey, so the lane's stair does not hatch it into sleepers, between two dark
// outline rows, the lower one the darker (lit from the upper left), which hold on a mid-grey
// desktop on both sides; on a dark desktop the band and its lane carry it.
constexpr int16_t SmallKerb = 168, SmallAsphalt = 163, SmallShadedKerb = 169;
// A medium road is the large one's asphalt with a light grey kerb row along its upper side,
// inside an outline two steps darker than the asphalt: dark enough to hold on white, never
// black. Its lower side is shaded as every road's is, the kerb there as dark as the outline,
// and the outline under it a step darker still, so on a light or mid grey wallpaper the band
// keeps a dark edge below and does not fall apart into the rows of its lane dots. A large
// road's lower kerb is the same dark edge.
constexpr int16_t RoadKerb = 158, RoadAsphalt = 165, RoadEdge = 167, ShadedKerb = 167, ShadedEdge = 168;
// Two dark-blue entries in eight, taken every other phase: one car pixel in four lane pixels,
// traffic and not the dotted line that half the lane dark makes.
constexpr int16_t SmallTraffic = 171;

enum class RoadClass { Grass, Edge, Kerb, Asphalt, Lane };
enum class Axis { None, U, V };

struct RoadProfile {
    float Edge0, Kerb0, Asphalt0, Lane0, Lane1;  // from a road edge inward, in this size's units
};

RoadProfile ProfileFor(int tileW) {
    // A large lane is one pixel row, so a car is a short dash and not a block.
    if (tileW >= 32) return {0.5f, 0.5f, 1.0f, 2.25f, 2.75f};
    // A medium road is eight rows across: edge, kerb, lane, two of asphalt, lane, kerb, edge;
    // the two ways' lanes side by side would run their cars together into blobs.
    if (tileW >= 16) return {0.0f, 0.5f, 1.0f, 1.0f, 1.5f};
    // A small road is laid pixel by pixel (DrawSmallRoad); this is its band in ground units.
    return {0.0f, 0.0f, 0.5f, 0.75f, 1.25f};
}

// The class of a point at cross distance w from one edge of a road of width s.
RoadClass Across(const RoadProfile& p, float w, float s) {
    float d = std::min(w, s - w);
    if (d < p.Edge0) return RoadClass::Grass;
    if (d < p.Kerb0) return RoadClass::Edge;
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
        // A bend's lanes are laid pixel by pixel along the arc (see CornerLanes) from the
        // medium size up; here they are asphalt, and the small bend keeps its band rule.
        out.Class = Across(p, r, s);
        if (s >= 4 && out.Class == RoadClass::Lane) out.Class = RoadClass::Asphalt;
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
        RoadClass ring = r < half - p.Asphalt0 ? RoadClass::Asphalt
                         : r < half - p.Kerb0  ? RoadClass::Kerb
                         : r < half - p.Edge0  ? RoadClass::Edge
                                               : RoadClass::Grass;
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
// cell, two phases long; since a neighbour cell lies half a tile across and half down, the
// count carries on over cell edges. Lanes on the far side of a road's middle rise, in the
// block with black cars, the near ones fall, in the block with dark-blue cars, so the cars
// run one way on each side and the two ways tell apart. The near lanes' count is set four
// phases on, so the two ways' cars are not laid out in pairs across the road: they meet and
// part as they pass, instead of starting abreast.
constexpr int16_t OncomingTraffic = 179;
constexpr int OncomingShift = 4;

int16_t LaneIndex(int tileW, Axis band, float u, float v, float s, int px, int py) {
    // A small lane has one pixel a column and four a cell; every other phase on them keeps
    // exactly one of the four dark at every step, so a car moves and never blinks out.
    if (tileW < 16) return static_cast<int16_t>(SmallTraffic + 2 * (((px % 4) + 4) % 4));
    bool rising = band == Axis::V ? u > s / 2 : v > s / 2;
    int along = band == Axis::V ? px - 2 * py : px + 2 * py;
    along = ((along % tileW) + tileW) % tileW;
    int phase = along * 8 / tileW;
    if (rising) return static_cast<int16_t>(OncomingTraffic + phase);
    return static_cast<int16_t>(Traffic + (7 - phase + OncomingShift) % 8);
}

// A bend's lanes. Each lane follows its arc in steps of two pixels side by side in a row, as
// a straight lane does, one phase a step, so a car keeps its size all round the bend instead
// of thinning to a dot or a stroke where the arc turns steep. At each end the lane takes the
// phase the straight beyond has there, so the cars run on into the next piece; a lane keeps
// the way it runs, and changes from one side's cars to the other's halfway round.
struct LanePixel {
    int X, Y;
    int16_t Index;
};

using Chain = std::vector<std::pair<int, int>>;

// The pixels an arc of radius r about (cu, cv) passes through, in order, thinned to one
// pixel wide by dropping the inner pixel of every L step.
Chain ArcChain(int tileW, float cu, float cv, float du, float dv, float r) {
    Chain c;
    const int w = tileW, h = tileW / 2;
    for (int i = 0; i <= 4000; ++i) {
        const float t = 1.57079633f * i / 4000;
        const float u = cu + du * r * std::cos(t), v = cv + dv * r * std::sin(t);
        const int x = static_cast<int>(std::floor(2 * (u - v) + w / 2.0f));
        const int y = static_cast<int>(std::floor(u + v));
        if (!InDiamond(x, y, w, h)) continue;
        if (c.empty() || c.back() != std::pair{x, y}) c.push_back({x, y});
    }
    for (std::size_t i = 1; i + 1 < c.size();) {
        const bool corner = std::abs(c[i - 1].first - c[i + 1].first) <= 1 && std::abs(c[i - 1].second - c[i + 1].second) <= 1;
        if (corner) c.erase(c.begin() + static_cast<long>(i));
        else ++i;
    }
    return c;
}

float RadiusAt(int tileW, float cu, float cv, int x, int y) {
    const float d = (x + 0.5f - tileW / 2.0f) / 2, e = y + 0.5f;
    const float u = (d + e) / 2 - cu, v = (e - d) / 2 - cv;
    return std::sqrt(u * u + v * v);
}

// Cuts a lane's chain into steps: a row's run of pixels in pairs (an odd one joins the last
// pair), and a lone pixel, where the arc runs steep, paired with its neighbour on the side
// towards the road's middle, away from the kerb.
std::vector<Chain> LaneSteps(const Chain& c, int tileW, int mask, float cu, float cv) {
    const float middle = tileW / 8.0f;
    // Only the asphalt between the kerbs takes a lane.
    auto paved = [&](int x, int y) {
        if (!InDiamond(x, y, tileW, tileW / 2)) return false;
        const float d = (x + 0.5f - tileW / 2.0f) / 2, e = y + 0.5f;
        return ClassifyRoad(mask, tileW / 4.0f, (d + e) / 2, (e - d) / 2, ProfileFor(tileW)).Class == RoadClass::Asphalt;
    };
    std::vector<Chain> steps;
    for (std::size_t i = 0; i < c.size();) {
        std::size_t j = i;
        while (j + 1 < c.size() && c[j + 1].second == c[i].second) ++j;
        const auto [x, y] = c[i];
        if (j == i) {
            int side = std::fabs(RadiusAt(tileW, cu, cv, x - 1, y) - middle) < std::fabs(RadiusAt(tileW, cu, cv, x + 1, y) - middle) ? -1 : 1;
            if (!paved(x + side, y)) side = -side;
            if (paved(x + side, y)) steps.push_back({{x, y}, {x + side, y}});
            else steps.push_back({{x, y}});
        } else {
            for (std::size_t a = i; a + 1 <= j; a += 2) steps.push_back({c[a], c[a + 1]});
            if ((j - i) % 2 == 0) steps.back().push_back(c[j]);
        }
        i = j + 1;
    }
    return steps;
}

int16_t StraightIndexAt(int tileW, Axis band, int x, int y) {
    const float s = tileW / 4.0f;
    const float d = (x + 0.5f - tileW / 2.0f) / 2, e = y + 0.5f;
    return LaneIndex(tileW, band, (d + e) / 2, (e - d) / 2, s, x, y);
}

int CarBlock(int16_t index) { return index >= OncomingTraffic ? OncomingTraffic : Traffic; }

std::vector<LanePixel> CornerLanes(int tileW, int mask) {
    const float s = tileW / 4.0f;
    const RoadProfile p = ProfileFor(tileW);
    const float cu = (mask & 4) ? s : 0, cv = (mask & 8) ? s : 0;
    const float du = cu > 0 ? -1 : 1, dv = cv > 0 ? -1 : 1;
    const float mid = (p.Lane0 + p.Lane1) / 2;
    const int step = 32 / tileW;  // phases a step moves on a straight
    std::vector<LanePixel> out;
    for (float r : {mid, s - mid}) {
        const std::vector<Chain> steps = LaneSteps(ArcChain(tileW, cu, cv, du, dv, r), tileW, mask, cu, cv);
        const int n = static_cast<int>(steps.size());
        if (n < 2) continue;
        // The chain starts on the tile side across v, where the road runs along v, and ends
        // on the side across u. A far lane's phase rises along the screen and a near one's
        // falls, so going in from the side across v it moves on the way v runs, or against.
        auto indexAt = [&](Axis band, int i) { return StraightIndexAt(tileW, band, steps[i][0].first, steps[i][0].second); };
        auto kAt = [&](Axis band, int i) { return indexAt(band, i) - CarBlock(indexAt(band, i)); };
        const int blockA = CarBlock(indexAt(Axis::V, 0)), blockB = CarBlock(indexAt(Axis::U, n - 1));
        const int k0 = kAt(Axis::V, 0);
        const int sign = (blockA == OncomingTraffic ? -1 : 1) * static_cast<int>(dv);
        // The phases the lane moves on between its ends are fixed by the straights beyond;
        // of those, the count nearest one a step.
        const int need = ((sign * (kAt(Axis::U, n - 1) - k0)) % 8 + 8) % 8;
        int delta = need;
        if (delta == 0) delta = 8;  // a lane that stood still would hold its cars
        while (std::abs(delta + 8 - (n - 1) * step) < std::abs(delta - (n - 1) * step)) delta += 8;
        for (int i = 0; i < n; ++i) {
            const int k = k0 + sign * ((i * delta * 2 + (n - 1)) / (2 * (n - 1)));
            const int block = i < n / 2 ? blockA : blockB;
            for (const auto& [x, y] : steps[i]) out.push_back({x, y, static_cast<int16_t>(block + ((k % 8) + 8) % 8)});
        }
    }
    return out;
}

bool IsBend(int mask) { return mask == (2 | 4) || mask == (4 | 8) || mask == (1 | 8) || mask == (1 | 2); }

// Whether (u, v) lies in the ground outside a bend's outer kerb and verge, the corner the
// road turns away from.
bool InBendWedge(int mask, float s, float u, float v) {
    if (!IsBend(mask)) return false;
    const float cu = (mask & 4) ? s : 0, cv = (mask & 8) ? s : 0;
    return std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv)) >= s;
}

// The wedge is a wide patch where a straight has only a verge row, so it takes a dark
// stone near the asphalt's, darker than any verge: in the verge's pale grey it was the one
// light patch in a street of dark roads. Its rims along the tile sides are a step lit above
// and the dark ground rim below, so it still reads as ground on its own edges.
constexpr int16_t WedgeFill = 164, WedgeLit = 162;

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

// The paved verge beside a road and outside a bend: a mid stone two steps under the kerb,
// so the kerb still outlines the road against it, and the wedge outside a bend reads as
// pavement and not as a pale blob beside a lot or on a light desktop.
int16_t VergeAt(int x, int y, uint32_t seed) {
    uint32_t r = Hash(x, y, seed) % 100;
    return r < 12 ? 159 : 160;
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
// length. A medium road's band ends in a dark outline outside its kerb; where a bend or a
// junction's tip brings the kerb itself to the verge or to a tile side the road does not
// cross, that pixel takes the edge too, so the outline never breaks. The sides a road
// crosses to its neighbours stay open, so pieces still join.
constexpr int16_t MediumKerbEdge = RoadEdge, VergeEdge = 160, VergeLit = 159, VergeShade = 162;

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
        const bool upper = nearest == 0 || nearest == 1;  // the lower right side is nearest 2
        bool rim = false, besideVerge = false;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int x = d.X + dx, y = d.Y + dy;
            const bool in = x >= 0 && y >= 0 && x < w && y < h && inside[y * w + x];
            if (!in && !(mask & (1 << nearest))) rim = true;
            if (in && cls[y * w + x] == RoadClass::Grass) besideVerge = true;
        }
        if (verge) {
            // The verge is ground like a lot's: lit along the tile's upper sides, shaded
            // along its lower ones.
            const bool wedge = tileW >= 16 && InBendWedge(mask, s, d.U, d.V);
            if (rim && upper) pic.At(d.X, d.Y) = wedge ? WedgeLit : VergeLit;
            else if (rim) pic.At(d.X, d.Y) = LowerRimOf(wedge ? WedgeFill : VergeShade, nearest == 2, tileW);
        } else if (tileW >= 32) {
            if (rim) pic.At(d.X, d.Y) = upper ? VergeEdge : LowerRimOf(VergeEdge, nearest == 2, tileW);
        } else if (tileW == 16 && (rim || besideVerge)) {
            // Beside the verge a kerb keeps the side it faces: the shaded one takes the
            // darker edge.
            const int16_t was = pic.At(d.X, d.Y);
            const bool shaded = rim ? !upper : was == ShadedKerb || was == ShadedEdge;
            pic.At(d.X, d.Y) = shaded ? ShadedEdge : MediumKerbEdge;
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

// Whether a kerb pixel bounds its road from above: half a row up the screen lies less road
// than half a row down. Where both ways are alike (a tip), the upper half of the tile is.
bool FacesUp(int mask, float s, const DiamondPixel& d, const RoadProfile& p) {
    const float half = 0.25f;
    const int up = static_cast<int>(ClassifyRoad(mask, s, d.U - half, d.V - half, p).Class);
    const int down = static_cast<int>(ClassifyRoad(mask, s, d.U + half, d.V + half, p).Class);
    if (up != down) return up < down;
    return d.Y < s;
}

// A small road is a ribbon two pixels deep in every column between its two outlines, and at
// 8x4 a tile holds just its middle and one two-pixel end of the ribbon at each side it
// crosses. Every piece, bend, junction and crossing alike, is the middle plus the ends of its
// arms and outline everywhere else: so a junction is no wider than the roads that meet in it,
// the tips between its arms are outline, and each outline runs on as an unbroken 2:1 stair.
// The lane is the upper pixel of every column, so it runs parallel to the outlines as the
// road's lit edge and never zigzags from one outline to the other; the middle's upper pair is
// lane on every piece, so the lanes of all arms run on through a junction.
struct SmallEnd {
    int Bit, X, Y;
    bool Lane;
};
constexpr SmallEnd SmallEnds[4] = {{1, 1, 1, false}, {2, 5, 1, false}, {4, 5, 2, true}, {8, 1, 2, true}};

Picture DrawSmallRoad(int mask) {
    constexpr int w = 8;
    Picture pic = BlankDiamond(w, 1);
    for (const DiamondPixel& d : DiamondPixels(w, 1)) pic.At(d.X, d.Y) = d.Y < 2 ? SmallKerb : SmallShadedKerb;
    for (int x : {3, 4}) {
        pic.At(x, 1) = KeyColour;
        pic.At(x, 2) = SmallAsphalt;
    }
    for (const SmallEnd& e : SmallEnds) {
        if (!(mask & e.Bit)) continue;
        for (int x : {e.X, e.X + 1}) pic.At(x, e.Y) = e.Lane ? KeyColour : SmallAsphalt;
    }
    return pic;
}

Picture DrawRoad(int tileW, int mask) {
    if (tileW < 16) return DrawSmallRoad(mask);
    const float s = tileW / 4.0f;
    const RoadProfile p = ProfileFor(tileW);
    Picture pic = BlankDiamond(tileW, 1);
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
        int16_t colour = tileW >= 32 ? 165 : RoadAsphalt;
        switch (ClassifyRoad(mask, s, d.U, d.V, p).Class) {
            case RoadClass::Grass: colour = InBendWedge(mask, s, d.U, d.V) ? WedgeFill : VergeAt(d.X, d.Y, 29); break;
            case RoadClass::Edge: colour = FacesUp(mask, s, d, p) ? RoadEdge : ShadedEdge; break;
            case RoadClass::Kerb:
                if (!FacesUp(mask, s, d, p)) colour = ShadedKerb;
                else colour = tileW >= 32 ? 157 : RoadKerb;
                break;
            case RoadClass::Lane: colour = KeyColour; break;
            case RoadClass::Asphalt: break;
        }
        pic.At(d.X, d.Y) = colour;
    }
    if (IsBend(mask))
        for (const LanePixel& l : CornerLanes(tileW, mask)) pic.At(l.X, l.Y) = KeyColour;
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
    if (tileW < 16) {
        for (int piece = 29; piece <= 43; ++piece) {
            if (OverlayOfPiece[piece - 29] != overlay) continue;
            const Picture road = DrawSmallRoad(RoadMask(piece));
            for (const DiamondPixel& d : DiamondPixels(tileW, 1))
                if (road.At(d.X, d.Y) == KeyColour) pic.At(d.X, d.Y) = LaneIndex(tileW, Axis::None, d.U, d.V, s, d.X, d.Y);
        }
        return pic;
    }
    if (overlay >= 7) {
        for (const LanePixel& l : CornerLanes(tileW, RoadMask(28 + overlay))) pic.At(l.X, l.Y) = l.Index;
        return pic;
    }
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

// The flood's front lies on the ground like the water behind it, one or two pixels proud at
// most: a taller body with side faces reads as a crate of water, not as water spreading. It is
// darker than still water, deeper, with the same running crests; along its two lower sides
// a one-pixel rim of foam glints, and under that only a thin dark lip where it spills forward.
constexpr int16_t DeepWater = 139, DeepTrough = 141, DeepLip = 142, DeepFoam = 84;

int DeepWaterProud(int tileW) { return tileW >= 32 ? 2 : 1; }

int16_t DeepWaterPixel(int x, int y) {
    const int c = WaterPixel(x, y);
    if (c >= 200) return static_cast<int16_t>(c);
    return c == 139 ? DeepTrough : DeepWater;
}

Picture DrawDeepWater(int tileW) {
    const int tileH = tileW / 2, proud = DeepWaterProud(tileW);
    Picture pic;
    pic.Width = tileW;
    pic.Height = tileH + proud;
    pic.Pixels.assign(static_cast<std::size_t>(pic.Width) * pic.Height, TransparentPixel);
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < tileW; ++x) {
            int16_t& c = pic.At(x, y);
            if (InDiamond(x, y, tileW, tileH)) {
                // The foam breaks in glints: pale spray between pixels of the cycling
                // blues, whose index runs along the rim so the glint travels.
                if (OnLowerRim(x, y, tileW, tileH))
                    c = Hash(x, y, 284) % 100 < 40 ? DeepFoam : static_cast<int16_t>(200 + (x & 7));
                else
                    c = DeepWaterPixel(x, y);
                continue;
            }
            for (int j = 1; j <= proud; ++j)
                if (y - j >= 0 && InDiamond(x, y - j, tileW, tileH)) c = DeepLip;
        }
    return pic;
}

// A cleared lot in four stages, from the fresh ruin to the levelled plot: a tall heap of
// broken concrete with a charred beam on a scorched patch; a lower heap with blocks thrown
// round it; a few blocks left on raked dirt; flat dirt with a weed or two. Each stage keeps
// the footprint's height, so the flames over it keep their marked size.
constexpr Ramp RubbleConcrete{{159, 160, 162, 164, 165}};
// The mound of crushed stuff under the slabs: a dusty grey-brown, darker than the slabs.
constexpr Ramp RubbleDust{{163, 164, 165, 166, 167}};
// Charred wood; its darkest tone stops at 130, whose rim shade is still a brown.
constexpr Ramp RubbleBurnt{{127, 128, 129, 130, 130}};
constexpr Ramp RubbleWeed{{70, 71, 72, 73, 74}};

struct RubbleBlock {
    float U, V, Du, Dv, Z;
    bool Burnt;
};

void LayRubbleBlocks(Build& b, const std::vector<RubbleBlock>& blocks) {
    for (const RubbleBlock& k : blocks)
        b.Box(k.U, k.V, k.U + k.Du, k.V + k.Dv, 0, k.Z, k.Burnt ? RubbleBurnt : RubbleConcrete);
}

// The fresh ruin: a tall mound of crushed stuff on a scorched patch, pale broken slabs
// poking out of it at odd heights and a charred beam lying across its top.
void LayFreshRuin(Build& b) {
    b.Patch(GroundKind::Dirt, 0.6f, 0.6f, 7.0f, 7.0f, 128, 166, 129, true);
    // Heights round up to whole units at the smaller sizes: what stands at the back stays
    // lower there so the heap keeps inside the footprint's box.
    const float k = b.Large() ? 1.0f : b.Small() ? 0.5f : 0.75f;
    b.Round(ShapeKind::Ellipsoid, 1.0f, 1.2f, 6.6f, 6.4f, -3, 6 * k, RubbleDust);
    b.Box(4.2f, 4.4f, 5.2f, 5.4f, 3, 6.2f, RubbleConcrete);
    b.Box(1.8f, 4.4f, 2.8f, 5.4f, 1.5f, 4.5f, RubbleConcrete);
    if (!b.Small()) b.Box(4.8f, 2.2f, 5.8f, 3.2f, 2.5f * k, 4.6f * k, RubbleConcrete);
    // A beam one unit thick is all outline below the large size.
    if (b.Large()) b.Box(3.2f, 2.0f, 4.0f, 5.8f, 4, 5, RubbleBurnt);
    b.Box(5.4f, 4.8f, 7.0f, 5.6f, 0, 1.5f, RubbleBurnt);
    LayRubbleBlocks(b, {{0.6f, 6.2f, 1, 1, 2, false}, {6.4f, 1.0f, 1, 1, 2, false}, {6.0f, 6.4f, 1, 1, 1, true}});
}

// The heap carted half away: a low mound, blocks strewn round it, a beam on the ground.
void LayCartedHeap(Build& b) {
    b.Patch(GroundKind::Dirt, 1.4f, 1.4f, 4.6f, 4.6f, 128, 166, 129, true);
    b.Round(ShapeKind::Ellipsoid, 1.4f, 1.6f, 4.4f, 4.2f, -2, 2.5f, RubbleDust);
    b.Box(2.2f, 2.4f, 3.6f, 3.4f, 1, 3.5f, RubbleConcrete);
    b.Box(5.2f, 1.2f, 7.2f, 2.0f, 0, 1, RubbleBurnt);
    LayRubbleBlocks(b, {{5.2f, 4.6f, 1.5f, 1, 2, false}, {1.4f, 5.8f, 1, 1, 2, false}, {4.0f, 6.4f, 1, 1, 1, true}});
}

// A few blocks left on bare, raked dirt.
void LayLastBlocks(Build& b) {
    b.Patch(GroundKind::Dirt, 1.5f, 4.5f, 4.0f, 7.0f, 127, 120, 128, true);
    LayRubbleBlocks(b, {{1.2f, 1.6f, 1.5f, 1, 2, false}, {5.4f, 2.4f, 1, 1, 1.5f, true}, {4.4f, 5.6f, 1, 1, 1, false}});
}

// Levelled: flat dirt with a weed or two coming up.
void LayLevelledLot(Build& b) {
    b.Round(ShapeKind::Ellipsoid, 1.8f, 4.6f, 2.8f, 5.6f, 0, 1.2f, RubbleWeed);
    b.Round(ShapeKind::Ellipsoid, 5.0f, 2.0f, 5.8f, 2.8f, 0, 1, RubbleWeed);
    if (b.Large()) b.Round(ShapeKind::Ellipsoid, 5.4f, 5.4f, 6.2f, 6.2f, 0, 1, RubbleWeed);
}

void LayRubbleStage(Build& b, int stage) {
    if (stage <= 1) LayFreshRuin(b);
    else if (stage == 2) LayCartedHeap(b);
    else if (stage == 3) LayLastBlocks(b);
    else LayLevelledLot(b);
}

// At 8x4 a rendered heap is a grey smear whatever its stage, so the small lot is laid by hand,
// a stage a shape: the heap over the whole lot; a low heap with a charred beam and one block
// beside it; a flat block and a slab standing up on bare dirt; the bare lot with one weed.
//   u lit upper rim, f dirt, l/r lower rims; A/B lit slab tops, C/D faces, E shade,
//   K dark gap, W charred wood, g/h a weed and its shade.
namespace {

Picture SmallRubble(int stage) {
    static const char* const Stages[4][5] = {
        {"...AB...", ".BAACWD.", ".CKDDEE.", "...EE...", nullptr},
        {"...uu...", ".uACfAu.", ".DEWfEr.", "...lr...", nullptr},
        {"....A...", "...uD...", ".uAfEuu.", ".lEffrr.", "...lr..."},
        {"...uu...", ".uugfuu.", ".llhfrr.", "...lr...", nullptr},
    };
    const char* const* rows = Stages[std::clamp(stage, 1, 4) - 1];
    int h = 0;
    while (h < 5 && rows[h]) ++h;
    Picture out;
    out.Width = 8;
    out.Height = h;
    out.Pixels.assign(static_cast<std::size_t>(8 * h), TransparentPixel);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 8; ++x) {
            int16_t c = TransparentPixel;
            switch (rows[y][x]) {
                case 'u': c = 119; break;
                case 'f': c = 121; break;
                case 'l': c = 127; break;
                case 'r': c = 128; break;
                case 'A': c = 159; break;
                case 'B': c = 160; break;
                case 'C': c = 162; break;
                case 'D': c = 164; break;
                case 'E': c = 165; break;
                case 'K': c = 167; break;
                case 'W': c = 129; break;
                case 'g': c = 70; break;
                case 'h': c = 72; break;
                default: break;
            }
            out.At(x, y) = c;
        }
    return out;
}

}  // namespace

Picture DrawRubble(int tileW, int stage) {
    if (tileW == 8) return SmallRubble(stage);
    Scene scene;
    scene.TileW = tileW;
    scene.TileH = tileW / 2;
    scene.Seed = 100 + stage;
    scene.Rim = true;
    Build b(scene);
    // The fresh lot is churned and speckled; the levelled one is smooth, its flecks sparse.
    if (stage <= 2) b.Ground(GroundKind::Speckle, 119, 121, 127);
    else b.Ground(GroundKind::Dirt, 119, 121, 127);
    LayRubbleStage(b, stage);
    return RenderScene(scene, tileW / 2);
}

// A burning cell shows one of four stages, a fire that catches, grows and dies: a few small
// licks on the fresh heap, about a third of the blaze's height; tongues to half height; the
// full blaze filling the box above the rubble; and low embers glowing on the levelled lot
// with a few sparks over them. A district on fire mixes the stages, so it never reads as one
// even sheet of flame.
struct Tongue {
    float X, Y, W, H;
};

// How many tongues a stage lights, how tall each is as a share of the full blaze's reach
// (the least and the most), and how wide.
struct FlameStage {
    int Count;
    float LowShare, HighShare, Width;
};

constexpr FlameStage FlameStages[3] = {
    {2, 0.26f, 0.36f, 0.75f},
    {3, 0.42f, 0.55f, 0.9f},
    {5, 0.78f, 1.0f, 1.0f},
};

std::vector<Tongue> TonguesOf(int tileW, int stage, int limit) {
    const int tileH = tileW / 2;
    const int base = limit - tileH;  // the diamond's top row
    const FlameStage& f = FlameStages[stage - 1];
    const int count = f.Count + (tileW / 8) * (stage + 1) / 2;
    std::vector<Tongue> list;
    for (int i = 0; i < count; ++i) {
        uint32_t h = Hash(i, stage, 396 + tileW);
        float x = tileW * (0.2f + 0.6f * (h % 100) / 100.0f);
        float depth = (h / 100 % 100) / 100.0f;  // 0 far .. 1 near
        float halfRow = std::fabs(x - tileW / 2.0f) / (tileW / 2.0f);
        float y = base + tileH * (0.25f + 0.5f * depth) + (1 - halfRow) * tileH * 0.1f;
        float w = f.Width * (tileW * (0.08f + 0.05f * ((h >> 12) % 4)) + 1);
        // The full blaze reaches the box's top from the diamond's middle.
        float reach = limit - tileH * 0.5f - 1;
        float share = f.LowShare + (f.HighShare - f.LowShare) * ((h >> 16) % 100) / 100.0f;
        float ht = std::max(2.0f, std::min(y - 1, reach * share));
        list.push_back({x, y, w, ht});
    }
    std::sort(list.begin(), list.end(), [](const Tongue& a, const Tongue& b) { return a.Y < b.Y; });
    return list;
}

// Each tongue's indices grow downward (195 at the tip, 198 at the root), so the colours
// climb as the palette cycles.
void LayTongues(Picture& tall, const std::vector<Tongue>& list) {
    for (const Tongue& t : list)
        for (int py = 0; py < tall.Height; ++py)
            for (int px = 0; px < tall.Width; ++px) {
                float rise = (t.Y - (py + 0.5f)) / t.H;  // 0 at the root, 1 at the tip
                if (rise < -0.15f || rise > 1) continue;
                float half = std::max(0.5f, t.W * (rise < 0 ? 1 : std::pow(1 - rise, 0.8f)));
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
}

// Steady reds of the dying bed, darkest at its rims and glowing orange-red at its heart;
// its coals flicker in the fire colours.
constexpr int16_t EmberDark = 42, EmberRed = 41, EmberGlow = 40, EmberHot = 38;

// The dying fire: low mounds of embers across the middle of the lot, dark red at their rims
// and glowing coals inside, a third of them the flickering fire colours, and a few yellow
// sparks flying a little way over them.
void LayEmbers(Picture& tall, int tileW, int limit) {
    const int tileH = tileW / 2;
    const int base = limit - tileH;
    const int mounds = 2 + tileW / 8;
    for (int i = 0; i < mounds; ++i) {
        uint32_t h = Hash(i, 4, 396 + tileW);
        float cx = tileW * (0.25f + 0.5f * (h % 100) / 100.0f);
        float cy = base + tileH * (0.4f + 0.3f * (h / 100 % 100) / 100.0f);
        float rx = std::max(1.2f, tileW * (0.1f + 0.03f * ((h >> 12) % 3)));
        float ry = std::max(0.8f, rx * 0.5f);
        for (int py = 0; py < tall.Height; ++py)
            for (int px = 0; px < tall.Width; ++px) {
                float dx = (px + 0.5f - cx) / rx, dy = (py + 0.5f - cy) / ry;
                float d = dx * dx + dy * dy;
                if (d > 1) continue;
                uint32_t n = Hash(px, py, 11) % 9;
                int16_t c;
                if (d > 0.6f) c = n < 6 ? EmberDark : 195 + (n & 1);
                else if (n < 3) c = 195 + (n & 1);
                else if (n == 3) c = 197;
                else c = n < 6 ? EmberRed : n < 8 ? EmberGlow : EmberHot;
                tall.At(px, py) = c;
            }
    }
    // Sparks: single yellow pixels over the bed, at most a third of a tile above it.
    const int sparks = 1 + tileW / 10;
    for (int i = 0; i < sparks; ++i) {
        uint32_t h = Hash(i, 44, 396 + tileW);
        int x = static_cast<int>(tileW * (0.25f + 0.5f * (h % 100) / 100.0f));
        int rise = 1 + static_cast<int>((h / 100) % std::max(1, tileH / 3));
        int y = base + tileH / 3 - rise;
        if (y >= 0 && y < tall.Height && x >= 0 && x < tall.Width) tall.At(x, y) = 198;
    }
}

Picture DrawFlames(int tileW, int stage) {
    Picture out = DrawRubble(tileW, stage);
    const int tileH = tileW / 2;
    const int limit = out.Height + tileH;  // a tile above the rubble keeps the marked area valid
    Picture tall;
    tall.Width = out.Width;
    tall.Height = limit;
    tall.Pixels.assign(static_cast<std::size_t>(tall.Width) * tall.Height, TransparentPixel);
    Overlay(tall, out);
    if (stage >= 4) LayEmbers(tall, tileW, limit);
    else LayTongues(tall, TonguesOf(tileW, stage, limit));
    return tall;
}

// A zone lot's tones: its fill, the lit rim of its two upper sides, the rim darker on its
// two lower sides, and the flag on its surveyor's stake, in the zone's own colour at full
// strength over the paler plate, with the flag's shaded corner.
struct ZoneTones {
    int16_t Fill, Lit, Shade, Flag, FlagShade;
};

// Residential a soft yellow-green that no finished lawn wears, commercial a sky blue well
// above the deep blue of water, industrial an ochre gravel; each plate a step paler than
// the zone's colour, so an empty district stays quieter than the buildings on it. The same
// tones at every size, so a zone keeps its colour as the view zooms.
constexpr ZoneTones ZoneLook[3] = {
    {61, 60, 63, 71, 73},
    {134, 83, 86, 137, 88},
    {51, 50, 53, 54, 55},
};

// At the small size a lot is a few pixels and a district of them a wide field: a flag pixel
// or a lit tip on each dots the field into a checkerboard, so a small lot is its zone's plain
// fill with a rim a step darker along its two lower sides, and nothing else. Industrial
// there is a clear yellow: the ochre's darker tones come out khaki, near the plain ground.
constexpr ZoneTones SmallZoneLook[3] = {
    {61, 61, 62, 61, 62},
    {134, 134, 85, 134, 85},
    {51, 51, 52, 51, 52},
};

const ZoneTones& ZoneTonesOf(int tileW, int zone) {
    const int group = (zone - 1) / 2 % 3;
    return tileW < 16 ? SmallZoneLook[group] : ZoneLook[group];
}

constexpr int16_t StakeWood = 128;

bool OnUpperRim(int x, int y, int w, int h) {
    return y < h / 2 && InDiamond(x, y, w, h) && !InDiamond(x, y - 1, w, h);
}

// A surveyor's stake: a dark post from its top down to its foot, a flag out to the right of
// its top, the flag's lower right pixel its shade, and the post's shadow at its foot on the
// right.
struct Stake {
    int X, Top, Foot, FlagW, FlagH;
};

void LayStake(Picture& pic, const Stake& k, const ZoneTones& t) {
    for (int y = k.Top; y <= k.Foot; ++y) pic.At(k.X, y) = StakeWood;
    for (int y = k.Top; y < k.Top + k.FlagH; ++y)
        for (int x = k.X + 1; x <= k.X + k.FlagW; ++x)
            pic.At(x, y) = (x == k.X + k.FlagW && y == k.Top + k.FlagH - 1 && k.FlagW * k.FlagH > 1) ? t.FlagShade : t.Flag;
    if (k.Foot > k.Top) pic.At(k.X + 1, k.Foot) = t.Shade;
}

// Where a lot is staked out: the first of a zone's two lots has one stake standing at the
// back, the second a stake towards each side corner (at the medium size, with room for one,
// towards the right), so a field of them does not repeat one mark. The small lot has none.
std::vector<Stake> StakesOf(int tileW, bool second) {
    if (tileW >= 32) {
        if (!second) return {{14, 3, 7, 3, 2}};
        return {{8, 5, 8, 2, 2}, {22, 5, 8, 2, 2}};
    }
    if (!second) return {{7, 1, 3, 1, 2}};
    return {{10, 3, 5, 1, 2}};
}

// A flat plate of one tone: a 1 px checker shimmers at 1:1 and is mere grain at the small
// size. The rims make it a plate like the other grounds, and a small stake with a flag says
// "for building" where a bare plate would read as a lawn or a square; a dashed border all
// round made a field of lots a patchwork quilt louder than the city on it.
Picture DrawZoneLot(int tileW, int zone) {
    const ZoneTones& t = ZoneTonesOf(tileW, zone);
    Picture pic = BlankDiamond(tileW, 1);
    const int w = pic.Width, h = pic.Height;
    for (const DiamondPixel& d : DiamondPixels(tileW, 1)) {
        int16_t c = t.Fill;
        if (OnUpperRim(d.X, d.Y, w, h)) c = t.Lit;
        if (OnLowerRim(d.X, d.Y, w, h)) c = t.Shade;
        pic.At(d.X, d.Y) = c;
    }
    if (tileW < 16) return pic;
    for (const Stake& k : StakesOf(tileW, zone % 2 == 0)) LayStake(pic, k, t);
    return pic;
}

Picture DrawPlainLot(int tileW, int cells) {
    Picture pic = BlankDiamond(tileW, cells);
    for (const DiamondPixel& d : DiamondPixels(tileW, cells))
        pic.At(d.X, d.Y) = (Hash(d.X, d.Y, 5) % 100) < 20 ? 120 : 119;
    return pic;
}

}  // namespace gw::art
