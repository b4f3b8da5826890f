// The development catalogue: houses to towers, shops to skyscrapers, workshops to plants,
// building sites and abandoned buildings, by kind and level.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/build.h"
#include "tools/artgen/heights.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

const Ramp& Pick(std::initializer_list<const Ramp*> list, int i) { return **(list.begin() + (i % list.size())); }

Wall Windows(int storey = 7, int winH = 3, int pitch = 2, int16_t left = 84, int16_t right = 88) {
    Wall w;
    w.Kind = WallKind::Windows;
    w.Storey = storey;
    w.WinH = winH;
    w.Pitch = pitch;
    w.Base = 2;
    w.Top = 2;
    w.GlassLeft = left;
    w.GlassRight = right;
    return w;
}

// The soft band of light on a glass wall: one and two steps lighter than the glass. Teal
// glass runs the other way through the palette.
// The lighter tones stop at the end of the glass's own ramp: a step past it would fall
// into the next, darker ramp of the palette.
void Sheen(Wall& w, bool teal) {
    const int step = teal ? 1 : -1;
    auto lighter = [&](int c, int k) {
        const int end = teal ? 24 : (c >= 134 ? 134 : (c >= 90 ? 90 : 83));
        const int t = c + k * step;
        return static_cast<int16_t>(teal ? std::min(t, end) : std::max(t, end));
    };
    w.SheenLeft = lighter(w.GlassLeft, 1);
    w.SheenRight = lighter(w.GlassRight, 1);
    w.Glint = lighter(w.GlassLeft, 2);
}

// Each glass tower's streak at the large size, by id: three slopes and several heights, so
// neighbouring towers never carry one streak side by side, and two blue towers go plain.
void TowerStreak(Wall& w, int id) {
    struct Streak {
        int Id;
        float Slope, Rise;  // a slope of 0 leaves the glass plain
    };
    static constexpr Streak Streaks[] = {
        {153, 1.5f, 0.55f}, {154, 0.9f, 0.35f}, {155, 2.4f, 0.7f},  {157, 0, 0},        {178, 0.9f, 0.72f},
        {179, 2.4f, 0.4f},  {180, 1.5f, 0.3f},  {182, 0, 0},        {183, 1.5f, 0.78f}, {184, 0.9f, 0.5f},
        {186, 2.4f, 0.58f}, {187, 1.5f, 0.45f},
    };
    for (const Streak& s : Streaks) {
        if (s.Id != id) continue;
        if (s.Slope == 0) {
            w.SheenLeft = w.SheenRight = w.Glint = -1;
            return;
        }
        w.SheenSlope = s.Slope;
        w.SheenRise = s.Rise;
    }
}

// Flats wear the grey flat roof of the larger sizes; at the small size it is a mid grey, a
// step darker than the pale roofs of the works, and it gets a lit front rim (SmallRoofRim).
const Ramp& FlatRoof(const Build&) { return ramp::RoofGrey; }
// At the small size the flats keep the wall material they have at the larger sizes (red brick,
// orange, tan, white), so a district of them is not one row of identical pillars. One cream
// block goes white there: cream and sand are a step apart at this size.
const Ramp& FlatWall(const Build& b, const Ramp& wall, int v) {
    if (b.Small() && &wall == &ramp::Cream && v % 2) return ramp::White;
    return wall;
}
// The front edges of a flat roof at the small size: the lowest pixel of the roof's tone in each
// column, where a wall starts under it, takes the lit tone, so the roof reads as a lid.
void SmallRoofRim(Picture& pic, int16_t top, int16_t lit) {
    for (int x = 0; x < pic.Width; ++x)
        for (int y = 0; y + 1 < pic.Height; ++y)
            if (pic.At(x, y) == top && pic.At(x, y + 1) != top && pic.At(x, y + 1) != TransparentPixel)
                pic.At(x, y) = lit;
}
// Whether a colour already shows as an edge on a white desktop; darker still is black.
bool DarkEdge(int16_t c) {
    const uint32_t rgb = ProgramColours[c];
    return 299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF) < 80 * 1000;
}

// Offices at the small size are glass or grey: cream and sand walls there read as flats.
const Ramp& OfficeWall(const Build& b, const Ramp& wall, int v) {
    if (!b.Small() || &wall == &ramp::Concrete || &wall == &ramp::DeepGlass || &wall == &ramp::Glass) return wall;
    return v % 2 ? ramp::Glass : ramp::Steel;
}
const Ramp& OfficeRoof(const Build& b) { return b.Small() ? ramp::DarkGrey : ramp::RoofGrey; }

void Lawn(Build& b) { b.Lawn(); }
// At the small size a pale pavement is a white fringe round every office and shop over a
// desktop: there it is one plain mid grey.
void Paved(Build& b) {
    if (b.Small()) return b.Ground(GroundKind::Solid, 159, 159, 160);
    // At the large size a block's shadow is a clear strip of darker paving on its right, so
    // the box stands on its lot and does not float over a pale desktop.
    b.Ground(GroundKind::Pavement, 157, 158, b.Large() ? 162 : 160);
}
// The plaza of an office or a tower: at the small size a step darker than a shop's paving,
// with a clear shadow to the right of the tower, so a glass tower on a pale desktop stands on
// its lot and does not float over the white.
void Plaza(Build& b) {
    if (b.Small()) return b.Ground(GroundKind::Solid, 160, 160, 163);
    Paved(b);
}
void Yard(Build& b) {
    if (b.Small()) return b.Ground(GroundKind::Solid, 160, 160, 162);
    b.Ground(GroundKind::Pavement, 157, 159, 162);
}
// Works side by side run into one grey field at the medium size: each yard there is dark
// asphalt inside a darker kerb along its two front sides, so neighbouring lots stay apart and
// the mid-grey halls stand out of their lots on a pale desktop as on a dark one.
constexpr int16_t YardKerb = 165, YardRim = 166;
void WorksYard(Build& b) {
    if (b.Small() || b.Large()) return Yard(b);
    const float n = b.Extent();
    b.Ground(GroundKind::Solid, YardKerb, YardKerb, YardKerb);
    b.Patch(GroundKind::Pavement, 0, 0, n - 2, n - 2, 163, 162, 164);
}

// The lot's rim goes a third darker, which on the kerb's dark grey is all but black: there
// the rim is the next step of the same grey.
Picture WithYardRim(Picture pic, int cells, int tileW) {
    const int w = cells * tileW, h = w / 2, top = pic.Height - h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (OnLowerRim(x, y, w, h)) {
                int16_t& c = pic.At(x, top + y);
                // A wall's foot or a door in mid grey that reaches the rim would leave a
                // light notch in the lot's edge, which a light grey desktop runs into.
                if (c == DarkerOf(YardKerb)) c = YardRim;
                else if (c >= 154 && c <= 165 && c != 161) c = LowerRimOf(c, x >= w / 2, tileW);
            }
    return pic;
}

// ---- Residential ----------------------------------------------------------------------

void House(Build& b, int v) {
    Lawn(b);
    const Ramp& wall = Pick({&ramp::Cream, &ramp::White, &ramp::Sandstone, &ramp::Brick, &ramp::Sandstone, &ramp::Cream}, v);
    const Ramp& picked = Pick({&ramp::RedRoof, &ramp::Terracotta, &ramp::DarkGrey, &ramp::Wood, &ramp::RedRoof,
                              &ramp::Wood, &ramp::Terracotta},
                             v / 2 + v);
    // At the large size a red roof on brick walls is one red lump: the brick house wears slate.
    const Ramp& roof = b.Large() && &wall == &ramp::Brick && &picked == &ramp::RedRoof ? ramp::DarkGrey : picked;
    bool alongU = v % 2;
    float u0 = 1.5f, v0 = 1.5f, u1 = 6.5f, v1 = 6.0f;
    if (v % 3 == 1) {
        u0 = 1;
        u1 = 6;
    }
    b.Patch(GroundKind::Pavement, u1 - 1, v1, u1, 8, 157, 158, 160);  // the path to the door
    b.Box(u0, v0, u1, v1, 0, 9, wall, Windows(7, 3, 2));
    if (b.Large()) {
        // A roof pitched low enough that both slopes show, the lit one and the one turned away,
        // each in its own tone with a light rim at eaves and ridge; the overhang's shadow is a
        // dark row along the top of the walls.
        const Ramp eave{{wall.Tone[4], wall.Tone[4], wall.Tone[4], wall.Tone[4], wall.Tone[4]}};
        b.Box(u0, v0, u1, v1, 8, 9, eave).Outline = false;
        b.Roof(alongU ? ShapeKind::GableU : ShapeKind::GableV, u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 9, 4, roof,
               wall)
            .LitRoof = true;
    } else {
        b.Roof(alongU ? ShapeKind::GableU : ShapeKind::GableV, u0 - 0.5f, v0 - 0.5f, u1 + 0.5f, v1 + 0.5f, 9, 6, roof,
               wall);
    }
    if (v % 4 != 3) b.Box(u0 + 1, v0 + 1, u0 + 2, v0 + 2, 10, 16, ramp::Brick);
    if (b.Large()) {
        Wall door;
        door.Kind = WallKind::Door;
        door.WinH = 5;
        door.Pitch = 1;
        door.Accent = 128;
        b.Box(u1 - 2, v1 - 0.1f, u1 - 1, v1, 0, 5, ramp::DarkWood).Outline = false;
        if (v % 3 == 2) b.Box(u1 + 0.5f, 1, 7.5f, 4, 0, 5, ramp::RoofGrey);  // a garage
        // The garden's tree stands on the lot's left corner, clear of the door and the path,
        // in the deep greens of the street trees with a dark underside.
        static constexpr Ramp Garden{{69, 70, 71, 73, 74}}, Hedge{{70, 70, 71, 73, 74}};
        if (v % 2 == 0) b.Tree(1.2f, 6.9f, 2.2f, Garden);
        else b.Round(ShapeKind::Ellipsoid, 0.4f, 6.2f, 2.0f, 7.8f, 0, 1.44f, Hedge);  // a bush
    }
}

// At the small size a terrace or walk-up is a house grown long: walls over most of the lot and
// a roof flush with them. An overhanging roof over narrow walls on a lawn reads as a toadstool,
// and brick chimneys there are red specks.
void SmallDuplex(Build& b, int v, const Ramp& wall, const Ramp& roof) {
    if (v % 2 == 0) {
        b.Box(1.5f, 2.5f, 14.5f, 12.5f, 0, 14, wall, Windows(7, 3, 2));
        b.Roof(ShapeKind::GableU, 1.5f, 2.5f, 14.5f, 12.5f, 14, 8, roof, wall);
    } else {
        b.Box(2, 2, 14, 14, 0, 20, wall, Windows(7, 3, 2));
        b.Add(ShapeKind::Hip, 2, 2, 14, 14, 20, 20.5f, roof, 7);
    }
}

void Duplex(Build& b, int v) {
    Lawn(b);
    // At the small size terraces and walk-ups are houses: red roofs over pale walls.
    const Ramp& wall = b.Small() ? Pick({&ramp::Cream, &ramp::Sandstone}, v / 2)
                                 : Pick({&ramp::Cream, &ramp::Brick, &ramp::White, &ramp::Sandstone}, v);
    // The medium terrace's long roof is the largest red on its street: a dull brown tile there.
    static constexpr Ramp DullTile{{121, 127, 128, 129, 130}};
    // At the small size their long roofs beside the houses' red ones are a red carpet: brown,
    // terracotta and slate there, and one red.
    const Ramp& roof = b.Small() ? Pick({&ramp::Terracotta, &ramp::DarkWood, &ramp::RedRoof, &ramp::RoofDark}, v)
                                 : Pick({&ramp::Terracotta, &ramp::DarkGrey, b.Large() ? &ramp::RedRoof : &DullTile, &ramp::Wood}, v);
    if (b.Small()) return SmallDuplex(b, v, wall, roof);
    if (v % 2 == 0) {
        // A row of three terraced houses under one long roof.
        b.Box(2, 3, 14, 10, 0, 16, wall, Windows(7, 3, 2));
        if (!b.Large()) {
            // At the medium size the overhang at the gable ends breaks into loose pixels and
            // brick chimneys are specks of red on red: the roof ends flush with the gable walls
            // and its stacks are dark, two of them, on the ridge's back slope.
            b.Roof(ShapeKind::GableU, 2, 3, 14, 10.5f, 16, 8, roof, wall);
            for (int i = 0; i < 2; ++i) b.Box(4.5f + i * 6, 4, 5.5f + i * 6, 5, 18, 26, ramp::DarkGrey);
        } else {
            b.Roof(ShapeKind::GableU, 1.5f, 2.5f, 14.5f, 10.5f, 16, 8, roof, wall);
            for (int i = 0; i < 3; ++i) b.Box(3 + i * 4, 5, 4 + i * 4, 6, 18, 24, ramp::Brick);
        }
        b.Patch(GroundKind::Pavement, 2, 10.5f, 14, 12, 157, 158, 160);
        if (b.Large())
            for (int i = 0; i < 3; ++i) b.Tree(3.5f + i * 4.5f, 14, 2.6f);
    } else {
        // A walk-up block of three storeys under a hipped roof.
        b.Box(3, 3, 13, 12, 0, 22, wall, Windows(7, 3, 2));
        b.Add(ShapeKind::Hip, 2.5f, 2.5f, 13.5f, 12.5f, 22, 22.5f, roof, 7);
        b.Patch(GroundKind::Pavement, 12, 12, 14, 16, 157, 158, 160);
        if (b.Large()) {
            b.Tree(14.5f, 4, 3);
            b.Tree(4, 14.5f, 2.6f);
            b.Bush(9, 14, 1.8f);
        }
    }
}

void Apartments(Build& b, int v) {
    Lawn(b);
    const Ramp& wall = FlatWall(b, Pick({&ramp::Brick, &ramp::Cream, &ramp::Sandstone, &ramp::Terracotta}, v), v);
    int floors = 5 + v % 2;
    float h = 3 + floors * 7;
    // At the small size a pale forecourt is only a white fringe round the block.
    if (!b.Small()) b.Patch(GroundKind::Pavement, 2, 2, 14, 14, 157, 158, b.Large() ? 162 : 160);
    b.Box(3, 3, 13, 13, 0, h, wall, Windows(7, 3, 2, v % 2 ? 86 : 84, 89));
    if (v == 2 && !b.Small() && !b.Large()) {
        // At the medium size the two pale blocks side by side in a development would be
        // twins: the lower one wears a hipped terracotta roof, a block of flats and not a slab.
        b.Add(ShapeKind::Hip, 2.5f, 2.5f, 13.5f, 13.5f, h, h + 0.5f, ramp::Terracotta, 6);
    } else {
        b.Box(2.5f, 2.5f, 13.5f, 13.5f, h, h + 1, FlatRoof(b));
        if (!b.Small()) b.Box(5, 5, 8, 8, h + 1, h + 5, ramp::Concrete);  // stair housing
    }
    if (b.Large()) {
        b.Box(9, 5, 11, 7, h + 1, h + 4, ramp::Wood);      // water tank
        b.Box(9, 9, 10, 10, h + 1, h + 3, ramp::Steel);
        b.Bush(14.5f, 5, 1.6f);
        b.Bush(5, 14.5f, 1.6f);
        b.Tree(14.5f, 14.5f, 2.6f);
    }
}

// A slab of flats stepping down in three terraces to its right, three storeys a step, each
// terrace under its own rim with a planter along the foot of the step above, so it does not
// stand downtown as the twin of the plain slab beside it.
void TerracedFlats(Build& b, const Ramp& wall, const Wall& win, float h) {
    // Stacked, not side by side, so the lit face runs on unbroken under the steps; the upper
    // walls' windows start where the storeys below leave off.
    const float u[4] = {6, 10, 14, 18};
    Wall upper = win;
    upper.Base = 4;
    for (int i = 0; i < 3; ++i) {
        const float top = h - 18 * i, foot = i == 2 ? 0 : top - 18;
        b.Box(6, 6, u[i + 1], 18, foot, top, wall, i == 2 ? win : upper);
        b.Box(i == 0 ? 5.5f : u[i], 5.5f, i == 2 ? 18.5f : u[i + 1], 18.5f, top, top + 1, FlatRoof(b));
        if (i > 0) b.Box(u[i] + 0.5f, 7, u[i] + 1.5f, 17, top + 1, top + 2.5f, ramp::DarkLeaves);
    }
    b.Box(6.5f, 10, 9, 13, h + 1, h + 4, ramp::Concrete);  // stair housing
}

void Tower(Build& b, int v) {
    Lawn(b);
    // At the small size a pale forecourt is only a white fringe round the block.
    if (!b.Small()) b.Patch(GroundKind::Pavement, 3, 3, 21, 21, 157, 158, 160);
    const Ramp& wall = FlatWall(b, Pick({&ramp::Cream, &ramp::Brick, &ramp::Terracotta, &ramp::Sandstone}, v), v);
    // Plain rows of windows with the wall showing between them: a pale balcony line under
    // every row makes a tall block a busy checker beside the quiet glass towers.
    Wall win = Windows(6, 3, 2, 84, 88);
    if (v == 2 && !b.Small()) {
        TerracedFlats(b, wall, win, 4 + 14 * 6);
    } else if (v % 2 == 0) {
        float h = 4 + 14 * 6;
        b.Box(6, 6, 18, 18, 0, h, wall, win);
        b.Box(5.5f, 5.5f, 18.5f, 18.5f, h, h + 1, FlatRoof(b));
        if (!b.Small()) b.Box(9, 9, 13, 13, h + 1, h + 6, ramp::Concrete);
        b.Mast(15, 15, h + 1, 10, 224);
    } else {
        float h1 = 4 + 12 * 6, h2 = 4 + 8 * 6;
        b.Box(4, 4, 12, 12, 0, h1, wall, win);
        b.Box(3.5f, 3.5f, 12.5f, 12.5f, h1, h1 + 1, FlatRoof(b));
        // The lower slab stands beside the tall one, not in front of it on the same centre
        // line, where the two would read as one box stacked on another.
        b.Box(13, 6, 20, 14, 0, h2, wall, win);
        b.Box(12.5f, 5.5f, 20.5f, 14.5f, h2, h2 + 1, FlatRoof(b));
        if (!b.Small()) b.Box(6, 6, 9, 9, h1 + 1, h1 + 5, ramp::Concrete);
    }
    if (b.Large()) {
        b.Tree(21.5f, 4, 3);
        b.Tree(4, 21.5f, 3);
        b.Tree(21.5f, 21.5f, 2.6f);
    }
}

// ---- Commercial -----------------------------------------------------------------------

void Shop(Build& b, int v) {
    Paved(b);
    // One wall colour, never brick: red piers and a red roof edge round a coloured awning
    // knot into a tangle at the front corner. The awning is the shop's one accent and its
    // sign board wears the same colour.
    const Ramp& wall = Pick({&ramp::White, &ramp::Cream, &ramp::Sandstone, &ramp::Concrete}, v);
    // Each accent with the lighter and darker tones of its own hue that light the awning's
    // top and shade its end (the nearest darker colours to the blue and the yellow are a
    // teal and a tan, which read as another colour and as wall).
    static const int16_t Awnings[8] = {29, 70, 139, 50, 37, 31, 20, 38};
    static const int16_t LitTops[8] = {45, 68, 93, 49, 36, 29, 22, 37};
    static const int16_t Shades[8] = {32, 72, 101, 53, 39, 42, 18, 40};
    const int16_t a = Awnings[v % 8], d = Shades[v % 8];
    Wall shop;
    shop.Kind = WallKind::Shopfront;
    shop.Storey = 11;
    shop.WinH = 5;
    shop.Base = 11;  // the upper storey's windows
    shop.Accent = a;
    shop.AwningLit = LitTops[v % 8];
    shop.AwningShade = d;
    shop.GlassLeft = 83;
    shop.GlassRight = 87;
    // The awning and the window under it are laid in the lit face's own rows (see the
    // Shopfront wall), so they keep to its stair: a box hung in front of the wall showed a
    // top two rows deep over a front two rows high and read as a loose block.
    float h = v % 3 == 0 ? 16 : 10;
    const float e0 = 1, e1 = 7;
    b.Box(e0, e0, e1, e1, 0, h, wall, shop);
    b.Box(e0, e0, e1 + 1, e1 + 1, h, h + 1, ramp::RoofGrey);
    // The sign board seated on the lit face's parapet, its face flush with the shopfront
    // under it, so it stands on the roof's edge and does not hover over the roof's middle;
    // shorter than the awning, so the two do not read as a pair of bars.
    const Ramp board{{a, a, a, d, d}};
    b.Box(3, e1, 5, e1 + 1, h + 1, h + 4, board).Outline = false;
    // A cooling unit behind the sign, clear of it.
    if (v % 2) b.Box(4, 3, 6, 5, h + 1, h + 3, ramp::Steel);
}

void Offices(Build& b, int v) {
    Plaza(b);
    if (v % 5 == 4) {
        // A department store: two broad storeys and a sign.
        Wall shop;
        shop.Kind = WallKind::Shop;
        shop.Storey = 9;
        shop.Accent = 37;
        b.Box(2, 2, 14, 14, 0, 18, ramp::Sandstone, shop);
        b.Box(1.5f, 1.5f, 14.5f, 14.5f, 18, 19, OfficeRoof(b));
        if (!b.Small()) RoofSign(b, 4, 7, 12, 8, 19, 25, ramp::Terracotta);
        return;
    }
    const Ramp& wall = OfficeWall(b, Pick({&ramp::Concrete, &ramp::DeepGlass, &ramp::Cream, &ramp::Sandstone}, v), v);
    int floors = 4 + v % 3;
    float h = 4 + floors * 6;
    Wall w = Windows(6, 4, 2, 85, 88);
    if (v % 4 == 1) {
        w.Kind = WallKind::Curtain;
        w.Storey = 4;
        w.GlassLeft = 136;
        w.GlassRight = 138;
        Sheen(w, false);
    }
    b.Box(3, 3, 13, 13, 0, h, wall, w);
    b.Box(2.5f, 2.5f, 13.5f, 13.5f, h, h + 1, OfficeRoof(b));
    if (!b.Small()) b.Box(5, 5, 8, 9, h + 1, h + 4, ramp::Steel);
    if (b.Large()) {
        b.Tree(14.5f, 4, 2.4f);
        b.Tree(4, 14.5f, 2.4f);
    }
}

void HighOffices(Build& b, int v) {
    Plaza(b);
    if (v % 5 == 3) {
        // A hotel: a slab with balconies and a name on the roof.
        float h = 4 + 11 * 6;
        Wall w = Windows(6, 3, 2, 86, 89);
        w.Kind = WallKind::Balconies;
        b.Box(3, 5, 13, 11, 0, h, b.Small() ? ramp::Steel : ramp::Cream, w);
        b.Box(2.5f, 4.5f, 13.5f, 11.5f, h, h + 1, OfficeRoof(b));
        // At the large size the board is a rust brown: the bright roof red over the cream
        // slab was the loudest thing in a downtown of glass and grey.
        static constexpr Ramp Rust{{37, 38, 39, 40, 41}};
        if (!b.Small()) RoofSign(b, 4, 7, 12, 8, h + 1, h + 7, b.Large() ? Rust : ramp::RedRoof);
        // At the large size the lobby is a canopy two pixels deep round both street faces;
        // a slab along one face alone looked like a stray block.
        if (b.Large()) b.Box(2, 4, 14, 12, 6, 8, ramp::Sandstone);
        else b.Box(2, 11, 14, 14, 0, 6, ramp::Sandstone);  // the lobby
        return;
    }
    const Ramp& wall = Pick({&ramp::Glass, &ramp::DeepGlass, &ramp::Concrete, &ramp::Teal}, v);
    Wall w;
    w.Kind = WallKind::Curtain;
    w.Storey = 4;
    w.Pitch = 2;
    w.GlassLeft = v % 2 ? 136 : 85;
    w.GlassRight = v % 2 ? 138 : 88;
    Sheen(w, false);
    w.SheenAt = static_cast<int8_t>(v * 3);
    if (b.Large()) TowerStreak(w, 153 + v);
    float h = 60 + (v % 3) * 12;
    b.Box(3.5f, 3.5f, 12.5f, 12.5f, 0, h, wall, w);
    // Each tower wears its own crown.
    switch (v) {
        case 0:  // a stepped cap and a mast
            b.Box(3, 3, 13, 13, h, h + 2, ramp::Steel);
            b.Box(5, 5, 11, 11, h + 2, h + 7, OfficeRoof(b));
            b.Mast(8, 8, h + 7, 8, 224);
            break;
        case 1:  // a flat roof with a plant room and two aerials
            b.Box(3, 3, 13, 13, h, h + 1, ramp::RoofDark);
            if (!b.Small()) b.Box(4.5f, 7, 8, 11.5f, h + 1, h + 5, ramp::Steel);
            b.Mast(10.5f, 5, h + 1, 9, 224);
            b.Mast(5, 10.5f, h + 1, 5, 224);
            break;
        case 2: {  // a glass crown sloping to the back
            // Over concrete the crown's lit slope is as broad as a roof: steel, not white.
            const Ramp& crown = &wall == &ramp::Concrete ? ramp::Steel : wall;
            b.Add(ShapeKind::WedgeU, 3.5f, 3.5f, 12.5f, 12.5f, h, h + 0.5f, crown, 12).Face.Kind = WallKind::Plain;
            break;
        }
        default:  // a pyramid roof with a short spire
            b.Box(3, 3, 13, 13, h, h + 2, ramp::Steel);
            b.Add(ShapeKind::Pyramid, 4, 4, 12, 12, h + 2, h + 2.5f, ramp::Teal, 9);
            b.Mast(8, 8, h + 10, 5, 226);
            break;
    }
}

// The plaza's three trees round a large tower.
void Corners(Build& b) {
    b.Tree(22, 3, 2.6f);
    b.Tree(3, 22, 2.6f);
    b.Tree(22, 22, 2.6f);
}

// A shaft on a podium under a glass crown slanting down to its left side, so the tower ends
// in a wedge and not in the twin slabs' flat roofs; the beacon rides the high edge.
void WedgeCrownTower(Build& b, const Ramp& frame, const Wall& w, float h) {
    b.Box(2, 2, 22, 22, 0, 10, ramp::Steel, Windows(5, 3, 2, 83, 87));
    b.Box(4, 4, 20, 20, 10, h, frame, w);
    b.Box(3.5f, 3.5f, 20.5f, 20.5f, h, h + 2, ramp::Steel);
    b.Add(ShapeKind::WedgeV, 4, 4, 20, 20, h + 2, h + 2.5f, frame, 20).Face = w;
    b.Mast(5, 19, h + 21, 6, 224);
}

// A slim shaft whose roof carries a round helipad wider than the plant room under it, the
// pad's pale ring round a dark deck, and a mast at its back edge.
void HelipadTower(Build& b, const Ramp& frame, const Wall& w, float h) {
    b.Box(2, 2, 22, 22, 0, 10, ramp::Steel, Windows(5, 3, 2, 83, 87));
    b.Box(5, 5, 19, 19, 10, h, frame, w);
    b.Box(4.5f, 4.5f, 19.5f, 19.5f, h, h + 2, ramp::Steel);
    b.Box(8, 8, 16, 16, h + 2, h + 6, ramp::RoofDark);
    b.Round(ShapeKind::Cylinder, 4, 4, 20, 20, h + 6, h + 8, ramp::Steel);
    b.Round(ShapeKind::Cylinder, 6, 6, 18, 18, h + 8, h + 8.5f, ramp::RoofDark);
    b.Mast(5.5f, 5.5f, h + 8, 10, 224);
}

// A setback stepped in on the left only: the upper shaft rises flush with the lower one's
// right face, so the outline climbs straight on one side and in a step on the other, under
// a glass pyramid and a short mast.
void SideSetbackTower(Build& b, const Ramp& frame, const Wall& w, float h) {
    b.Box(4, 4, 20, 20, 0, h, frame, w);
    b.Box(3.5f, 3.5f, 20.5f, 20.5f, h, h + 2, ramp::Steel);
    b.Box(4, 4, 20, 13, h + 2, h + 40, frame, w);
    b.Box(3.5f, 3.5f, 20.5f, 13.5f, h + 40, h + 42, ramp::Steel);
    b.Add(ShapeKind::Pyramid, 4, 4, 20, 13, h + 42, h + 42.5f, frame, 8);
    b.Mast(12, 8.5f, h + 48, 6, 226);
}

// A shaft with its corners cut back in two steps, so it reads as chamfered and not as a box,
// under a steel cap and a tall spire.
void ChamferedSpireTower(Build& b, const Ramp& frame, const Wall& w, float h) {
    b.Box(4, 7, 20, 17, 0, h, frame, w);
    b.Box(7, 4, 17, 20, 0, h, frame, w);
    b.Box(5.5f, 5.5f, 18.5f, 18.5f, 0, h, frame, w);
    b.Box(5, 5, 19, 19, h, h + 2, ramp::Steel);
    b.Box(7, 7, 17, 17, h + 2, h + 5, ramp::RoofGrey);
    b.Add(ShapeKind::Pyramid, 9, 9, 15, 15, h + 5, h + 5.5f, frame, 18);
    b.Mast(12, 12, h + 23, 6, 224);
}

void Skyscraper(Build& b, int v) {
    Plaza(b);
    // At the small size a pale forecourt is only a white fringe round the block.
    if (!b.Small()) b.Patch(GroundKind::Pavement, 2, 2, 22, 22, 158, 157, b.Large() ? 162 : 160);
    Wall w;
    w.Kind = WallKind::Curtain;
    w.Storey = 4;
    w.Pitch = 2;
    // The fifth glass is the darkest of the sky blues, not the saturated indigo, which
    // outshouts every other tower.
    static const int16_t GlassL[5] = {85, 136, 84, 21, 137};
    static const int16_t GlassR[5] = {88, 138, 87, 19, 139};
    w.GlassLeft = GlassL[v % 5];
    w.GlassRight = GlassR[v % 5];
    Sheen(w, v % 5 == 3);
    w.SheenAt = static_cast<int8_t>((v * 7) % 12);
    if (b.Large()) TowerStreak(w, 178 + v);
    static constexpr Ramp DarkGlass{{135, 136, 137, 138, 139}};
    const Ramp& frame = Pick({&ramp::Glass, &ramp::DeepGlass, &ramp::Sky, &ramp::Teal, &DarkGlass}, v);
    float h1 = 72 + (v % 4) * 10;
    // Four towers that would repeat the twin slabs and the setback downtown wear their own
    // silhouettes at the large size.
    if (b.Large() && (v == 4 || v == 5 || v == 8 || v == 9)) {
        if (v == 4) SideSetbackTower(b, frame, w, h1);
        else if (v == 5) WedgeCrownTower(b, frame, w, h1 + 1);
        else if (v == 9) HelipadTower(b, frame, w, h1 + 5);
        else ChamferedSpireTower(b, frame, w, h1 + 29);
        Corners(b);
        return;
    }
    switch (v % 4) {
        case 3: {  // a round glass tower on a square podium
            b.Box(3, 3, 21, 21, 0, 8, ramp::Steel, Windows(5, 3, 2, 83, 87));
            Shape& t = b.Round(ShapeKind::Cylinder, 5, 5, 19, 19, 8, h1 + 30, frame);
            // Lit across its body in upright bands, or one tone striped with floors is a tube.
            t.Face.Kind = b.Small() ? WallKind::Bands : WallKind::Turned;
            t.Face.Storey = b.Small() ? 2 : 3;
            t.Face.Accent = frame.Tone[4];
            b.Round(ShapeKind::Cylinder, 6, 6, 18, 18, h1 + 30, h1 + 33, ramp::Steel);
            b.Round(ShapeKind::Cylinder, 9, 9, 15, 15, h1 + 33, h1 + 38, ramp::RoofGrey);
            b.Mast(12, 12, h1 + 38, v == 3 ? 12 : 6, v == 3 ? 224 : 228);
            break;
        }
        case 0: {  // a tower with a setback and a mast
            b.Box(4, 4, 20, 20, 0, h1, frame, w);
            b.Box(3.5f, 3.5f, 20.5f, 20.5f, h1, h1 + 2, ramp::Steel);
            b.Box(7, 7, 17, 17, h1 + 2, h1 + 40, frame, w);
            b.Box(6.5f, 6.5f, 17.5f, 17.5f, h1 + 40, h1 + 42, ramp::Steel);
            if (v == 0) {
                b.Box(9, 9, 15, 15, h1 + 42, h1 + 47, ramp::RoofGrey);
                b.Mast(12, 12, h1 + 47, 12, 224);
            } else if (v == 4) {
                b.Add(ShapeKind::Pyramid, 7, 7, 17, 17, h1 + 42, h1 + 42.5f, frame, b.Small() ? 5 : 10);
                b.Mast(12, 12, h1 + 52, 6, 226);
            } else {
                b.Box(8, 8, 13, 13, h1 + 42, h1 + 45, ramp::RoofDark);
                b.Mast(15, 9, h1 + 42, 8, 224);
                b.Mast(9, 15, h1 + 42, 5, 224);
            }
            break;
        }
        case 1: {  // twin slabs joined by a podium
            b.Box(2, 2, 22, 22, 0, 10, ramp::Steel, Windows(5, 3, 2, 83, 87));
            b.Box(3, 3, 11, 21, 10, h1 + 20, frame, w);
            b.Box(13, 3, 21, 21, 10, h1, frame, w);
            b.Box(2.5f, 2.5f, 11.5f, 21.5f, h1 + 20, h1 + 22, ramp::Steel);
            b.Box(12.5f, 2.5f, 21.5f, 21.5f, h1, h1 + 2, ramp::Steel);
            if (v == 1) b.Mast(7, 12, h1 + 22, 10, 224);
            else b.Box(4, 6, 10, 12, h1 + 22, h1 + 25, ramp::RoofDark);
            break;
        }
        default: {  // a stepped crown
            b.Box(5, 5, 19, 19, 0, h1 + 10, frame, w);
            b.Box(7, 7, 17, 17, h1 + 10, h1 + 26, frame, w);
            b.Box(9, 9, 15, 15, h1 + 26, h1 + 36, frame, w);
            if (v == 2) {
                b.Add(ShapeKind::Pyramid, 9, 9, 15, 15, h1 + 36, h1 + 37, ramp::RoofGrey, 10);
                b.Mast(12, 12, h1 + 46, 8, 224);
            } else if (b.Large()) {
                // Squared off under a steel rim and a plant room: a glass wedge up there
                // read as a sheet stuck on.
                b.Box(8.5f, 8.5f, 15.5f, 15.5f, h1 + 36, h1 + 38, ramp::Steel);
                b.Box(10, 10, 14, 14, h1 + 38, h1 + 42, ramp::RoofDark);
                b.Mast(13.5f, 10.5f, h1 + 38, 6, 224);
            } else {
                b.Add(ShapeKind::WedgeV, 9, 9, 15, 15, h1 + 36, h1 + 36.5f, frame, 8).Face.Kind = WallKind::Plain;
            }
            break;
        }
    }
    if (b.Large()) Corners(b);
}

// ---- Industrial -----------------------------------------------------------------------

// The works' dark roofs a step under the smoke's tan, so a plume crossing them still reads;
// the mid grey they wore before is the plume's own value.
constexpr Ramp SlateRoof{{162, 164, 165, 166, 167}};

void SawtoothHall(Build& b, float u0, float v0, float u1, float v1, float h, int teeth, const Ramp& wall) {
    Wall door;
    door.Kind = WallKind::Door;
    door.WinH = std::min(8.0f, h - 2) > 0 ? static_cast<int>(std::min(8.0f, h - 2)) : 2;
    door.Pitch = 2;
    door.Accent = 52;
    b.Box(u0, v0, u1, v1, 0, h, wall, door);
    float step = (v1 - v0) / teeth;
    // At the small size the teeth rise higher than they would to scale, so the roof still
    // reads as a saw.
    const float rise = b.Small() ? 8 : 5;
    for (int i = 0; i < teeth; ++i) {
        Shape& t = b.Add(ShapeKind::WedgeV, u0, v0 + i * step, u1, v0 + (i + 1) * step, h, h + 0.5f,
                         i % 2 ? SlateRoof : ramp::RoofGrey, rise);
        t.Face.Kind = WallKind::Plain;
    }
    // The glazed faces of the teeth: a strip of glass at each step.
    if (!b.Small())
        for (int i = 1; i <= teeth; ++i) {
            Shape& g = b.Box(u0, v0 + i * step - 0.5f, u1, v0 + i * step, h, h + 5, ramp::Glass);
            g.Outline = false;
        }
}

// A crate on the ground: a lit top and a dark right face, so it reads as a box beside the
// wall and not as a wheel.
Shape& Crate(Build& b, float u, float v, float size, float height, const Ramp& paint, float z = 0) {
    // No outline: at two or three pixels a face it would swallow the crate.
    Shape& s = b.Box(u, v, u + size, v + size, z, z + height, paint);
    s.Outline = false;
    return s;
}

// The works' one chimney: a round stack in muted brick, lit down its left column, one pale
// band under a dark mouth and no other rings, so a district of them reads as a few chimneys
// and not as a hatch of striped posts. With `smoke` it gives up as much of its height as
// the plume needs to stay inside the sprite, down to half, and smokes the works' plume.
void WorksStack(Build& b, float u, float v, float w, float height, bool smoke) {
    static constexpr Ramp MutedBrick{{31, 31, 32, 33, 34}};
    static constexpr Ramp PaleBand{{158, 158, 159, 160, 162}};
    const int variant = static_cast<int>(height) / 8 + static_cast<int>(u);
    bool plume = false;
    if (smoke)
        for (float cut = 0; cut <= height * 0.5f && !plume; ++cut)
            if (b.PlumeFits(b.StackPlume(u * b.F, v * b.F, (height - cut) * b.F, w * b.F, variant))) {
                height -= cut;
                plume = true;
            }
    b.Round(ShapeKind::Cylinder, u - w / 2, v - w / 2, u + w / 2, v + w / 2, 0, height, MutedBrick);
    if (height > 12)
        b.Round(ShapeKind::Cylinder, u - w / 2, v - w / 2, u + w / 2, v + w / 2, height - 5, height - 4, PaleBand)
            .Outline = false;
    b.Round(ShapeKind::Cylinder, u - w / 2 - 0.2f, v - w / 2 - 0.2f, u + w / 2 + 0.2f, v + w / 2 + 0.2f, height - 2,
            height, ramp::Charcoal);
    if (plume) b.S.Plumes.push_back(b.StackPlume(u * b.F, v * b.F, height * b.F, w * b.F, variant));
}

void Workshop(Build& b, int v) {
    WorksYard(b);
    const Ramp& wall = Pick({&ramp::Concrete, &ramp::Brick, &ramp::Steel, &ramp::Wood}, v);
    if (v % 2 == 0) {
        SawtoothHall(b, 1.5f, 1.5f, 6.5f, 6.5f, 8, 2, wall);
    } else {
        b.Box(1.5f, 2, 6.5f, 6.5f, 0, 9, wall, Windows(7, 3, 2, 87, 89));
        b.Roof(ShapeKind::GableV, 1, 1.5f, 7, 7, 9, 4, SlateRoof, wall);
    }
    // No stack on a shed: a district of them is a hatch of posts. A low flue stands a few
    // pixels over the back of the roof and, at the large size, breathes one small puff.
    if (b.Large()) {
        WorksStack(b, 3, 2.5f, 1.2f, 16, false);
        Plume wisp = b.StackPlume(3, 2.5f, 16, 1.2f, 0);
        wisp.Wisp = true;
        wisp.Dy -= 2;  // clear of the mouth's rim, drifting off to the right
        wisp.Dx += 1;
        if (b.PlumeFits(wisp)) b.S.Plumes.push_back(wisp);
    }
    // Two crates on the yard beside the right wall, away from the front tip, where small
    // dark boxes read as the wheels of a cart.
    if (b.Large()) {
        static constexpr Ramp Crates{{116, 117, 119, 127, 128}};
        Crate(b, 6.8f, 1.2f, 1.2f, 3, Crates);
        Crate(b, 6.8f, 2.8f, 1.2f, 2, Crates);
    }
}

// At the small size an industrial lot is one plain tone, without the paving's joints, which
// come out as a dotted fringe round every yard; its buildings keep only their silhouette.
// The works' yard is dark asphalt with a darker rim, so a mid-grey hall stands on a dark plate
// and halls side by side keep a gap between them, on a white desktop as on a dark one.
void PlainYard(Build& b) { b.Ground(GroundKind::Solid, 165, 165, 166); }

// What stands on a works' yard beside its hall, turning by `kind`: a loading dock with a
// lorry backed onto it (0), a stack of brown crates (1), or an olive gantry over a crate (2).
// Tanks are the sheds' own sign; on every works they are a white speckle over a district.
// The piece fills the box u0..u1, v0..v1 of the yard.
void WorksYardPiece(Build& b, float u0, float v0, float u1, float v1, int kind) {
    static constexpr Ramp CrateBrown{{127, 127, 128, 129, 130}};
    static constexpr Ramp GantryOlive{{52, 52, 53, 54, 54}};
    static constexpr Ramp LorryBox{{156, 157, 158, 160, 162}};
    if (kind == 0) {
        // The lorry stands along v with its tail on the dock and its red cab out in the yard.
        b.Box(u0, v0, u0 + 1.2f, v1, 0, 2, ramp::Steel).Outline = false;  // the dock
        const float cab = std::min(v1 - 1.6f, v0 + 4.2f);
        b.Box(u0 + 1.3f, v0 + 0.3f, u1 - 0.2f, cab, 0.7f, 5, LorryBox);
        b.Box(u0 + 1.4f, cab + 0.1f, u1 - 0.3f, cab + 1.5f, 0.7f, 3.8f, ramp::RedRoof);
        for (float v : {v0 + 0.8f, cab + 0.6f}) Crate(b, u1 - 0.8f, v, 0.6f, 1, ramp::Charcoal);
    } else if (kind == 1) {
        // Crates a gap apart, one stacked on two, so each reads as a box and not a heap.
        const float s = 1.2f, gap = 0.5f;
        Crate(b, u0, v0 + 0.5f, s, 2.5f, CrateBrown);
        Crate(b, u0 + s + gap, v0 + 0.5f, s, 2.5f, CrateBrown);
        Crate(b, u0 + 0.6f, v0 + 0.7f, s, 2.5f, CrateBrown, 2.5f);
        if (v1 - v0 > 4.5f) {
            Crate(b, u0, v0 + 2 * s + gap + 0.5f, s, 2.5f, CrateBrown);
            Crate(b, u0 + s + gap, v0 + 3 * s + 2 * gap, s, 2, CrateBrown);
        }
    } else {
        const float top = 10;
        for (float u : {u0, u1 - 0.6f})
            for (float v : {v0, v1 - 0.6f}) b.Box(u, v, u + 0.6f, v + 0.6f, 0, top, GantryOlive).Outline = false;
        b.Box(u0, v0, u1, v0 + 0.6f, top - 1, top, GantryOlive).Outline = false;
        b.Box(u0, v1 - 0.6f, u1, v1, top - 1, top, GantryOlive).Outline = false;
        Crate(b, (u0 + u1) / 2 - 0.7f, (v0 + v1) / 2 - 0.7f, 1.4f, 2.5f, CrateBrown);
    }
}

// The works' tan and dark concrete walls. A works walled in the pale greys of its roof and
// yard is, with its whole block, one grey patch on a light grey desktop.
constexpr Ramp WorksTan{{115, 116, 117, 119, 121}};
constexpr Ramp DarkConcrete{{159, 160, 163, 164, 166}};

void Factory(Build& b, int v) {
    // The medium works' walls, id for id, so a block keeps its colours through the zoom.
    const Ramp& wall = Pick({&DarkConcrete, &ramp::Terracotta, &WorksTan, &ramp::Brick}, v);
    WorksYard(b);
    SawtoothHall(b, 2, 4, 12, 14, 12, 3, wall);
    WorksStack(b, 4, 2.5f, 2, 38 + (v % 2) * 8, true);
    if (b.Large()) {
        b.Box(12.5f, 10, 15, 14.5f, 0, 9, ramp::Brick, Windows(6, 3, 2, 87, 89));
        WorksYardPiece(b, 12.3f, 2.2f, 15.6f, 8.6f, v % 3);
    }
}

// Round tanks on a works' yard, off white, 156..158, banded, with a darker ring at the foot
// so they stand on the yard.
void YardTank(Build& b, float u, float v, float r, float height) {
    static constexpr Ramp TankGrey{{156, 156, 157, 158, 160}};
    static constexpr Ramp TankFoot{{160, 160, 160, 162, 163}};
    Shape& tank = b.Round(ShapeKind::Cylinder, u - r, v - r, u + r, v + r, 0, height, TankGrey);
    tank.Face.Kind = WallKind::Bands;
    tank.Face.Storey = 6;
    tank.Face.Accent = 159;
    b.Round(ShapeKind::Cylinder, u - r, v - r, u + r, v + r, 0, 1.5f, TankFoot).Outline = false;
}

// Containers' paints; none blue: the saturated blues belong to glass.
constexpr Ramp RedBox{{30, 31, 32, 33, 34}};
constexpr Ramp RustBox{{36, 37, 38, 40, 41}};
constexpr Ramp OliveBox{{51, 52, 53, 54, 56}};
constexpr Ramp TealBox{{22, 21, 20, 19, 18}};

// A shipping container on the yard, long along u or v, a step of its ramp darker at its doors.
void Container(Build& b, float u, float v, bool alongU, float z, const Ramp& paint) {
    const float l = 4.5f, w = 1.6f;
    Shape& c = alongU ? b.Box(u, v, u + l, v + w, z, z + 3, paint) : b.Box(u, v, u + w, v + l, z, z + 3, paint);
    // Outlined, a stack of them is one blob: a container is its three tones.
    c.Outline = false;
}

Wall DockDoors(int16_t accent) {
    Wall doors;
    doors.Kind = WallKind::Door;
    doors.WinH = 8;
    doors.Pitch = 2;
    doors.Accent = accent;
    return doors;
}

// Four sheds in three shapes, so a street of them is not one stamp: a long low shed with a
// dock of crates (0), a tall flat-roofed store with a lorry at its loading dock (1), a yard of
// stacked containers beside a small office (2), and the gabled shed with its two tanks (3).
void Warehouse(Build& b, int v) {
    // The fourth shed is corrugated terracotta: the saturated blues belong to glass.
    const Ramp& wall = Pick({&WorksTan, &ramp::Olive, &DarkConcrete, &ramp::Terracotta}, v);
    WorksYard(b);
    switch (v % 4) {
        case 0: {
            b.Box(1.5f, 3, 14.5f, 10, 0, 9, wall, DockDoors(53));
            b.Roof(ShapeKind::GableU, 1, 2.5f, 15, 10.5f, 9, 3, ramp::RoofGrey, wall);
            b.Box(1.5f, 10, 14.5f, 11.5f, 0, 2, ramp::Steel).Outline = false;  // the dock along the lit face
            if (b.Large()) {
                static constexpr Ramp CrateBrown{{127, 127, 128, 129, 130}};
                Crate(b, 3, 12.5f, 1.4f, 2.5f, CrateBrown);
                Crate(b, 4.9f, 12.5f, 1.4f, 2.5f, CrateBrown);
                Crate(b, 3.6f, 12.5f, 1.4f, 2.5f, CrateBrown, 2.5f);
                Crate(b, 11, 12.8f, 1.4f, 2, CrateBrown);
            }
            break;
        }
        case 1: {
            Wall store = Windows(7, 3, 2, 87, 89);
            // Stood forward on the lot, so its height stays inside the sprite.
            b.Box(4.5f, 4, 11.5f, 13, 0, 17, wall, store);
            b.Box(4.5f, 4, 11.5f, 13, 17, 18.5f, ramp::RoofDark);  // the parapet
            b.Box(6, 5.5f, 10, 11.5f, 18.5f, 19, ramp::RoofGrey).Outline = false;
            b.Box(11.5f, 4.5f, 12.3f, 12, 6, 7, ramp::DarkGrey).Outline = false;  // the loading doors' canopy
            WorksYardPiece(b, 11.8f, 3.5f, 15.6f, 12, 0);
            break;
        }
        case 2: {
            b.Box(2, 2, 7, 7, 0, 11, wall, DockDoors(53));
            b.Roof(ShapeKind::GableV, 1.5f, 1.5f, 7.5f, 7.5f, 11, 3, SlateRoof, wall);
            // Rows along u with a lane between them, stacked two or three high at the back.
            Container(b, 9, 2, true, 0, RedBox);
            Container(b, 9, 2, true, 3, RustBox);
            Container(b, 9, 3.8f, true, 0, OliveBox);
            Container(b, 9, 3.8f, true, 3, TealBox);
            Container(b, 9, 3.8f, true, 6, RedBox);
            Container(b, 2, 9.5f, false, 0, RustBox);
            Container(b, 3.8f, 9.5f, false, 0, RedBox);
            Container(b, 3.8f, 9.5f, false, 3, OliveBox);
            Container(b, 9.5f, 8.5f, true, 0, TealBox);
            Container(b, 9.5f, 10.3f, true, 0, RustBox);
            Container(b, 9.5f, 10.3f, true, 3, RedBox);
            break;
        }
        default: {
            b.Box(2, 2, 10, 14, 0, 14, wall, DockDoors(53));
            b.Roof(ShapeKind::GableU, 1.5f, 1.5f, 10.5f, 14.5f, 14, 4, ramp::RoofGrey, wall);
            for (int i = 0; i < 2; ++i) YardTank(b, 12.5f, 3.5f + i * 4.5f, 1.8f, 18);
            // Sheds store, they do not burn: no stack, only a vent on the ridge, low enough
            // that a street of sheds does not bristle.
            if (b.Large()) Crate(b, 5.5f, 7.5f, 1.5f, 3, ramp::Steel, 17);
        }
    }
}

// An olive gantry crane over a works' yard: legs on rails along v, a bridge girder across u
// with its trolley and hook over a load.
void YardGantry(Build& b, float u0, float v0, float u1, float v1, float top) {
    static constexpr Ramp GantryOlive{{52, 52, 53, 54, 54}};
    static constexpr Ramp Rail{{164, 164, 165, 166, 166}};
    for (float u : {u0, u1 - 0.6f}) b.Box(u, v0, u + 0.6f, v1, 0, 0.4f, Rail).Outline = false;
    const float vm = (v0 + v1) / 2;
    for (float u : {u0, u1 - 0.7f})
        for (float v : {vm - 1.6f, vm + 0.9f}) b.Box(u, v, u + 0.7f, v + 0.7f, 0, top, GantryOlive).Outline = false;
    Shape& girder = b.Box(u0 - 0.3f, vm - 1.6f, u1 + 0.3f, vm + 1.6f, top, top + 2, GantryOlive);
    girder.Outline = false;
    b.Box((u0 + u1) / 2 - 0.8f, vm - 1, (u0 + u1) / 2 + 0.8f, vm + 1, top + 2, top + 3.5f, ramp::Charcoal).Outline = false;
}

// Six plants, six massings, each with a sawtooth hall and one smoking stack: the saw hall
// beside a gabled brick hall (0), a gantry over a yard of containers (1), a long low shed with
// loading bays and lorries (2), round tanks (3), two shorter stacks of which the taller smokes
// (4), and a tall boiler house behind a broad saw (5). A dense district of them then reads by
// shape, not by the paint on a repeated stamp.
void Plant(Build& b, int v) {
    const Ramp& wall = Pick({&WorksTan, &ramp::Brick, &DarkConcrete}, v + v / 3);
    WorksYard(b);
    switch (v % 6) {
        case 0:
            SawtoothHall(b, 2, 8, 14, 22, 14, 4, wall);
            b.Box(15, 2, 22, 12, 0, 20, ramp::Brick, Windows(7, 3, 2, 87, 89));
            b.Roof(ShapeKind::GableV, 14.5f, 1.5f, 22.5f, 12.5f, 20, 4, SlateRoof, ramp::Brick);
            WorksStack(b, 5, 4, 2, 46, true);
            if (b.Large()) WorksYardPiece(b, 15.5f, 14.5f, 23, 21.5f, 1);
            break;
        case 1:
            SawtoothHall(b, 2, 6, 11, 22, 13, 4, wall);
            WorksStack(b, 4, 3, 2, 44, true);
            YardGantry(b, 13, 3, 22.5f, 22, 18);
            Container(b, 15, 6, true, 0, RedBox);
            Container(b, 15, 6, true, 3, RustBox);
            Container(b, 15, 14, true, 0, TealBox);
            Container(b, 15, 17, true, 0, RedBox);
            Container(b, 15, 17, true, 3, TealBox);
            break;
        case 2:
            // A long low shed down the lot's length, its lit face a row of loading bays.
            SawtoothHall(b, 2, 3, 22, 13, 10, 3, wall);
            b.Box(2, 13, 22, 14.5f, 0, 2, ramp::Steel).Outline = false;
            WorksStack(b, 20, 2, 2, 40, true);
            if (b.Large()) {
                WorksYardPiece(b, 3, 15, 7.5f, 22, 0);
                WorksYardPiece(b, 11, 15, 15.5f, 22, 0);
                WorksYardPiece(b, 18, 15.5f, 22, 22, 1);
            }
            break;
        case 3:
            SawtoothHall(b, 2, 10, 13, 22, 12, 3, wall);
            WorksStack(b, 4, 5, 2, 44, true);
            YardTank(b, 18, 5, 3.2f, 16);
            YardTank(b, 18, 12.5f, 3.2f, 16);
            YardTank(b, 18.5f, 19, 2.4f, 11);
            // A pipe bridge from the hall to the tanks.
            b.Box(13, 8, 15, 8.6f, 9, 9.6f, ramp::DarkGrey).Outline = false;
            break;
        case 4:
            SawtoothHall(b, 2, 8, 14, 22, 12, 3, wall);
            b.Box(15, 3, 22, 12, 0, 14, ramp::Brick, Windows(7, 3, 2, 87, 89));
            b.Roof(ShapeKind::GableV, 14.5f, 2.5f, 22.5f, 12.5f, 14, 4, SlateRoof, ramp::Brick);
            WorksStack(b, 11, 4.5f, 2, 28, false);
            WorksStack(b, 6, 4, 2, 34, true);
            if (b.Large()) WorksYardPiece(b, 15.5f, 14.5f, 23, 21.5f, 2);
            break;
        default:
            SawtoothHall(b, 2, 12, 22, 22, 12, 3, wall);
            // Tall dark panes a storey and a half high and a roof monitor, so the boiler house
            // does not read as a block of flats.
            b.Box(12, 2, 21, 10, 0, 28, ramp::Brick, Windows(10, 7, 3, 88, 89));
            b.Box(12, 2, 21, 10, 28, 29.5f, ramp::RoofDark);
            b.Box(14, 4, 19, 8, 29.5f, 32, SlateRoof);
            WorksStack(b, 6, 5, 2, 44, true);
            // A conveyor climbing from the yard to the boiler house.
            b.Box(4, 9, 11.5f, 10, 14, 15, ramp::DarkGrey).Outline = false;
            break;
    }
}

// ---- Building sites -------------------------------------------------------------------

// A tower crane: a lattice mast, the jib reaching out over the works, the counter-jib with
// its weight behind, a hook on its cable and a blinking beacon on top. The steel is the
// olive end of the yellows and only the jib's top chord catches the light: a district of
// sites in a bright yellow is the loudest thing in the city. The jib runs along u (to the
// lower right) or, with `alongV`, along v (to the lower left), so neighbouring cranes do not
// lie as parallel bars.
constexpr Ramp CraneSteel{{52, 52, 53, 54, 55}};
constexpr Ramp CraneJib{{50, 52, 53, 54, 55}};
constexpr Ramp CraneCable{{166, 166, 167, 168, 168}};

void Crane(Build& b, float u, float v, float height, float jib, float load, bool alongV) {
    if (b.Small()) return;
    // A box from `a0` to `a1` along the jib and `c0` to `c1` across it, from the mast.
    auto box = [&](float a0, float a1, float c0, float c1, float z0, float z1, const Ramp& r) -> Shape& {
        return alongV ? b.Box(u + c0, v + a0, u + c1, v + a1, z0, z1, r) : b.Box(u + a0, v + c0, u + a1, v + c1, z0, z1, r);
    };
    Shape& mast = b.Box(u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, 0, height, CraneSteel);
    mast.Face.Kind = WallKind::Bands;
    mast.Face.Storey = 2;
    mast.Face.Accent = 55;
    b.Box(u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, height, height + 3, ramp::Concrete);  // the cab
    if (b.Large()) {
        // A lattice jib, three pixels deep: its two chords whole, the lacing between them
        // open on every other pair of columns, so the sky shows through it.
        Shape& j = box(-3.5f, jib, -0.5f, 0.5f, height + 3, height + 6, CraneJib);
        j.Outline = false;
        j.Lattice = true;
    } else {
        box(-3.5f, jib, -0.5f, 0.5f, height + 3, height + 4, CraneJib);
    }
    box(-3.5f, -2, -0.5f, 0.5f, height + 1, height + 3, ramp::Soot);  // counterweight
    b.Box(u - 0.25f, v - 0.25f, u + 0.25f, v + 0.25f, height + 4, height + 8, CraneSteel).Outline = false;
    b.Glow(ShapeKind::Box, u - 0.5f, v - 0.5f, u + 0.5f, v + 0.5f, height + 8, height + 10, 226);
    const float hook = jib - 1.5f;
    const float drop = height + 3 - load - 6;
    // The cable a single dark line: a pale column two or three pixels wide reads as a second
    // mast standing beside the first.
    const float cu = alongV ? u : u + hook, cv = alongV ? v + hook : v;
    b.Round(ShapeKind::Cylinder, cu - 0.18f, cv - 0.18f, cu + 0.18f, cv + 0.18f, height + 3 - drop, height + 3, CraneCable);
    box(hook - 1, hook + 1, -1, 1, height + 3 - drop - 3, height + 3 - drop, ramp::Terracotta);
}

// Fresh concrete of slabs and columns, two steps darker than finished walls: a site is
// work in progress and never the brightest block in a young street.
constexpr Ramp Formwork{{158, 159, 160, 162, 164}};
// Sand for the mortar, a dull heap that does not light up on the dark earth.
constexpr Ramp SiteSand{{116, 117, 118, 120, 121}};

// A site's ground: bare earth with a few darker clods, no gravel yard, so the frame stands
// in dirt and the lot reads as unfinished.
// At the large size the earth is a lighter tan, clear of the plain background's brown, inside
// a dark-brown edge, so a site lot keeps its shape with no desktop behind it.
void Earth(Build& b) {
    if (!b.Large()) return b.Ground(GroundKind::Dirt, 120, 121, 128);
    b.Ground(GroundKind::Dirt, 119, 120, 128);
    b.S.GroundRim = 129;
}

// Timber of the formwork and the site fence, warm against the grey of the fresh concrete.
constexpr Ramp Timber{{116, 117, 118, 119, 121}};
// The slab edges of the poured floors, and the open storeys' shade between them.
constexpr Ramp Slab{{158, 159, 160, 162, 164}};
constexpr Ramp Hollow{{164, 164, 165, 166, 166}};

// A one-cell site at the large size: a low timber fence round a plot with a fresh slab, rebar
// standing out of it, timber and bricks stacked on the earth and, on the later look, a small
// mixer and the first column going up.
void LargeFirstSite(Build& b, int v) {
    static constexpr Ramp Rebar{{39, 39, 40, 41, 131}};
    static constexpr Ramp DullBrick{{38, 39, 40, 41, 42}};
    b.Box(1.5f, 1.5f, 5.5f, 5.5f, 0, 1.5f, Slab);
    // Rebar, one pixel thick, along the slab's back edges where the first columns will stand.
    const int bars = v == 0 ? 4 : 6;
    static constexpr float Bars[6][2] = {{2, 2}, {3.5f, 2}, {2, 3.5f}, {5, 2}, {2, 5}, {4.5f, 4.5f}};
    for (int i = 0; i < bars; ++i)
        b.Round(ShapeKind::Cylinder, Bars[i][0] - 0.2f, Bars[i][1] - 0.2f, Bars[i][0] + 0.2f, Bars[i][1] + 0.2f, 1.5f,
                4, Rebar);
    if (v == 1) b.Box(1.5f, 1.5f, 2.5f, 2.5f, 1.5f, 6, Slab);  // the first column poured
    // Stores by the right side: planks and a pallet of bricks.
    Crate(b, 5.9f, 1.4f, 1.3f, 1.5f, ramp::Wood);
    Crate(b, 5.9f, 3.3f, 1.3f, 2, DullBrick);
    if (v == 1) {
        // A small mixer: an orange drum lying on a dark frame at the slab's front.
        b.Box(2.0f, 6.0f, 4.0f, 7.0f, 0, 1, ramp::Charcoal).Outline = false;
        b.Round(ShapeKind::Ellipsoid, 1.7f, 5.9f, 4.3f, 7.3f, 0.6f, 3.8f, ramp::Orange).Smooth = true;
    } else {
        b.Round(ShapeKind::Ellipsoid, 1.6f, 6.0f, 3.8f, 7.6f, -1, 1.8f, SiteSand);
    }
    // The fence in dark timber, which shows on the tan earth: posts at the corners and
    // halfway, one rail, low enough to show the plot.
    // It stands in from the lot's lower rim, whose darkening would turn dark wood blue.
    for (float t : {0.4f, 3.6f, 6.8f})
        for (float e : {0.4f, 6.8f}) {
            b.Round(ShapeKind::Cylinder, e, t, e + 0.4f, t + 0.4f, 0, 3, ramp::DarkWood);
            b.Round(ShapeKind::Cylinder, t, e, t + 0.4f, e + 0.4f, 0, 3, ramp::DarkWood);
        }
    for (float e : {0.4f, 6.8f}) {
        b.Round(ShapeKind::Ellipsoid, e, 0.4f, e + 0.4f, 7.2f, 1.8f, 2.6f, ramp::DarkWood).Smooth = true;
        b.Round(ShapeKind::Ellipsoid, 0.4f, e, 7.2f, e + 0.4f, 1.8f, 2.6f, ramp::DarkWood).Smooth = true;
    }
}

// A large site going up: a foundation slab, the poured floors as grey slab edges over open
// storeys in shade with a column at each corner, and on top the next floor's formwork in
// timber. Stores lie on the bare earth in front; the larger sites raise one crane, the
// others a yellow beacon on a post at the back corner of the formwork.
void LargeSite(Build& b, int level, int v) {
    const float n = 8.0f * b.S.Cells;
    const float lo = b.S.Cells == 2 ? 2 : 3, hi = n - (b.S.Cells == 2 ? 4 : 5);
    // The second look of the first multi-storey site is the lower one (its sprite is short).
    // The second look of the crane sites is a storey behind the first, wrapped in scaffold,
    // so the pair reads as two sites at different stages, not one frame turned round.
    const int floors = level == 2 ? 2 - v : (level == 3 ? 3 : 5) - v;
    const float storey = 7, base = 2, slab = 1.5f;
    b.Box(lo - 0.5f, lo - 0.5f, hi + 0.5f, hi + 0.5f, 0, base, Slab);  // the foundation
    const float mid = (lo + hi) / 2 - 0.5f;
    auto columns = [&](float z0, float z1, bool front) {
        for (auto [cu, cv] : {std::pair{lo, lo}, std::pair{hi - 1, lo}, std::pair{lo, hi - 1}, std::pair{hi - 1, hi - 1}})
            if (front || cu != hi - 1 || cv != hi - 1) b.Box(cu, cv, cu + 1, cv + 1, z0, z1, Slab);
        // A column in the middle of the long faces of the big sites, so a floor is not a cave.
        if (b.S.Cells == 3) {
            b.Box(mid, hi - 1, mid + 1, hi, z0, z1, Slab);
            b.Box(hi - 1, mid, hi, mid + 1, z0, z1, Slab);
        }
    };
    for (int k = 0; k + 1 < floors; ++k) {
        const float z = base + k * storey;
        b.Box(lo + 0.5f, lo + 0.5f, hi - 0.5f, hi - 0.5f, z, z + storey - slab, Hollow).Outline = false;
        columns(z, z + storey - slab, true);
        b.Box(lo, lo, hi, hi, z + storey - slab, z + storey, Slab);
    }
    // The storey being built: its columns up (the front one still to come on the first look)
    // and the timber formwork of the next slab over its back, on beams along the sides.
    const float z = base + (floors - 1) * storey, top = z + storey;
    columns(z, top - slab, v == 1);
    b.Box(lo, lo, hi, lo + (hi - lo) * 0.4f, top - slab, top, Timber);
    b.Box(lo, lo, lo + 1, hi, top - slab, top, Timber);
    b.Box(lo, hi - 1, hi, hi, top - slab - 0.5f, top - slab + 0.5f, Timber).Outline = false;
    // Thin props of the formwork under the deck, a few only: thick dark ones read as a row
    // of teeth.
    for (float cu = lo + 2.5f; cu < hi - 1; cu += 4)
        b.Round(ShapeKind::Cylinder, cu - 0.3f, mid - 0.8f, cu + 0.3f, mid - 0.2f, z, top - slab, ramp::Wood);
    if (level >= 3 && v == 1) {
        // Scaffold up the right face: thin steel tubes at each bay and a timber plank at
        // each floor, standing off the slab edge so the frame shows through; the lit face
        // keeps its bare slabs, so the site does not read as a block with balconies.
        const float off = hi + 0.9f;
        for (float t = lo + 0.5f; t < hi + 0.5f; t += 4)
            b.Round(ShapeKind::Cylinder, off - 0.2f, t - 0.2f, off + 0.2f, t + 0.2f, 0, top + 2, Hollow);
        for (float zp = base + storey - slab; zp < top; zp += storey)
            b.Box(off - 0.3f, lo, off + 0.5f, hi + 0.5f, zp, zp + 0.6f, Timber).Outline = false;
    }
    // Stores on the bare ground in front: planks, a pallet of bricks and a sand heap.
    Crate(b, hi + 0.8f, lo + 0.5f, 1.6f, 2, Timber);
    static constexpr Ramp DullBrick{{38, 39, 40, 41, 42}};
    Crate(b, hi + 0.8f, lo + 3, 1.6f, 2.5f, DullBrick);
    b.Round(ShapeKind::Ellipsoid, lo + 0.5f, hi + 1, lo + 3.5f, n - 0.6f, -1, 2.5f, SiteSand);
    if (level >= 3) {
        // Each crane its own: the two looks of a level turn their jibs opposite ways, the
        // smaller sites' jibs reach less far, and the second big crane stands a little lower.
        // The mast takes the jib's low end clear over the formwork (the long jibs of the big
        // sites fall farthest toward the front): a jib lying just over the deck reads as a
        // handrail.
        const bool alongV = v == (level == 3 ? 0 : 1);
        const float reach = level == 3 ? n - (v == 0 ? 8 : 7) : n - (v == 0 ? 4 : 6);
        const float cu = alongV ? n / 2 : 0.8f, cv = alongV ? 0.8f : n / 2;
        // The lower frame of the second look takes a taller mast, so its jib still stands
        // over the sprite's top rows.
        Crane(b, cu, cv, top + (level == 3 ? 22 : 37) + v * storey, reach, top, alongV);
    } else if (level == 2) {
        b.Glow(ShapeKind::Box, lo, lo, lo + 1, lo + 1, top, top + 2, 226);
    } else {
        b.Mast(lo + 0.5f, lo + 0.5f, top, 4, 226);
    }
}

// The first look of a two-cell site is the ground being opened, before any frame: a pit
// dug into the earth behind sheet piling, a mat of rebar on its blinding concrete, the spoil
// heaped by the side and a small orange digger at its front edge reaching in. Nothing stands
// higher than the digger's arm but the beacon's post, so a street of pits and frames reads as
// sites at different stages.
void SitePit(Build& b) {
    static constexpr Ramp PitFloor{{127, 128, 128, 129, 130}};
    static constexpr Ramp Spoil{{118, 119, 120, 121, 127}};
    // Rust a step darker than the digger's orange, so the mat does not melt into the machine.
    static constexpr Ramp Rebar{{41, 41, 42, 131, 131}};
    b.Patch(GroundKind::Dirt, 2, 2, 13, 13, 129, 130, 130);
    // The piling round the back of the pit: its walls are what the eye sees of a hole.
    b.Box(2, 2, 13, 3, 0, 2.5f, Slab);
    b.Box(2, 3, 3, 13, 0, 2.5f, Slab);
    b.Box(2, 2, 13, 2.6f, 2.5f, 3.2f, Timber).Outline = false;
    b.Box(2, 2.6f, 2.6f, 13, 2.5f, 3.2f, Timber).Outline = false;
    b.Box(4, 4, 11, 11, 0, 1, Slab);  // the blinding concrete
    b.Box(3.2f, 3.2f, 12.6f, 3.8f, 0, 0.8f, PitFloor).Outline = false;
    // The mat: bars standing up at its crossings, and two rails laid across them.
    for (float cu : {4.5f, 7.5f, 10.5f})
        for (float cv : {4.5f, 7.5f, 10.5f})
            if (cu + cv < 19)
                b.Round(ShapeKind::Cylinder, cu - 0.2f, cv - 0.2f, cu + 0.2f, cv + 0.2f, 1, 4, Rebar);
    for (float cv : {4.5f, 7.5f})
        b.Round(ShapeKind::Ellipsoid, 4.2f, cv - 0.2f, 10.8f, cv + 0.2f, 2.2f, 2.8f, Rebar).Smooth = true;
    // Timber for the formwork to come, stacked on the back piling's end.
    Crate(b, 13.6f, 2.4f, 1.6f, 2, Timber);
    // The spoil heap by the right side.
    b.Round(ShapeKind::Ellipsoid, 12.6f, 5.5f, 15.6f, 11.5f, -1, 4, Spoil);
    // The digger on its tracks at the front edge, its arm reaching back into the pit.
    b.Box(3.5f, 12.2f, 7.5f, 14.6f, 0, 1.2f, ramp::Charcoal);
    b.Box(4, 12.4f, 7, 14.4f, 1.2f, 3.6f, ramp::Orange);
    b.Box(4, 12.4f, 5.4f, 13.6f, 3.6f, 6.4f, ramp::Orange);
    b.Box(4, 13.6f, 5.4f, 13.9f, 4.4f, 6, ramp::Charcoal).Outline = false;  // the cab's window
    b.Box(5.6f, 9.6f, 6.4f, 12.4f, 4.2f, 5.4f, ramp::Orange).Outline = false;
    b.Box(5.6f, 8.8f, 6.4f, 9.6f, 2, 5.4f, ramp::Orange).Outline = false;
    b.Box(5.2f, 7.8f, 6.8f, 9, 1, 2.6f, ramp::Charcoal);
    b.Mast(2.5f, 2.5f, 3.2f, 6, 226);
}

void Site(Build& b, int level, int v) {
    Earth(b);
    if (level == 2 && v == 0) return SitePit(b);
    if (b.Large()) {
        if (level == 1)
            LargeFirstSite(b, v);
        else
            LargeSite(b, level, v);
        return;
    }
    // Below the large size only the first sites come this way: the small ones and the taller
    // medium ones are laid by hand (SmallSite, MediumSite).
    if (v == 0) {
        // Ground broken: a poured foundation, a stack of timber and a heap of sand.
        b.Box(1.5f, 1.5f, 5.5f, 5.5f, 0, 2, Formwork);
        b.Box(5.8f, 1.5f, 7.3f, 4, 0, 2, ramp::Wood);
        b.Round(ShapeKind::Ellipsoid, 1.2f, 5.6f, 3.8f, 7.6f, -1, 3, SiteSand);
    } else {
        // The first columns stand on the slab, the back ones joined by a beam, the front
        // corner still open: the same concrete frame as the larger sites going up, not a
        // table with a top.
        b.Box(1.5f, 1.5f, 6, 6, 0, 1.5f, Formwork);
        for (auto [cu, cv] : {std::pair{1.5f, 1.5f}, std::pair{4.5f, 1.5f}, std::pair{1.5f, 4.5f}})
            b.Box(cu, cv, cu + 1, cv + 1, 1.5f, 8, Formwork);
        b.Box(2.5f, 1.5f, 4.5f, 2.5f, 7, 8, Formwork).Outline = false;
        b.Box(1.5f, 2.5f, 2.5f, 4.5f, 7, 8, Formwork).Outline = false;
        b.Box(3, 3.5f, 5, 4.5f, 1.5f, 2.5f, ramp::Wood).Outline = false;  // boards on the slab
        Crate(b, 6.6f, 1.8f, 1.2f, 2.5f, ramp::Brick);
    }
}

// ---- Abandoned ------------------------------------------------------------------------

// A ruin's walls: a dirty mid grey, or brick burnt to a dull brown, each in three tones with
// a lit rim on the roof edge. Darker than the live blocks, but never near black, and no red:
// a dark red block reads as a fire, or at 1:1 as an office at night.
constexpr Ramp RuinGrey{{160, 162, 163, 165, 166}};
constexpr Ramp RuinBrown{{120, 121, 127, 128, 129}};
// The big shells stand a step darker still, soot and weather on every face; the brown is
// brick burnt dull, its lit face no lighter than a dirty tan, so a tall one never reads as a
// sound brick tower.
constexpr Ramp ShellGrey{{162, 163, 164, 166, 167}};
constexpr Ramp ShellBrown{{121, 127, 128, 129, 130}};
const Ramp& RuinWall(int level, int v) { return level >= 2 ? (v % 2 ? ShellBrown : ShellGrey) : v % 2 ? RuinBrown : RuinGrey; }
// Broken concrete lying at the foot of the walls.
constexpr Ramp RuinRubble{{163, 164, 164, 165, 166}};
// Weeds through the lot: the middle greens of the lawns, not the loud lime.
constexpr Ramp RuinWeeds{{68, 69, 70, 71, 72}};

// The crown of a shell standing to its old eave: a parapet one unit thick and two pixels
// high round the roof, its front stretches each broken by a gap where the coping has fallen,
// so the roof lies sunk inside a broken rim.
void RuinParapet(Build& b, float lo, float hi, float z0, float z1, const Ramp& wall, uint32_t seed) {
    b.Box(lo, lo, hi, lo + 1, z0, z1, wall);
    b.Box(lo, lo + 1, lo + 1, hi, z0, z1, wall);
    const float span = hi - lo;
    for (int side = 0; side < 2; ++side) {
        const float gap = lo + 2 + static_cast<float>(Hash(seed, side, 11) % static_cast<uint32_t>(std::max(1.0f, span - 6)));
        if (side == 0) {
            b.Box(lo + 1, hi - 1, gap, hi, z0, z1, wall);
            b.Box(gap + 2, hi - 1, hi, hi, z0, z1, wall);
        } else {
            b.Box(hi - 1, lo + 1, hi, gap, z0, z1, wall);
            b.Box(hi - 1, gap + 2, hi, hi - 1, z0, z1, wall);
        }
    }
}

// Storeys of a ruin by its level, and the height of its walls' crown.
int RuinFloors(int level, int v) { return level == 1 ? 1 + v % 2 : level == 2 ? 3 : level == 3 ? 5 : 9; }
float RuinCrown(int level, int v) { return 3.0f + RuinFloors(level, v) * 7; }

void Ruin(Build& b, int level, int v) {
    b.Ground(GroundKind::Speckle, 119, 121, 127);
    float n = 8.0f * b.S.Cells;
    Wall boarded;
    boarded.Kind = WallKind::Boarded;
    boarded.Storey = 7;
    boarded.WinH = 3;
    boarded.Pitch = 2;
    // Gaping panes are the dark inside, a clear step under the wall, never black.
    // On burnt brick the dark inside is the darkest brown, which the grey boards stand out of.
    boarded.GlassLeft = v % 2 ? 130 : 167;
    boarded.GlassRight = 168;
    // The big shells' shaded face gapes black where the floors behind have gone.
    if (level >= 2) boarded.GlassRight = 169;
    boarded.Broken = true;  // only the large ruins are drawn here
    boarded.Seed = static_cast<uint8_t>(level * 2 + v);
    const float h = RuinCrown(level, v);
    float m = n / 8 + 0.5f;
    const Ramp& wall = RuinWall(level, v);
    if (level == 1 && v % 2 == 0) {
        Wall front = boarded;
        front.Door = 1;
        b.Box(m, m, n - m, n - m, 0, h, wall, front);
        // A sagging roof with a hole in it.
        b.Roof(ShapeKind::GableU, m - 0.5f, m - 0.5f, n - m + 0.5f, n - m + 0.5f, h, 5, ramp::DarkWood, wall);
        b.Box(m + 1, m + 1, m + 2.5f, m + 2.5f, h, h + 4, ramp::Charcoal).Outline = false;
    } else {
        // One shell standing to its old eave, the roof sunk inside a broken parapet; the
        // notches in its back edge are bitten out and the hole in its roof punched after
        // rendering (BiteSkyline, BreakFlatRoof).
        b.Box(m, m, n - m, n - m, 0, h - 2, wall, boarded);
        RuinParapet(b, m, n - m, h - 2, h, wall, Hash(level, v, 7));
    }
    // A few lumps of grey rubble against the front walls and weeds through the lot.
    for (int i = 0; i < 2 + level / 2; ++i) {
        uint32_t r = Hash(i, level, v);
        float u = 1.5f + (r % 10) / 10.0f * (n - 3);
        float vv = n - m + 0.6f + ((r / 10) % 3) * 0.2f;
        b.Round(ShapeKind::Ellipsoid, u - 0.8f, vv - 0.6f, u + 0.8f, vv + 0.6f, -1, 1.5f, RuinRubble);
    }
    for (int i = 0; i < 1 + level; ++i) {
        uint32_t r = Hash(i, level, v + 9);
        float u = n - m + 0.6f + (r % 3) * 0.4f, vv = 1 + ((r / 3) % 10) / 10.0f * (n - 2);
        b.Round(ShapeKind::Ellipsoid, u - 0.7f, vv - 0.7f, u + 0.7f, vv + 0.7f, 0, 1.6f, RuinWeeds);
    }
}

// The fallen-in roof of a large shell: a ragged hole in the sunk roof (only its top tone is
// cut, so the parapet and the lit rim stay whole), the cut edge of the slab showing along its
// far side, the dark inside below, and one charred beam still lying across it. The roof's
// top face spans lo..hi units on both axes at height z.
void BreakFlatRoof(Picture& pic, int cells, float lo, float hi, float z, const Ramp& wall, uint32_t seed) {
    const float span = hi - lo;
    const float u = lo + span * 0.42f, v = lo + span * (0.5f + (Hash(seed, 1, 3) % 3) * 0.05f);
    const float cx = pic.Width / 2.0f + 2 * (u - v), cy = pic.Height - 16.0f * cells + (u + v) - z;
    const float rx = std::max(3.0f, span * 0.75f), ry = rx / 2;
    auto inHole = [&](int x, int y) {
        const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
        // Ragged by column pairs, so the rim breaks in steps and not in single hairs.
        const float ragged = (Hash(x / 2, y, seed) % 100) / 100.0f * 0.5f - 0.2f;
        return dx * dx + dy * dy + ragged <= 1 && x >= 0 && y >= 0 && x < pic.Width && y < pic.Height &&
               pic.At(x, y) == wall.Tone[1];
    };
    std::vector<std::pair<int, int>> hole;
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x)
            if (inHole(x, y)) hole.push_back({x, y});
    const int beam = static_cast<int>(Hash(seed, 2, 3) % 3) - 1;
    std::vector<int16_t> paint;
    for (auto [x, y] : hole) {
        const int along = static_cast<int>(std::floor(x - cx)) - 2 * static_cast<int>(std::floor(y - cy)) - 2 * beam;
        int16_t c = 168;
        if (!inHole(x, y - 1)) c = wall.Tone[3];
        else if (along == 0 || along == 1) c = 130;
        paint.push_back(c);
    }
    for (std::size_t i = 0; i < hole.size(); ++i) pic.At(hole[i].first, hole[i].second) = paint[i];
}

// A ruin's roof edge is broken by two to four notches, each a pair of columns that has lost
// its top two pixels, spread along the edge wherever the wall stands well above the lot (and
// never the sprite's highest row, which fixes its height).
void BiteSkyline(Picture& pic, int lotRows, uint32_t seed) {
    auto topOf = [&](int x) {
        int y = 0;
        while (y < pic.Height && pic.At(x, y) == TransparentPixel) ++y;
        return y;
    };
    std::vector<int> pairs;
    for (int x = 2; x + 3 < pic.Width; x += 2) {
        const int top = std::min(topOf(x), topOf(x + 1));
        // On the roof edge itself, its neighbours a row or so off, not at a wall's corner.
        const bool edge = std::abs(topOf(x - 2) - top) <= 2 && std::abs(topOf(x + 2) - top) <= 2;
        if (top > 0 && top <= pic.Height - lotRows - 6 && edge) pairs.push_back(x);
    }
    const int count = std::min(static_cast<int>(pairs.size()) / 3, 2 + static_cast<int>(Hash(seed, 3, 5) % 3));
    for (int k = 0; k < count; ++k) {
        // One notch in each of `count` equal stretches of the edge, somewhere in its middle.
        const int span = static_cast<int>(pairs.size()) / count;
        const int at = k * span + span / 4 + static_cast<int>(Hash(k, seed, 5) % std::max(1, span / 2));
        for (int c = pairs[at]; c < pairs[at] + 2; ++c) {
            const int t = topOf(c);
            for (int y = t; y < t + 2 && y < pic.Height; ++y) pic.At(c, y) = TransparentPixel;
        }
    }
}

// A big shell has lost one top corner: column pairs cut down from the silhouette's outer
// edge in a stair, deepest at the corner, two to four rows a pair, each new top a broken edge
// catching the light with the dark of the gutted floor under it.
void KnockCorner(Picture& pic, int lotRows, int level, bool leftCorner, const Ramp& wall) {
    auto topOf = [&](int x) {
        int y = 0;
        while (y < pic.Height && pic.At(x, y) == TransparentPixel) ++y;
        return y;
    };
    // The outer column of the block, standing well above the lot and its weeds.
    int edge = leftCorner ? 0 : pic.Width - 1;
    const int step = leftCorner ? 1 : -1;
    while (edge >= 0 && edge < pic.Width && topOf(edge) > pic.Height - lotRows - 6) edge += step;
    // Treads two pairs wide, risers of four to six rows, so it reads as fallen storeys and
    // not as a rounded corner.
    static const int Depth[3][7] = {{12, 13, 7, 8, 3, 0, 0}, {15, 16, 9, 10, 4, 3, 0}, {21, 22, 14, 15, 8, 9, 3}};
    const int* depth = Depth[std::clamp(level - 2, 0, 2)];
    for (int pair = 0; pair < 7 && depth[pair] > 0; ++pair)
        for (int k = 0; k < 2; ++k) {
            const int x = edge + step * (2 * pair + k);
            if (x < 0 || x >= pic.Width) continue;
            const int t = topOf(x);
            for (int y = t; y < t + depth[pair] && y < pic.Height; ++y) pic.At(x, y) = TransparentPixel;
            const int y = t + depth[pair];
            if (y + 1 < pic.Height) {
                pic.At(x, y) = wall.Tone[1];
                pic.At(x, y + 1) = wall.Tone[4];
            }
        }
}

// A crack runs down the shaded face of a big shell: a dark stair from under its crown
// towards the foot, two pixels across and three down a step, over wall and windows alike
// but never off the face. The face is u = n - m, v from m to n - m, its crown at h.
void CrackRightFace(Picture& pic, int cells, float m, float n, float h, const Ramp& wall, uint32_t seed) {
    const float u = n - m;
    const float v = m + (n - 2 * m) * (0.2f + (Hash(seed, 4, 7) % 3) * 0.08f);
    int x = static_cast<int>(pic.Width / 2.0f + 2 * (u - v));
    int y = static_cast<int>(pic.Height - 16.0f * cells + (u + v) - (h - 3));
    const int xMin = pic.Width / 2 + 2, xMax = static_cast<int>(pic.Width / 2.0f + 2 * (n - 2 * m)) - 3;
    const int16_t dark = wall.Tone[4] == 130 ? 131 : 169;
    auto crack = [&](int px, int py) {
        if (px < xMin || px > xMax || py < 0 || py >= pic.Height || pic.At(px, py) == TransparentPixel) return;
        // The face's own foot: the wall stands above the footprint's diamond there.
        const float vv = u - (px - pic.Width / 2.0f) / 2;
        const float foot = pic.Height - 16.0f * cells + (u + vv);
        if (py < foot - 2) pic.At(px, py) = dark;
    };
    const int length = static_cast<int>(h * 0.55f);
    for (int down = 0; down < length; down += 3) {
        crack(x, y);
        crack(x + 1, y);
        crack(x + 1, y + 1);
        crack(x + 1, y + 2);
        x -= 2;
        y += 3;
    }
}

// The empty house's roof has fallen in: a dark hole in its lit slope, three rows deep and
// six pixels across, with the ends of broken boards along its upper rim. (x, y) is the
// hole's middle.
void PunchRoofHole(Picture& pic, int x, int y) {
    static const char* Hole[] = {"...r.r..", ".rXXXXr.", "XXXXXXX.", ".XXX.XX.", "..X....."};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 8; ++j) {
            const int px = x - 4 + j, py = y - 2 + i;
            if (Hole[i][j] == '.' || px < 0 || py < 0 || px >= pic.Width || py >= pic.Height) continue;
            if (pic.At(px, py) == TransparentPixel) continue;
            pic.At(px, py) = Hole[i][j] == 'X' ? 132 : 119;
        }
}

// ---- One-cell buildings at the small size ----------------------------------------------
//
// An 8 x 4 cell leaves six columns for a building, too few for the renderer's boxes to keep
// a house's roof or a shop's awning apart from its walls, so these are laid by hand, one
// character a pixel. Each picture stands on its lot's ground; '.' leaves the ground (or
// nothing above it). Letters name a part; a variant's tones fill them in.
struct SmallTones {
    int16_t RoofLit, RoofMid, RoofDark, WallLeft, WallRight, Corner, GlassLeft, GlassRight, Door, Accent,
        AccentDark, Sign, Stack, Smoke;
};

int16_t SmallTone(const SmallTones& t, char c) {
    switch (c) {
        case 'R': return t.RoofLit;
        case 'r': return t.RoofMid;
        case 'q': return t.RoofDark;
        case 'L': return t.WallLeft;
        case 'D': return t.WallRight;
        case 'l': return t.Corner;
        case 'w': return t.GlassLeft;
        case 'v': return t.GlassRight;
        case 'd': return t.Door;
        case 'a': return t.Accent;
        case 'A': return t.AccentDark;
        case 's': return t.Sign;
        case 'c': return t.Stack;
        case 'k': return t.Smoke;
        default: return -1;
    }
}

// Lays rows over the ground of a one-cell picture, bottom-aligned, and darkens whatever
// covers the lot's lower rim so the lot keeps its edge.
Picture LaySmall(Scene& scene, const std::vector<const char*>& rows, const SmallTones& tones) {
    Picture ground = RenderScene(scene);
    const int w = ground.Width, h = static_cast<int>(rows.size());
    Picture out;
    out.Width = w;
    out.Height = std::max(h, ground.Height);
    out.Pixels.assign(static_cast<std::size_t>(w) * out.Height, TransparentPixel);
    for (int y = 0; y < ground.Height; ++y)
        for (int x = 0; x < w; ++x) out.At(x, out.Height - ground.Height + y) = ground.At(x, y);
    int y = out.Height - h;
    for (const char* row : rows) {
        for (int x = 0; x < w && row[x]; ++x) {
            int16_t c = SmallTone(tones, row[x]);
            if (c < 0) continue;
            const int gy = y - (out.Height - scene.TileH);
            if (gy >= 0 && OnLowerRim(x, gy, w, scene.TileH) && !DarkEdge(c)) c = DarkerOf(c);
            out.At(x, y) = c;
        }
        ++y;
    }
    return out;
}


// A house at the small size is a lit box over its whole lot under a roof of its own colour:
// walls the lot's full width, the roof no wider than them and sitting on a dark eave row, the
// lit wall mid and the shaded wall dark. A roof wider than narrow walls, with the lawn showing
// beside them, reads as a toadstool at 1:1. Three shapes (a hip roof, and gables with the end
// on the lit or on the shaded face) take their roofs and walls from separate tables, so
// neighbouring ids in a development differ in outline and roof together and a street of them
// is not one stamp repeated.
// 'R' lit slope, 'r' shaded slope, 'q' eave, 'L' lit wall, 'D' shaded wall, 'c' chimney.
// No doors or windows: at this size they are specks.
const std::vector<const char*>& SmallHouseShape(int shape) {
    static const std::vector<const char*> Shapes[] = {
        {"...Rr...",
         "..RRrr..",
         ".RRRrrr.",
         ".qqRrqq.",
         ".LLqqDD.",
         ".LLLDDD.",
         ".LLLDDD.",
         "...LD..."},
        {".....c..",
         "...Rrrr.",
         "..Rrrrr.",
         ".rLrrqq.",
         ".LLLqDD.",
         ".LLLDDD.",
         ".LLLDDD.",
         "...LD..."},
        {"..c.....",
         ".RRRr...",
         ".RRRRr..",
         ".qqRRDr.",
         ".LLqDDD.",
         ".LLLDDD.",
         ".LLLDDD.",
         "...LD..."},
    };
    return Shapes[shape % 3];
}

Picture SmallHouse(Scene& scene, int v) {
    // Red, terracotta, brown and slate roofs; cream, tan, brick and pale walls, each roof on
    // walls it stands clear of. Lit slope, shaded slope, eave.
    static const int16_t Roofs[4][3] = {{30, 32, 34}, {37, 39, 41}, {127, 129, 131}, {162, 164, 166}};
    static const int16_t Walls[4][2] = {{115, 118}, {156, 159}, {118, 121}, {39, 41}};
    // Walls picked so no roof stands on walls of its own hue: brick only under slate,
    // tan never under brown.
    static const int WallFor[4][2] = {{0, 1}, {0, 1}, {0, 1}, {3, 2}};
    const auto& r = Roofs[v % 4];
    const auto& w = Walls[WallFor[v % 4][(v / 4) % 2]];
    SmallTones t{r[0], r[1], r[2], w[0], w[1], w[0], 86, 88, 129, 70, 72, 0, 131, 0};
    return LaySmall(scene, SmallHouseShape(v % 3), t);
}

// A shop as a box over its whole lot, its faces laid row by row from the eave: the walls
// take their pattern from a string with one letter a row ('L' wall, 'a' awning, 'w' shop
// window, 'u' upper windows on column pairs from the corner). The top is a flat roof with a
// lit rim along its front edges, and at the medium size a sign block stands on it.
Picture BoxShop(Scene& scene, const char* face, const SmallTones& tones, bool sign) {
    const int w = scene.TileW, th = scene.TileH, h = static_cast<int>(std::strlen(face));
    const int rows = h + th;
    std::vector<std::string> pic(rows, std::string(w, '.'));
    for (int x = 0; x < w; ++x) {
        int roofLow = -1;
        for (int y = 0; y < th; ++y)
            if (InDiamond(x, y, w, th)) {
                pic[y][x] = 'R';
                roofLow = y;
            }
        if (roofLow < 0) continue;
        pic[roofLow][x] = 'r';
        const bool left = x < w / 2;
        // Columns counted from the corner, so upper windows sit on pairs either side of it.
        const int fromCorner = left ? w / 2 - 1 - x : x - w / 2;
        for (int k = 0; k < h; ++k) {
            char c = face[k];
            if (c == 'u') c = (fromCorner % 4 == 2 || fromCorner % 4 == 3) ? 'w' : 'L';
            if (c == 'w' && (fromCorner == 0 || fromCorner >= w / 2 - 1)) c = 'L';
            if (c == 'L' && fromCorner == 0 && left) c = 'l';
            // A door in the shopfront on the south-west face.
            if (c == 'w' && left && fromCorner == 3 && w >= 16) c = 'd';
            if (!left) c = c == 'L' ? 'D' : c == 'a' ? 'A' : c == 'w' ? 'v' : c;
            pic[roofLow + 1 + k][x] = c;
        }
    }
    if (sign) {
        // A sign block on the middle of the roof: a lit row over a lit and a shaded half.
        const int y = th / 2 - 2, x0 = w / 2 - 2;
        for (int x = x0; x < x0 + 4; ++x) {
            pic[y][x] = 's';
            pic[y + 1][x] = x < w / 2 ? 's' : 'q';
        }
    }
    std::vector<const char*> ptrs;
    for (const auto& r : pic) ptrs.push_back(r.c_str());
    return LaySmall(scene, ptrs, tones);
}

// Shops read by one strong awning colour across both street faces; everything else about
// them stays plain and light.
SmallTones ShopTones(int v) {
    static const int16_t Awnings[8][2] = {{28, 31}, {68, 71}, {136, 138}, {49, 52}, {37, 39}, {150, 152}, {21, 19}, {45, 47}};
    static const int16_t Walls[4][3] = {{156, 159, 155}, {116, 119, 115}, {155, 158, 154}, {156, 159, 154}};
    static const int16_t Signs[4][2] = {{49, 52}, {28, 31}, {68, 71}, {136, 138}};
    const auto& a = Awnings[v % 8];
    const auto& wall = Walls[v % 4];
    const auto& sign = Signs[(v + 1) % 4];
    return SmallTones{156, 154, sign[1], wall[0], wall[1], wall[2], 84, 87, 130, a[0], a[1], sign[0], 0, 0};
}

// At the small size a shop is a plain box under a plain flat roof, and its one colour is a
// single awning band two pixels high round both street faces: one colour a shop, no white
// and no windows, or a row of shops at the foot of the towers flickers like confetti.
// The roof is a step lighter than the walls, its front rim a step lighter again.
SmallTones SmallShopTones(int v) {
    SmallTones t = ShopTones(v);
    // Red, teal, yellow and sky blue awnings, lit and shaded face.
    static const int16_t Awnings[4][2] = {{30, 32}, {21, 19}, {50, 52}, {136, 138}};
    // Grey or sand walls and their roofs: wall lit, wall shaded, corner, roof, roof rim.
    static const int16_t Walls[2][5] = {{158, 160, 158, 157, 156}, {117, 120, 117, 116, 115}};
    const auto& a = Awnings[v % 4];
    const auto& wall = Walls[(v / 2) % 2];
    t.RoofLit = wall[3];
    t.RoofMid = wall[4];
    t.WallLeft = wall[0];
    t.WallRight = wall[1];
    t.Corner = wall[2];
    t.Accent = a[0];
    t.AccentDark = a[1];
    return t;
}

Picture SmallShop(Scene& scene, int v, int height) {
    return BoxShop(scene, height >= 9 ? "LLaaL" : "aaL", SmallShopTones(v), false);
}

// ---- Works at the small size, painted in steps ------------------------------------------
//
// A works at the small size reads by its silhouette alone: a saw of roof lights, a tall dark
// stack, a tank or a row of silos, a long low shed. These are painted straight onto the
// picture, each part a box on the lot measured in steps (half a cell along an axis: two
// pixels across and one down the screen), so every edge lands on the tile's 2:1 stair.
struct SmallPlot {
    Picture Pic;
    int W = 0, Top = 0;  // the lot's width and the first row of its diamond
};

SmallPlot PlotOn(Scene& scene) {
    Picture ground = RenderScene(scene);
    SmallPlot p;
    p.W = ground.Width;
    p.Pic.Width = p.W;
    p.Pic.Height = std::max(scene.Height, ground.Height);
    p.Pic.Pixels.assign(static_cast<std::size_t>(p.W) * p.Pic.Height, TransparentPixel);
    for (int y = 0; y < ground.Height; ++y)
        for (int x = 0; x < p.W; ++x) p.Pic.At(x, p.Pic.Height - ground.Height + y) = ground.At(x, y);
    p.Top = p.Pic.Height - scene.Cells * scene.TileH;
    return p;
}

// A material's faces: the top, the lit rim along the top's front edges, the lit wall and
// the shaded one.
struct Faces {
    int16_t Top, Rim, Left, Right;
};

// Which face of the box a0..a1 x b0..b1 (steps), z0..z1 (pixels) covers pixel (x, y):
// 0 none, 1 top, 2 lit wall (the face towards the lower left), 3 shaded wall.
int BoxFaceAt(const SmallPlot& p, int x, int y, float a0, float a1, float b0, float b1, float z0, float z1) {
    const float px = x + 0.5f - p.W / 2.0f, py = y + 0.5f - p.Top;
    const float ta = (py + z1 + px / 2) / 2, tb = (py + z1 - px / 2) / 2;
    if (ta >= a0 && ta < a1 && tb >= b0 && tb < b1) return 1;
    const float la = px / 2 + b1, lz = la + b1 - py;
    if (la >= a0 && la < a1 && lz >= z0 && lz < z1) return 2;
    const float rb = a1 - px / 2, rz = a1 + rb - py;
    if (rb >= b0 && rb < b1 && rz >= z0 && rz < z1) return 3;
    return 0;
}

void PaintBox(SmallPlot& p, float a0, float a1, float b0, float b1, float z0, float z1, const Faces& f) {
    for (int y = 0; y < p.Pic.Height; ++y)
        for (int x = 0; x < p.W; ++x) {
            const int k = BoxFaceAt(p, x, y, a0, a1, b0, b1, z0, z1);
            if (k == 0) continue;
            const int below = BoxFaceAt(p, x, y + 1, a0, a1, b0, b1, z0, z1);
            p.Pic.At(x, y) = k == 1 ? (below >= 2 ? f.Rim : f.Top) : k == 2 ? f.Left : f.Right;
        }
}

// A saw of roof lights standing on a hall's roof at z, across the hall along b: teeth a
// step thick and a pixel high, every second step along a, so each tooth shows as one lit row
// (its slope) over one dark row (its glazing). Taller teeth, or teeth side by side, come out
// at 1:1 as a stack of white specks. The glazing is the hall's own darkest tone, so the roof stays one material, not a grey
// stripe over a brick box.
void PaintHallSaw(SmallPlot& p, float a0, float a1, float b0, float b1, float z, const Faces& f, int16_t glazing) {
    for (float t = a0 + 0.5f; t + 1 <= a1 - 0.5f; t += 2) PaintBox(p, t, t + 1, b0, b1, z, z + 1, {f.Rim, f.Rim, glazing, glazing});
}

// The one chimney of a small works: two pixels wide and three high over whatever is highest
// under it, dark grey lit on its left under a red head, with a wisp of smoke leaning right
// from its mouth. A pixel wide and taller it is a red needle, and a works district of them a
// pincushion at 1:1.
constexpr int16_t ChimneyHead = 30, ChimneyHeadShade = 31, ChimneyLit = 165, ChimneyShade = 166;
// The wisp dark at the mouth and pale tan over it, so it reads against the sky as smoke
// and not as a second dark pixel of chimney; one index apart, so the cycle lifts it.
constexpr int16_t SmokeLow = 218, SmokeHigh = 219;
constexpr int ChimneyRise = 3;

int FirstOpaqueRow(const SmallPlot& p, int x) {
    int y = 0;
    while (y < p.Pic.Height && p.Pic.At(x, y) == TransparentPixel) ++y;
    return y;
}

void PaintChimney(SmallPlot& p, int x) {
    if (x < 0 || x + 1 >= p.W) return;
    const int top = std::min(FirstOpaqueRow(p, x), FirstOpaqueRow(p, x + 1)) - ChimneyRise;
    if (top < 2) return;
    for (int c = 0; c < 2; ++c) {
        const int roof = FirstOpaqueRow(p, x + c);
        p.Pic.At(x + c, top) = c == 0 ? ChimneyHead : ChimneyHeadShade;
        for (int y = top + 1; y < roof; ++y) p.Pic.At(x + c, y) = c == 0 ? ChimneyLit : ChimneyShade;
    }
    p.Pic.At(x, top - 1) = SmokeLow;
    p.Pic.At(x + 1, top - 2) = SmokeHigh;
}

// An upright tank or silo standing at (a, b) on the lot, `r` pixels wide each side of its
// axis and `height` tall: a lit and a shaded half under a pale lid, its lowest pixel down
// each column a step darker so a pale tank keeps its foot on a white desktop.
void PaintTank(SmallPlot& p, float a, float b, int r, int height, const Faces& f) {
    const float cx = p.W / 2.0f + 2 * (a - b), foot = p.Top + (a + b);
    for (int x = static_cast<int>(cx) - r; x < static_cast<int>(cx) + r; ++x) {
        if (x < 0 || x >= p.W) continue;
        const float dx = (x + 0.5f - cx) / r;
        const int e = static_cast<int>(std::lround(std::sqrt(std::max(0.0f, 1 - dx * dx)) * r / 2.0f));
        // The outermost columns start a row lower, which rounds the lid's shoulders.
        const bool edge = x == static_cast<int>(cx) - r || x == static_cast<int>(cx) + r - 1;
        const int bottom = static_cast<int>(foot) + e, lidFront = static_cast<int>(foot) - height + e;
        const int lidBack = static_cast<int>(foot) - height - e + (edge ? 1 : 0);
        const bool lit = x < cx - 0.5f * r + 0.5f;
        const int16_t foot = f.Right >= 154 && f.Right < 164 ? 164 : f.Right;
        for (int y = std::max(0, lidBack); y <= bottom && y < p.Pic.Height; ++y)
            p.Pic.At(x, y) = y == bottom     ? foot
                             : y < lidFront  ? f.Top
                             : y == lidFront ? f.Rim
                                             : (lit ? f.Left : f.Right);
    }
}

// The grey of the stores: a light grey roof over dark grey walls, neighbouring ids a step of
// grey apart. In the light greys of a pale desktop a street of stores melts into it; the
// roof stays the lightest face, as everywhere.
Faces StoreFaces(int v) {
    const int16_t top = v % 2 ? 158 : 159, rim = v % 2 ? 157 : 158;
    return {top, rim, 163, 165};
}
// The stores' tank a step under white, its shade dark enough to hold on a pale desktop.
constexpr Faces PaleTank{157, 156, 159, 163}, TealTank{22, 23, 20, 18};


// A building over the lot's lower rim keeps the rim darker, so the lot keeps its edge; what is
// dark already (the ground's own rim, a shaded wall) stays, or the edge turns black.
Picture RimmedPlot(SmallPlot& p, const Scene& scene) {
    const int h = scene.Cells * scene.TileH;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < p.W; ++x)
            if (OnLowerRim(x, y, p.W, h)) {
                int16_t& c = p.Pic.At(x, p.Top + y);
                if (c >= 0 && !DarkEdge(c)) c = DarkerOf(c);
            }
    return p.Pic;
}

// A workshop: one cell, a shed that differs by id (a saw, a tank, a tall shed, a low long
// shed). It has no chimney: on one cell a stack is a pin, and a street of them a brush. Its
// walls are brick and its top is a roof of its own, grey, dark grey or copper teal by id:
// brick under brick, a district of sheds is a red-brown speckle at 1:1, and the grey and teal
// tops tell them from the houses' red roofs. The saw's glazing is the roof's own dark grey,
// so the roof stays one material.
struct WorkshopLook {
    Faces Roof;
    int16_t Glazing;
};
constexpr int16_t WorkshopLit[2] = {39, 40}, WorkshopShade[2] = {41, 42};
constexpr WorkshopLook WorkshopRoofs[4] = {
    {{159, 157, 0, 0}, 164}, {{162, 160, 0, 0}, 165}, {{20, 21, 0, 0}, 18}, {{160, 158, 0, 0}, 164}};

// A brick box under its roof: the walls of `brick`, the top and its lit rim of `roof`.
Faces RoofedBrick(const Faces& roof, int brick) {
    return {roof.Top, roof.Rim, WorkshopLit[brick], WorkshopShade[brick]};
}

void PaintWorkshop(SmallPlot& p, int v) {
    const WorkshopLook& look = WorkshopRoofs[v % 4];
    const Faces hall = RoofedBrick(look.Roof, (v / 2) % 2);
    switch (v % 4) {
        case 0:
            PaintBox(p, 0.25f, 2, 0.25f, 2, 0, 2, hall);
            PaintHallSaw(p, 0.25f, 2, 0.25f, 2, 2, hall, look.Glazing);
            break;
        case 1:
            PaintTank(p, 0.5f, 0.5f, 1, 3, TealTank);
            PaintBox(p, 0.5f, 2, 1, 2, 0, 3, hall);
            break;
        case 2: PaintBox(p, 0.5f, 2, 0.5f, 2, 0, 3, hall); break;
        default: PaintBox(p, 0, 2, 0.25f, 1.75f, 0, 2, hall); break;
    }
}

// Factories and plants at the small size: brick or concrete walls under one flat grey roof,
// the stout chimney and its wisp the only sign of works. A saw of light-blue glazing at 8x4
// is a speckle, and a district of them grey, red and blue noise with no building in it.
// Neighbouring ids take brick and a dark concrete grey in turn: all brick, a works district
// is one rust-red mass at 1:1. The concrete is darker than a pale desktop, and never sand,
// which is the sites'.
// Both roofs a clear mid grey and the concrete walls a dark slate: in the light greys a works
// district was one pale mush over its dark yards, every box the desktop's colour.
constexpr Faces WorksBrick{162, 160, 39, 41}, WorksConcrete{160, 159, 164, 166};
const Faces& WorksWall(int v) { return v % 2 ? WorksBrick : WorksConcrete; }
// The plants take the same mid-grey roofs over the paler concrete walls: their halls fill the
// lot, so slate walls there would sink the whole block into its dark yard.
constexpr Faces PlantBrick{162, 160, 39, 41}, PlantConcrete{160, 159, 162, 164};
const Faces& PlantWall(int v) { return v % 2 ? PlantBrick : PlantConcrete; }

// The hall's flat roof is a slab a pixel thick with a grey edge over the walls: brick up to
// the roof line, a street of brick works is a red speckle at 1:1, and the grey edge grounds
// the roof on its walls.
constexpr int16_t WorksFasciaLit = 162, WorksFasciaShade = 164;

void PaintWorksHall(SmallPlot& p, float a0, float a1, float b0, float b1, float z, const Faces& wall) {
    PaintBox(p, a0, a1, b0, b1, 0, z, wall);
    PaintBox(p, a0, a1, b0, b1, z, z + 1, {wall.Top, wall.Rim, WorksFasciaLit, WorksFasciaShade});
}

// Where a narrow box's roof misses a column at this size its wall shows against the sky, and
// a district of brick works gets a red fringe: the top pixel of such a column takes the
// roof's lit rim, a coping that keeps the whole top the roof's colour.
void CapWalls(SmallPlot& p, const Faces& f) {
    for (int x = 0; x < p.W; ++x) {
        const int y = FirstOpaqueRow(p, x);
        if (y >= p.Pic.Height) continue;
        int16_t& c = p.Pic.At(x, y);
        if (c == f.Left || c == f.Right) c = f.Rim;
    }
}

// A factory: two cells, each id its own massing (a long low hall, a boiler house over a low
// hall, a tall hall stepping down to a front wing, a tall narrow block beside a hall), and its
// one chimney at the back, where it stands against the sky. A hall over the whole lot is a
// bare box, and a district of them a grey field.
void PaintFactory(SmallPlot& p, int v) {
    const Faces& hall = WorksWall(v);
    switch (v % 4) {
        case 0:
            PaintWorksHall(p, 0.5f, 3.5f, 1, 2.75f, 3, hall);
            CapWalls(p, hall);
            PaintChimney(p, 3);
            break;
        case 1:
            PaintBox(p, 0.5f, 2, 0.5f, 1.5f, 0, 6, hall);
            PaintWorksHall(p, 0.5f, 3.5f, 1.5f, 3.5f, 3, hall);
            CapWalls(p, hall);
            PaintChimney(p, 7);
            break;
        case 2:
            PaintWorksHall(p, 0.5f, 3.5f, 0.5f, 2, 5, hall);
            PaintWorksHall(p, 0.5f, 3.5f, 2, 3.5f, 2, hall);
            CapWalls(p, hall);
            PaintChimney(p, 10);
            break;
        default:
            PaintBox(p, 0.5f, 1.5f, 0.5f, 3.5f, 0, 6, hall);
            PaintWorksHall(p, 1, 3.5f, 0.5f, 3.5f, 3, hall);
            CapWalls(p, hall);
            PaintChimney(p, 3);
            break;
    }
}

// A store of tanks: two cells, one pale tank beside a long low shed laid along either axis,
// the tank moving round the lot from id to id.
void PaintShed(SmallPlot& p, int v) {
    // Grey walls only: grey is what tells a store from the brick and ochre works beside it.
    const Faces hall = StoreFaces(v);
    switch (v % 4) {
        case 0:
            PaintTank(p, 1, 1, 2, 4, PaleTank);
            PaintBox(p, 2, 3.5f, 0.5f, 3.5f, 0, 3, hall);
            break;
        case 1:
            PaintTank(p, 1, 3, 2, 5, PaleTank);
            PaintBox(p, 0.5f, 3.5f, 0.5f, 2, 0, 2, hall);
            break;
        case 2:
            PaintTank(p, 3, 1, 2, 4, PaleTank);
            PaintBox(p, 0.5f, 2, 0.5f, 3.5f, 0, 4, hall);
            break;
        default:
            PaintTank(p, 1, 1, 2, 5, PaleTank);
            PaintBox(p, 0.5f, 3.5f, 2, 3.5f, 0, 3, hall);
            break;
    }
}

// A plant: three cells, each id its own skyline of a saw-roofed hall and a taller or lower
// brick block, with its one chimney on the tallest.
void PaintPlant(SmallPlot& p, int v) {
    const Faces& hall = PlantWall(v);
    switch (v % 6) {
        case 0:
            PaintWorksHall(p, 0.5f, 5.5f, 0.5f, 5.5f, 5, hall);
            CapWalls(p, hall);
            PaintChimney(p, 10);
            break;
        case 1:
            PaintBox(p, 0.5f, 2.5f, 0.5f, 3, 0, 8, hall);
            PaintWorksHall(p, 2.5f, 5.5f, 0.5f, 5.5f, 4, hall);
            CapWalls(p, hall);
            PaintChimney(p, 10);
            break;
        case 2:
            PaintBox(p, 1, 3, 0.5f, 2, 0, 7, hall);
            PaintWorksHall(p, 0.5f, 5.5f, 2, 5.5f, 4, hall);
            CapWalls(p, hall);
            PaintChimney(p, 14);
            break;
        case 3:
            PaintBox(p, 0.5f, 3, 0.5f, 3, 0, 9, hall);
            PaintWorksHall(p, 3, 5.5f, 0.5f, 5.5f, 4, hall);
            CapWalls(p, hall);
            PaintChimney(p, 8);
            break;
        case 4:
            PaintWorksHall(p, 0.5f, 5.5f, 0.5f, 2.5f, 4, hall);
            PaintBox(p, 3, 5.5f, 3, 5.5f, 0, 3, hall);
            CapWalls(p, hall);
            PaintChimney(p, 15);
            break;
        default:
            PaintWorksHall(p, 1.5f, 5.5f, 0.5f, 3.5f, 5, hall);
            PaintBox(p, 0.5f, 3, 3.5f, 5.5f, 0, 2, hall);
            CapWalls(p, hall);
            PaintChimney(p, 16);
            break;
    }
}

Picture SmallWorks(Scene& scene, int tileId) {
    SmallPlot p = PlotOn(scene);
    if (tileId >= 188) PaintPlant(p, tileId - 188);
    else if (tileId >= 162) PaintShed(p, tileId - 162);
    else if (tileId >= 158) PaintFactory(p, tileId - 158);
    else PaintWorkshop(p, tileId - 132);
    return RimmedPlot(p, scene);
}

// ---- Building sites and abandoned buildings at the small size ---------------------------
//
// A grown city is full of sites, so at the small size one is calm: a slab of dull olive fill
// on bare earth with its edges in fresh timber formwork, the levels telling by what stands on
// it (formwork walls, then an open frame of corner posts round one pale slab line, then a
// taller frame and a crane mast), and only the mast carries the one blinking beacon. The
// slab on the ground is darker than the frame's, so the frame's floor reads as a line in the
// air, not as the top of a crate. Nothing on a site is
// grey: grey is the warehouses', and a grey slab among them reads as one more store.
constexpr int16_t SitePost = 128, SiteMast = 54, SiteJib = 52;
constexpr Faces SlabFaces{120, 119, 120, 121}, SmallForms{116, 116, 118, 121};

void SmallEarth(Build& b) { b.Ground(GroundKind::Solid, 121, 121, 128); }

// A post a pixel wide standing at (a, b) from z0 to z1.
void PaintPost(SmallPlot& p, float a, float b, float z0, float z1, int16_t colour) {
    const int x = static_cast<int>(std::floor(p.W / 2.0f + 2 * (a - b)));
    const int foot = static_cast<int>(std::floor(p.Top + a + b));
    for (int y = foot - static_cast<int>(z1); y < foot - static_cast<int>(z0); ++y)
        if (x >= 0 && x < p.W && y >= 0 && y < p.Pic.Height) p.Pic.At(x, y) = colour;
}

// The beacon pixel on top of the tallest post: neighbouring sites blink in turn.
void PaintBeacon(SmallPlot& p, float a, float b, float z, int v) {
    PaintPost(p, a, b, z, z + 1, v % 2 ? 227 : 226);
}

// The open floor of a frame going up: a thin sand slab whose edge is a step darker, so the
// slab line keeps its outline on a white desktop.
constexpr Faces OpenSlab{117, 116, 119, 120};

// Posts under the three front corners of a floor a0..a1 x b0..b1 whose slab lies at z, from
// z0 up to the slab's underside. Only the corners: a post every step is a stubble of sticks
// across a district of sites at 1:1.
void PaintFrontPosts(SmallPlot& p, float a0, float a1, float b0, float b1, float z0, float z) {
    constexpr float e = 0.1f;
    for (auto [pa, pb] : {std::pair{a0 + e, b1 - e}, std::pair{a1 - e, b1 - e}, std::pair{a1 - e, b0 + e}})
        PaintPost(p, pa, pb, z0, z, SitePost);
}

// A frame `floors` storeys of three pixels tall over the floor f0..f1: posts at its four
// corners and one slab line between them, the frame's front half a storey lower when `half`
// is set (a storey still going up). A slab every storey stacks into stripes, and the frame
// reads as a crate or a cake at 1:1; one slab line leaves it open.
void PaintFrame(SmallPlot& p, float f0, float f1, int floors, bool half) {
    constexpr float e = 0.1f;
    const float top = 3.0f * floors, slab = floors == 1 ? top : std::floor(top / 2);
    const float mid = (f0 + f1) / 2;
    PaintPost(p, f0 + e, f0 + e, 0, top, SitePost);
    PaintBox(p, f0, f1, f0, f1, slab, slab + 1, OpenSlab);
    PaintFrontPosts(p, f0, f1, f0, f1, 0, half ? slab + 1 : top);
    if (!half) return;
    PaintFrontPosts(p, f0, mid, f0, f1, slab + 1, top);
    PaintBox(p, f0, mid, f0, f1, top, top + 1, OpenSlab);
}

Picture SmallSite(Scene& scene, int level, int v) {
    SmallPlot p = PlotOn(scene);
    // A ring of bare earth round the slab wherever the lot leaves room for one.
    const float n = 2.0f * scene.Cells, m = 0.5f;
    PaintBox(p, m, n - m, m, n - m, 0, 1, SlabFaces);
    // The mast and its beacon reach the sprite's top row; a two-pixel jib stub on the tallest
    // frames (a longer one is a yellow line across the neighbours at 1:1).
    auto mastAt = [&](float a, float b, bool jib) {
        const float top = std::floor(p.Top + a + b) - 1;
        PaintPost(p, a, b, 1, top, SiteMast);
        PaintBeacon(p, a, b, top, v);
        if (!jib) return;
        const int x = static_cast<int>(std::floor(p.W / 2.0f + 2 * (a - b)));
        const int dir = x < p.W / 2 ? 1 : -1;
        for (int k = 1; k <= 2 && x + dir * k >= 0 && x + dir * k < p.W; ++k) p.Pic.At(x + dir * k, 2) = SiteJib;
    };
    if (level == 1) {
        if (v == 1) PaintPost(p, 1, 1, 1, 2, SitePost);
    } else if (level == 2) {
        // Posts set out round the slab inside low formwork, and in the second look the first
        // floor slab laid on them.
        if (v == 0) {
            // The pit: dark dug earth in the middle of the slab behind its back piling, with
            // no frame standing yet; at 8x4 a digger would only be a speck.
            static constexpr Faces PitFaces{130, 130, 130, 130};
            PaintBox(p, 1.5f, n - 1, 1.5f, n - 1, 0, 1, PitFaces);
            PaintBox(p, m, n - m, m, m + 0.5f, 1, 2, SmallForms);
            PaintBox(p, m, m + 0.5f, m + 0.5f, n - m, 1, 2, SmallForms);
        } else {
            PaintFrame(p, m, n - m, 1, false);
        }
    } else if (level == 3) {
        // Two open floors, the second look with the upper one over the back half only, and
        // the mast at a back corner.
        PaintFrame(p, m, n - m, 2, v == 1);
        mastAt(v == 0 ? m + 0.25f : n - m - 0.75f, m + 0.25f, false);
    } else {
        PaintFrame(p, m, n - m, v == 0 ? 3 : 2, false);
        if (v == 1) PaintFrontPosts(p, m, n - m, m, n - m, 6, 9);
        mastAt(v == 0 ? m + 0.25f : n - m - 1, m + 0.25f, true);
    }
    return RimmedPlot(p, scene);
}

// An abandoned building at the small size keeps the light of a live one, in dirty, dull
// materials a step darker than live walls: grey concrete, or brick gone to a sooty brown. One
// box whose front corner has fallen to a heap, its roof line notched a few times, and the
// windows dark holes, never brighter than the wall round them. The wall heads are a dull
// brown, never red: red under a jagged crown, or red along the top edge, passes for a fire at
// 1:1, and a saturated red box reads as a live block.
// Both ramps sit below any live wall, so a dead block is dark at a glance, not pale and
// unfinished like a site; a step darker still, a district of them is a row of holes in the
// city. The top keeps a lit rim so the broken crown shows against a dark desktop, and the
// window holes are two steps under the wall so they show on it.
constexpr Faces Derelict{164, 163, 165, 166}, DerelictBrown{127, 121, 128, 129}, Rubble{127, 127, 128, 129};
constexpr int16_t Hole = 168, BrickHole = 131, Soot = 166, Debris = 164;

void SmallRuinGround(Build& b) { b.Ground(GroundKind::Dirt, 121, 63, 56); }

// Dark holes down the lit walls, a pair every other step from the corner, a row every storey.
void PaintHoles(SmallPlot& p, const Faces& f, int storey) {
    Picture& pic = p.Pic;
    const int16_t hole = &f == &DerelictBrown ? BrickHole : Hole;
    for (int x = 0; x < p.W; x += 2)
        for (int y = 1; y < pic.Height; ++y)
            if (pic.At(x, y) == f.Left && pic.At(x, y - 1) == f.Left && (y % storey) == 0 && (x / 2) % 2 == 1)
                pic.At(x, y) = hole;
}

// On one cell the steps are too coarse for wings: the shell is laid by hand, a box with a
// notched top behind a heap where the front corner was. One hole a face: more spots on a
// red cell make a ladybird.
Picture SmallRuinCell(Scene& scene, int v) {
    if (v % 2) {
        const Faces& f = DerelictBrown;
        const SmallTones t{f.Rim, f.Top, 0, f.Left, f.Right, f.Left, 0, 0, BrickHole, Debris, Soot, 0, 0, 0};
        return LaySmall(scene,
                        {"........",
                         "........",
                         "..R.RR..",
                         "..LRDDR.",
                         "..LLDdD.",
                         "..LdDDD.",
                         ".aLLDDD.",
                         "..aLDaA.",
                         "...aA..."},
                        t);
    }
    const Faces& f = Derelict;
    const SmallTones t{f.Rim, f.Top, 0, f.Left, f.Right, f.Left, 0, 0, Hole, Rubble.Top, Rubble.Right, 0, 0, 0};
    return LaySmall(scene,
                    {"........",
                     "........",
                     "..R.....",
                     "..LR.R..",
                     "..LLRDD.",
                     ".aLdDDD.",
                     ".aaaaDA.",
                     "...aA..."},
                    t);
}

Picture SmallRuin(Scene& scene, int level, int v) {
    if (scene.Cells == 1) return SmallRuinCell(scene, v);
    SmallPlot p = PlotOn(scene);
    const float n = 2.0f * scene.Cells, m = 0.5f, mid = n / 2;
    const int rows = p.Top;  // what the sprite's height leaves above the lot
    const float h = static_cast<float>(std::max(3, rows + static_cast<int>(m * 2) - 1));
    const Faces& f = v % 2 ? DerelictBrown : Derelict;
    // One shell to the old eave (wings of broken heights read as a heap of boxes, or as
    // flames), a heap of its fallen floors at the front corner.
    PaintBox(p, m, n - m, m, n - m, 0, h, f);
    PaintBox(p, mid, n - m - (level > 1 ? 0.5f : 0), n - m - 1, n - m, 0, 1, Rubble);
    if (level > 1) PaintHoles(p, f, 3);
    // A few notches bitten out of the roof line, two pixels deep and spaced well apart (a
    // saw-tooth crown reads as flames), their floors soot grey so no brick meets the sky.
    const int spacing = std::max(5, p.W / 4);
    for (int x = 2 + v % 2; x < p.W - 1; x += spacing)
        for (int y = 0, cut = 0; y < p.Top + 2 && cut < 3; ++y) {
            int16_t& c = p.Pic.At(x, y);
            if (c == TransparentPixel) continue;
            if (cut < 2) c = TransparentPixel;
            ++cut;
        }
    return RimmedPlot(p, scene);
}

// ---- One-cell buildings at the medium size ---------------------------------------------
//
// At 16 x 8 the renderer's half-unit roofs and one-unit walls come out as blobs, so the
// medium houses and shops are laid by hand as well, one character a pixel, each letter
// looked up in a table of the variant's tones ('.' leaves the lot's ground).
using MediumTones = std::array<int16_t, 128>;

MediumTones NoTones() {
    MediumTones t;
    t.fill(-1);
    return t;
}

// Lays rows over the one-cell lot, bottom-aligned, and darkens whatever covers the lot's
// lower rim so that the lot keeps its edge.
Picture LayMedium(Scene& scene, const std::vector<std::string>& rows, const MediumTones& tones) {
    Picture ground = RenderScene(scene);
    const int w = ground.Width, h = static_cast<int>(rows.size());
    Picture out;
    out.Width = w;
    out.Height = std::max(h, ground.Height);
    out.Pixels.assign(static_cast<std::size_t>(w) * out.Height, TransparentPixel);
    for (int y = 0; y < ground.Height; ++y)
        for (int x = 0; x < w; ++x) out.At(x, out.Height - ground.Height + y) = ground.At(x, y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w && x < static_cast<int>(rows[y].size()); ++x) {
            const unsigned char ch = static_cast<unsigned char>(rows[y][x]);
            int16_t c = ch < 128 ? tones[ch] : -1;
            if (c < 0) continue;
            const int foot = scene.Cells * scene.TileH;
            const int oy = out.Height - h + y, gy = oy - (out.Height - foot);
            if (gy >= 0 && OnLowerRim(x, gy, w, foot)) c = LowerRimOf(c, x >= w / 2, scene.TileW);
            out.At(x, oy) = c;
        }
    return out;
}

// A house: a box of wall five pixels high, a full storey a face (a window on each, the door
// on the lit one), under a gable four rows deep no bigger than the walls (a deep roof over a
// strip of wall reads as a red cap), a dark eave row between them. The ridge, in the roof's
// lightest tone, runs along the lit face; the roof's verges and the walls' outer columns are a
// step down their own ramps, so a house keeps its edge on any desktop without a black line.
// The front of the lot stays grass.
//   s ridge, R slope, o verge, e eave, G gable, L lit wall, l lit corner, D shaded wall,
//   O/P outer columns of the lit and shaded walls, w/v windows lit and shaded, d door.
const char* const HouseLive[14] = {
    "................",
    ".....ss.........",
    "....oRRss.......",
    "...oRRRRRsso....",
    "...eeRRRRRGGo...",
    "...OLeeRRoGDP...",
    "...OwLLeeDDvP...",
    "...OwLLlDDDvP...",
    "...OLLLlDDDDP...",
    "...OLLdlDDDDP...",
    ".....LdlDDD.....",
    ".......lD.......",
    "................",
    "................",
};

// The house turned a quarter: mirrored, so the gable end faces the light and takes the door,
// and the long slope falls away in shade.
std::vector<std::string> HouseRowsOf(const char* const table[14], bool turned) {
    std::vector<std::string> rows(table, table + 14);
    if (!turned) return rows;
    static const std::string From = "RLDGOPwvld", To = "QDLKPOvwDD";
    for (auto& row : rows) {
        std::reverse(row.begin(), row.end());
        for (char& c : row)
            if (const auto i = From.find(c); i != std::string::npos) c = To[i];
    }
    for (auto& row : rows)
        if (row[7] == 'L') row[7] = 'l';
    rows[9][6] = rows[10][6] = 'd';
    return rows;
}

Picture MediumHouse(Scene& scene, int v) {
    // Roofs: ridge, lit slope, shaded slope, verge and eave; red, terracotta, slate and
    // timber brown. Red is kept off the palette's brightest reds, which glare.
    static const int16_t Roofs[4][5] = {
        {29, 31, 32, 33, 33}, {36, 38, 39, 40, 40}, {157, 160, 162, 164, 164}, {120, 121, 127, 128, 128}};
    // Walls: lit face, lit corner, shaded face, lit and shaded outer columns; cream, white,
    // sand and brick.
    static const int16_t Walls[4][5] = {
        {116, 115, 119, 118, 121}, {156, 155, 159, 158, 162}, {118, 117, 120, 119, 121}, {30, 29, 32, 31, 33}};
    // Each id wears the large house's walls and roof, so a house keeps its look from one zoom
    // to the next; a red roof on brick is one red lump, and there the brick house wears slate;
    // a brown roof on cream or sand is one tan lump, and there the house wears slate too.
    static const int WallOf[6] = {0, 1, 2, 3, 2, 0}, RoofOf[7] = {0, 1, 2, 3, 0, 3, 1};
    const bool turned = v % 2;
    const int wall = WallOf[v % 6], roof = RoofOf[(v / 2 + v) % 7];
    const bool tan = wall == 0 || wall == 2;
    const auto& r = Roofs[(wall == 3 && roof == 0) || (tan && roof == 3) ? 2 : roof];
    const auto& w = Walls[wall];
    MediumTones t = NoTones();
    t['s'] = r[0];
    t['R'] = r[1];
    t['Q'] = r[2];
    t['o'] = r[3];
    t['e'] = r[4];
    t['L'] = t['K'] = w[0];
    t['l'] = w[1];
    t['D'] = t['G'] = w[2];
    t['O'] = w[3];
    t['P'] = w[4];
    t['w'] = 85;
    t['v'] = 87;
    t['d'] = 128;
    t['c'] = 39;
    t['C'] = 40;
    // A crown a step darker than the lawn, lit on top, dark underneath.
    t['t'] = 70;
    t['T'] = 72;
    t['z'] = 73;
    t['b'] = 128;
    std::vector<std::string> rows = HouseRowsOf(HouseLive, turned);
    // A chimney standing on the ridge of every third house, so a street is not one roof line
    // repeated.
    if (v % 3 == 1) {
        const int x = turned ? 7 : 8;
        rows[0][x] = 'c', rows[1][x] = 'C';
    }
    // Every other pair of variants has a tree on the free corner of its lot, away from the
    // door, so a row of houses is a street of gardens and not one stamp.
    if ((v / 2) % 2) {
        const int x = turned ? 1 : 13;
        rows[8][x] = 't', rows[8][x + 1] = 't';
        rows[9][x] = 't', rows[9][x + 1] = 'T';
        rows[10][x] = 'z', rows[10][x + 1] = 'z';
        rows[11][x + (turned ? 1 : 0)] = 'b';
    }
    return LayMedium(scene, rows, t);
}

// An abandoned house keeps the house's shape, so a street that empties still reads as
// houses: grey or soot-brown walls with boarded windows, a dark roof fallen in at its
// middle, the chimney broken off and the garden gone to dirt and weeds.
Picture MediumDerelict(Scene& scene, int v) {
    const bool turned = v % 2;
    // The live house's proportions, a full storey of wall under a shallow roof: an empty house
    // on a deep old roof stands out of its street as another kind of building.
    std::vector<std::string> rows = HouseRowsOf(HouseLive, turned);
    // The roof fallen in on its lit slope, the ridge broken over the hole, weeds at the foot
    // of the walls; laid for the long house and mirrored for the turned one.
    auto at = [&](int x, int y) -> char& { return rows[y][turned ? 15 - x : x]; };
    at(6, 1) = '.';
    at(5, 3) = at(6, 3) = at(6, 4) = 'n';
    at(4, 10) = at(11, 10) = at(6, 11) = 'g';
    MediumTones t = NoTones();
    // Soot-grey walls a step darker than a live house's, under a roof of dark browns that
    // stops short of black; the boards darker than the wall they close, each window a board
    // over a darker plank; the door the dark grey of a shadow, the hole the roof's darkest.
    // The roof in two tones and its edge, the ridge no paler than the lit slope: a pale
    // ridge, a third slope tone and the hole over one small roof are a patchwork of blotches.
    t['s'] = 128;
    t['R'] = 128;
    t['Q'] = 129;
    // The eave a step above the verge: on the live house's shallow roof the lit slope runs
    // between them, and between two pixels of one dark tone it would read as a pale board.
    t['o'] = 130;
    t['e'] = 129;
    t['L'] = t['K'] = 162;
    t['l'] = 160;
    t['D'] = t['G'] = 164;
    t['O'] = 163;
    t['P'] = 165;
    t['w'] = 128;
    t['v'] = 129;
    t['d'] = 166;
    t['n'] = 131;
    t['g'] = 62;
    std::vector<std::string> boarded = rows;
    // The lower pixel of each window is its darker cross plank.
    for (std::size_t y = 1; y < rows.size(); ++y)
        for (int x = 0; x < 16; ++x)
            if ((rows[y][x] == 'w' || rows[y][x] == 'v') && rows[y - 1][x] == rows[y][x]) boarded[y][x] = 'x';
    t['x'] = 130;
    return LayMedium(scene, boarded, t);
}

// Lays a block on the picture's pixel grid: its top a bw x bh diamond whose top-left is at
// (bx, by), 'R' with a lit front rim 'r', and walls wallH rows under its two front edges, 'L'
// lit with the lit corner 'l' and 'D' shaded. Returns, per column, the row of the top's front
// edge (-1 where the block has none), from which the faces' details are counted.
std::vector<int> LayBlock(std::vector<std::string>& pic, int bx, int by, int bw, int bh, int wallH) {
    std::vector<int> eave(pic.empty() ? 0 : pic[0].size(), -1);
    for (int x = 0; x < bw; ++x) {
        int low = -1;
        for (int y = 0; y < bh; ++y)
            if (InDiamond(x, y, bw, bh)) {
                pic[by + y][bx + x] = 'R';
                low = by + y;
            }
        if (low < 0) continue;
        pic[low][bx + x] = 'r';
        eave[bx + x] = low;
        const bool left = x < bw / 2;
        for (int k = 1; k <= wallH; ++k) pic[low + k][bx + x] = left ? (x == bw / 2 - 1 ? 'l' : 'L') : 'D';
    }
    return eave;
}

// The pixel of a block's face `f` columns from its front corner and `k` rows under the eave.
char& FaceAt(std::vector<std::string>& pic, const std::vector<int>& eave, int bx, int bw, bool left, int f, int k) {
    const int x = left ? bx + bw / 2 - 1 - f : bx + bw / 2 + f;
    return pic[eave[x] + 1 + k][x];
}

// A roof laid over a block's top as a height field, far rows first so the near ones cover
// them: a saw of teeth stacked along v, each a long slope rising towards the lit face and
// dropping there in a short glazed face, or a gable with its ridge along u or v. Each top
// pixel is raised by the roof's height there; the gap a falling slope leaves under the row
// behind is the slope again, the gap under a tooth's crest is its glazing, and under the
// shaded front edge the gable wall rises to the roof line, so the saw's teeth stand in the
// shaded wall's top as a zigzag.
//   S slope lit, Q slope shaded, h ridge or crest, g glazing, L/D gable walls.
enum class HandRoof : uint8_t { Saw, GableU, GableV };

void LayRoof(std::vector<std::string>& pic, int bx, int by, int bw, int bh, HandRoof kind, int rise, int tooth = 8) {
    const int cols = static_cast<int>(pic[0].size());
    std::vector<int> lastTop(cols, -1), lastPart(cols, -1);
    for (int ly = 0; ly < bh; ++ly)
        for (int lx = 0; lx < bw; ++lx) {
            if (!InDiamond(lx, ly, bw, bh)) continue;
            // a: 0 at the back-left edge to bw at the front-right one (along u); b likewise
            // from the back-right edge to the front-left one (along v).
            const int a = lx + 2 * ly - bw / 2 + 1, b = bw / 2 - lx + 2 * ly;
            int z = 0, part = 0;
            char top = 'S', fill = 'g';
            if (kind == HandRoof::Saw) {
                // Counted from the front edge, so the lit face always ends in a whole tooth.
                const int f = tooth - 1 - (bw - b) % tooth;
                part = (bw - b) / tooth;
                z = (rise * f + (tooth - 1) / 2) / (tooth - 1);
                top = f >= tooth - 2 ? 'h' : 'S';
            } else {
                const int t = kind == HandRoof::GableU ? b : a, half = bw / 2;
                const int d = std::abs(t - half);
                z = (rise * (half - d) + half / 2) / half;
                part = t < half ? 0 : 1;
                top = d <= 1 ? 'h' : (kind == HandRoof::GableU ? (part ? 'S' : 'Q') : (part ? 'Q' : 'S'));
                fill = part ? 'D' : 'L';
            }
            const int x = bx + lx, y = by + ly, yt = y - z;
            const bool front = !InDiamond(lx, ly + 1, bw, bh);
            if (front) fill = lx >= bw / 2 ? 'D' : kind == HandRoof::Saw ? 'g' : 'L';
            if (lastTop[x] >= 0 && (kind != HandRoof::Saw || lastPart[x] == part))
                for (int k = lastTop[x] + 1; k < yt; ++k) pic[k][x] = top;
            pic[yt][x] = top;
            for (int k = yt + 1; k <= y; ++k) pic[k][x] = fill;
            lastTop[x] = yt;
            lastPart[x] = part;
        }
}

// A gable along v meets the shaded face's eave in a saw of single pixels, the slope's height
// rounding up and down from one column to the next. Laid after LayRoof, the slope comes down
// to the block's front edge in every column of the shaded half, so the roof ends in a clean
// 2:1 stair, and the wall row under it is the eave's shadow `eaveMark`, one step darker.
void CleanShadedEave(std::vector<std::string>& pic, const std::vector<int>& eave, int bx, int bw, char wall,
                     char slope, char eaveMark) {
    for (int x = bx + bw / 2; x < bx + bw; ++x) {
        if (eave[x] < 0) continue;
        for (int y = 0; y <= eave[x]; ++y)
            if (pic[y][x] == wall) pic[y][x] = slope;
        pic[eave[x]][x] = slope;
        if (pic[eave[x] + 1][x] == wall) pic[eave[x] + 1][x] = eaveMark;
    }
}

// A stack two pixels wide standing on the ground at column x, row foot, `height` rows tall,
// lit on the left, its top a pale band, and the medium plume over it: three puffs growing as
// they climb and leaning off to the right (`variant` picks its jog), in the rotating smoke
// ('2'..'9' for 212..219). The stack gives way where the picture has no room for the plume.
//   k/K stack, b/B band, 2..9 smoke.
//   With `bands`, a pale band j/J rings the stack every fourth row under its top.
// A plume pixel's letter: '2'..'9' for the rotating smoke, '!'..')' for its still greys 157..165.
char StackSmokeChar(int16_t index) {
    return static_cast<char>(index >= 212 ? '2' + (index - 212) : '!' + (index - 157));
}

void LayStack(std::vector<std::string>& pic, int x, int foot, int height, bool bands = false, int variant = 0) {
    const std::vector<SmokePixel> plume = PlumePixels(16, variant);
    int rise = 1;
    for (const SmokePixel& s : plume) rise = std::max(rise, s.Dy + 2);
    const int cols = static_cast<int>(pic[0].size());
    // A stack much taller than its hall stands over a district like a pole; the plume over a
    // short one says "works" the louder.
    const int top = std::max(rise, foot - std::min(height, 18));
    for (int y = top; y < foot; ++y) {
        const bool band = bands && y > top && (y - top) % 4 == 2;
        pic[y][x] = y == top ? 'b' : band ? 'j' : 'k';
        pic[y][x + 1] = y == top ? 'B' : band ? 'J' : 'K';
    }
    for (const SmokePixel& s : plume) {
        const int px = x + s.Dx, py = top - 1 - s.Dy;
        if (px >= 0 && px < cols && py >= 0) pic[py][px] = StackSmokeChar(s.Index);
    }
}

// A round tank `w` pixels wide standing at (x, foot): a lit left half, a shaded right one and
// an oval top a step lighter.   e top, t/T body lit/shaded.
void LayTank(std::vector<std::string>& pic, int x, int foot, int w, int height) {
    for (int i = 0; i < w; ++i) {
        const bool edge = i == 0 || i == w - 1;
        const int bottom = foot - (edge ? 1 : 0), top = foot - height - (edge ? 0 : 1);
        for (int y = top; y <= bottom; ++y) pic[y][x + i] = y <= top + (edge ? 0 : 1) ? 'e' : i < w / 2 ? 't' : 'T';
    }
}

// The works' tones: walls (lit, corner, shaded) of grey, terracotta, sand or brick under a
// pale saw with dark glazing; one door tone, one stack, one tank grey.
// A works' walls by id, lit, lit corner and shaded. No wall is the light grey of a pale
// desktop, or a works district melts into it: the grey one is a dark concrete two steps under
// the roof, whose doors go a step darker with it (DarkWorksDoors).
constexpr int16_t DarkWorksWall[3] = {163, 162, 165};
void DarkWorksDoors(MediumTones& t) {
    t['o'] = 166;
    t['O'] = 167;
}

MediumTones WorksTones(int v) {
    static const int16_t Walls[4][3] = {
        {DarkWorksWall[0], DarkWorksWall[1], DarkWorksWall[2]}, {38, 37, 40}, {117, 115, 120}, {30, 29, 32}};
    const auto& wall = Walls[v % 4];
    MediumTones t = NoTones();
    t['R'] = 157;
    t['r'] = 157;
    // No white on a works roof: the pitches mid-light grey under a crest a step lighter, the
    // glazing a darker sky blue, so a district of saws is a few bays and not a zebra.
    t['S'] = 159;
    t['Q'] = 164;
    t['h'] = 157;
    t['g'] = 88;
    t['L'] = wall[0];
    t['l'] = wall[1];
    t['D'] = wall[2];
    t['o'] = 164;
    t['O'] = 166;
    // The stack in muted brick, lit down its left column, as at the large size.
    t['k'] = 31;
    t['K'] = 33;
    t['b'] = 155;
    t['B'] = 158;
    for (int i = 0; i < 8; ++i) t['2' + i] = static_cast<int16_t>(212 + i);
    for (int i = 0; i < 9; ++i) t['!' + i] = static_cast<int16_t>(157 + i);
    t['e'] = 157;
    t['t'] = 159;
    t['T'] = 162;
    return t;
}

// A stamp of pixels laid with its bottom-left at (x, foot), '.' left as it is.
void LayStamp(std::vector<std::string>& pic, int x, int foot, std::initializer_list<const char*> stamp) {
    const int rows = static_cast<int>(pic.size()), cols = static_cast<int>(pic[0].size());
    int y = foot - static_cast<int>(stamp.size()) + 1;
    for (const char* row : stamp) {
        for (int i = 0; row[i]; ++i)
            if (row[i] != '.' && x + i >= 0 && x + i < cols && y >= 0 && y < rows) pic[y][x + i] = row[i];
        ++y;
    }
}

// What stands on a works' yard beside its hall, by `kind`: a lorry with a red cab (0), a
// stack of brown crates (1) or an olive gantry over a crate (2).
//   u/U lorry box lit/shaded, a/A cab, n wheel, c/C/m crate top, lit and shaded, p/P gantry.
void LayWorksYard(std::vector<std::string>& pic, int x, int foot, int kind) {
    if (kind == 0)
        LayStamp(pic, x, foot, {"uuuu...", "uuuuUaa", "UUUUUaA", ".n...n."});
    else if (kind == 1)
        LayStamp(pic, x, foot, {"..cc...", ".cCmcc.", "cCmCCm.", "CmmCmm.", "Cm....."});
    else
        LayStamp(pic, x, foot, {"pppppp", "P.cc.P", "PcCmcP", "PCmCmP", "P....P"});
}

void YardTones(MediumTones& t) {
    t['u'] = 157;
    t['U'] = 160;
    t['a'] = 31;
    t['A'] = 33;
    t['n'] = 166;
    t['c'] = 127;
    t['C'] = 128;
    t['m'] = 130;
    t['p'] = 52;
    t['P'] = 54;
}

// Where on a picture of `rows` rows a block stands whose base sits at lattice offset
// (cu, cv) of the lot, in units of a pixel pair, for a lot of n cells of the tile w x h.
struct BlockAt {
    int X, Y;
};
BlockAt BlockOnLot(int rows, int lotW, int lotH, int bw, int wallH, int cu, int cv) {
    // Centred on the lot, then moved cu units along u (2 right, 1 down) and cv along v.
    const int bh = bw / 2;
    const int x = (lotW - bw) / 2 + 2 * cu - 2 * cv, yb = rows - lotH + (lotH - bh) / 2 + cu + cv;
    return {x, yb - wallH};
}

// A factory: a clear saw-roofed hall on its yard, plain walls with a dark door on the lit
// face and a row of dark panes on the shaded one, and one dull stack behind it.
Picture MediumFactory(Scene& scene, int v) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    const int bw = 24, wallH = 7;
    const BlockAt at = BlockOnLot(rows, lotW, lotH, bw, wallH, -1, 0);
    // The stack stands behind the hall's right end, so the hall covers its foot.
    LayStack(pic, at.X + bw / 2 + 4 + (v % 2) * 2, at.Y + wallH + 2, 15 + (v % 2) * 2, false, v);
    const std::vector<int> eave = LayBlock(pic, at.X, at.Y, bw, bw / 2, wallH);
    for (int f = 3; f <= 5; ++f)
        for (int k = 2; k < wallH; ++k) FaceAt(pic, eave, at.X, bw, true, f + (v % 2) * 3, k) = k == 2 ? 'O' : 'o';
    for (int f = 2; f < bw / 2 - 1; f += 3) FaceAt(pic, eave, at.X, bw, false, f, 2) = 'o';
    // Two bays, each a glazed strip over its grey pitch: three or four at this size run
    // together into stripes.
    LayRoof(pic, at.X, at.Y, bw, bw / 2, HandRoof::Saw, 2, bw / 2 + 1);
    MediumTones t = WorksTones(v);
    if (v % 4 == 0) DarkWorksDoors(t);
    return LayMedium(scene, pic, t);
}

// A warehouse: a long low shed under a pale gable with its ridge along the lit face, two
// dark roller doors on that face, and a round tank or a stack of crates on the yard beside it.
Picture MediumWarehouse(Scene& scene, int v) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    // In the large sheds' three shapes: a long low shed with crates at its dock (0), a tall
    // flat-topped store with a lorry at its loading doors (1), a small office beside stacked
    // containers (2), and the gabled shed with its two tanks (3).
    const int kind = v % 4;
    const bool store = kind == 1;
    const int bw = kind == 2 ? 14 : store ? 16 : 22, wallH = kind == 0 ? 4 : store ? 8 : kind == 2 ? 6 : 7;
    const BlockAt at = BlockOnLot(rows, lotW, lotH, bw, wallH, kind == 2 ? -2 : -1, store ? 0 : kind == 2 ? -1 : 1);
    const std::vector<int> eave = LayBlock(pic, at.X, at.Y, bw, bw / 2, wallH);
    for (int d = 0; d < (kind == 2 ? 1 : 2); ++d)
        for (int f = 0; f < 2; ++f)
            for (int k = 2; k < wallH; ++k) FaceAt(pic, eave, at.X, bw, true, 2 + d * 5 + f, k) = k == 2 ? 'O' : 'o';
    if (store) {
        for (int k = 3; k < wallH - 1; k += 4)
            for (int f = 2; f < bw / 2 - 1; f += 3) FaceAt(pic, eave, at.X, bw, false, f, k) = 'o';
    } else {
        LayRoof(pic, at.X, at.Y, bw, bw / 2, HandRoof::GableV, kind == 0 ? 3 : 4);
        CleanShadedEave(pic, eave, at.X, bw, 'D', 'Q', 'Z');
    }
    const int foot = at.Y + wallH + bw / 2 - 1;
    if (kind == 3) {
        // The two tall tanks on the yard beside the shed's right end, the back one first,
        // each ringed with a darker band, standing higher than the shed's eave.
        LayTank(pic, at.X + bw + 4, foot - 5, 4, 10);
        LayTank(pic, at.X + bw, foot - 2, 4, 10);
        for (int y = 0; y < rows; ++y)
            for (int x = at.X + bw; x < lotW; ++x)
                if ((pic[y][x] == 't' || pic[y][x] == 'T') && (foot - y) % 4 == 0) pic[y][x] = 'E';
        // Each tank's foot a step darker, so pale tanks stand on the yard and not float over it.
        for (int x = at.X + bw; x < lotW; ++x)
            for (int y = rows - 1; y > 0; --y)
                if (pic[y][x] == 't' || pic[y][x] == 'T' || pic[y][x] == 'E') {
                    pic[y][x] = 'F';
                    break;
                }
    } else if (kind == 1) {
        LayWorksYard(pic, at.X + bw, foot - 2, 0);
    } else if (kind == 2) {
        LayStamp(pic, at.X + bw, foot + 1, {"..vvvv....", ".vvvVaaaa.", ".VVVVaaaA.", "aaaaA.vvvv", "aaaAAvvvvV", "AAAAAVVVV."});
    } else {
        LayWorksYard(pic, at.X + bw - 4, foot - 1, 1);
    }
    // Tan, olive, dark concrete and terracotta: a shed in the pale grey of its roof melts,
    // with its whole street, into a light grey desktop.
    static const int16_t Walls[4][4] = {{117, 116, 120, 121},
                                        {52, 51, 54, 55},
                                        {DarkWorksWall[0], DarkWorksWall[1], DarkWorksWall[2], 166},
                                        {38, 37, 40, 41}};
    MediumTones t = WorksTones(v);
    t['L'] = Walls[v % 4][0];
    t['l'] = Walls[v % 4][1];
    t['D'] = Walls[v % 4][2];
    t['Z'] = Walls[v % 4][3];
    if (v % 4 == 2) DarkWorksDoors(t);
    // The tanks off white, 156..158, ringed a step darker, so a row of sheds is not a speckle.
    t['e'] = 156;
    t['t'] = 157;
    t['T'] = 158;
    t['E'] = 160;
    t['F'] = 162;
    t['Q'] = 160;  // the shaded slope of the pale roof
    YardTones(t);
    t['v'] = 21;
    t['V'] = 19;
    if (store) t['R'] = t['r'] = 163;  // the store's flat roof a dark tar, under its pale rim
    return LayMedium(scene, pic, t);
}

// A stack without smoke, two pixels wide, `height` rows over (x, foot), under a pale mouth:
// the shorter of a plant's two stacks, since only its tallest smokes.
void LayColdStack(std::vector<std::string>& pic, int x, int foot, int height) {
    for (int y = foot - height; y < foot; ++y) {
        pic[y][x] = y == foot - height ? 'b' : 'k';
        pic[y][x + 1] = y == foot - height ? 'B' : 'K';
    }
}

// A plant, in the large plant's six massings: a broad saw hall with a taller brick hall under
// a dark gable behind it (0), a gantry over stacked containers (1), a long low saw shed with
// lorries at its bays (2), round tanks (3), a lower brick hall and two stacks (4), and a tall
// flat-topped boiler house (5); one smoking stack on each.
Picture MediumPlant(Scene& scene, int v) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    const int kind = v % 6;
    // The brick hall at the back right, drawn first, so the saw hall covers its foot; laid
    // apart and copied over in its own letters.
    if (kind == 0 || kind == 4 || kind == 5) {
        const int hw = kind == 5 ? 14 : 18, hH = kind == 0 ? 11 : kind == 4 ? 7 : 14;
        const BlockAt back = BlockOnLot(rows, lotW, lotH, hw, hH, kind == 5 ? 0 : -2, kind == 5 ? -3 : -4);
        std::vector<std::string> hall(rows, std::string(lotW, '.'));
        // Plain walls: a row of single-pixel panes under the eave reads, at this size, as a
        // dotted, jagged eave.
        const std::vector<int> he = LayBlock(hall, back.X, back.Y, hw, hw / 2, hH);
        if (kind != 5) {
            LayRoof(hall, back.X, back.Y, hw, hw / 2, HandRoof::GableV, 3);
            CleanShadedEave(hall, he, back.X, hw, 'D', 'Q', 'Z');
        } else {
            // The boiler house's windows, pairs of dark panes every fourth row.
            for (int k = 3; k < hH - 1; k += 4)
                for (int f = 2; f < hw / 2 - 1; f += 3) {
                    FaceAt(hall, he, back.X, hw, true, f, k) = 'o';
                    FaceAt(hall, he, back.X, hw, false, f, k) = 'o';
                }
        }
        static const char From[] = "LlDSQhrR", To[] = "XxYsqjww";
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < lotW; ++x) {
                const char c = hall[y][x];
                if (c == '.') continue;
                const char* k = std::strchr(From, c);
                pic[y][x] = k ? To[k - From] : c;
            }
    }
    const bool longShed = kind == 2;
    const int bw = longShed ? 24 : kind == 1 || kind == 3 ? 24 : 28, wallH = longShed ? 6 : 8;
    const BlockAt at = BlockOnLot(rows, lotW, lotH, bw, wallH, longShed ? 3 : kind == 1 || kind == 3 ? -1 : 1,
                                  longShed ? 0 : 3);
    // The one smoking stack over the hall's back; beside it on the fourth a shorter cold one.
    const int stackX = longShed ? at.X + bw / 2 : at.X + bw / 2 - 4 + (v % 3) * 2;
    LayStack(pic, stackX, at.Y + 4, kind == 4 ? 18 : 24 + (v % 2) * 2, false, v);
    if (kind == 4) LayColdStack(pic, stackX - 5, at.Y + 6, 16);
    auto sawHall = [&](int x, int y) {
        const std::vector<int> eave = LayBlock(pic, x, y, bw, bw / 2, wallH);
        for (int f = 3; f <= 5; ++f)
            for (int k = 2; k < wallH; ++k) FaceAt(pic, eave, x, bw, true, f + (v % 2) * 4, k) = k == 2 ? 'O' : 'o';
        for (int f = 2; f < bw / 2 - 1; f += 3) FaceAt(pic, eave, x, bw, false, f, 2) = 'o';
        // Two bays of saw at this size: more run together into stripes.
        LayRoof(pic, x, y, bw, bw / 2, HandRoof::Saw, 2, bw / 2 + 1);
    };
    if (longShed) {
        // Two halls end to end along u, the back one first, read as one long shed.
        const BlockAt rear = BlockOnLot(rows, lotW, lotH, bw, wallH, -3, 0);
        sawHall(rear.X, rear.Y);
    }
    sawHall(at.X, at.Y);
    const int yardFoot = at.Y + wallH + bw / 2 - 9;
    switch (kind) {
        case 1:
            LayStamp(pic, at.X + bw - 1, yardFoot + 2,
                     {"pppppppppppp", "P...PPP....P", "P..........P", "P.vvvv.....P", "P.vvvVaaaa.P", "P.VVVVaaaA.P",
                      "P....AAAAA.P", "P..........P"});
            break;
        case 2:
            break;
        case 3:
            LayTank(pic, at.X + bw + 6, yardFoot - 3, 6, 8);
            LayTank(pic, at.X + bw + 1, yardFoot + 1, 6, 8);
            LayTank(pic, at.X + bw + 8, yardFoot + 5, 4, 5);
            break;
        case 5:
            break;
        default:
            // Tanks are the sheds' sign; a plant's yard holds a lorry at the dock, a stack of
            // crates or a gantry, turning from one plant to the next.
            LayWorksYard(pic, at.X + bw, yardFoot, v % 3);
    }
    MediumTones t = WorksTones(v);
    YardTones(t);
    t['v'] = 21;
    t['V'] = 19;
    // The saw hall in the large plant's tan, brick or dark concrete; a brick hall in front
    // takes the duller brick so that it parts from the red block behind it.
    static const int16_t Walls[3][3] = {
        {117, 115, 120}, {38, 37, 40}, {DarkWorksWall[0], DarkWorksWall[1], DarkWorksWall[2]}};
    const int wall = (v + v / 3) % 3;  // as the large plant's walls turn
    t['L'] = Walls[wall][0];
    t['l'] = Walls[wall][1];
    t['D'] = Walls[wall][2];
    if (wall == 2) DarkWorksDoors(t);
    t['X'] = 30;
    t['x'] = 29;
    t['Y'] = 32;
    t['g'] = 88;
    // The back hall's roof a step under the smoke's tan, so the plume crossing it reads.
    t['s'] = 164;
    t['q'] = 165;
    t['j'] = 163;
    t['w'] = 163;
    t['Z'] = 33;
    return LayMedium(scene, pic, t);
}

// An abandoned block: the large ruin's broken block, in the same light as every other block,
// a lit face and a shaded face and nothing darker than the dark grey of a hole. Its flat roof
// has fallen in: a ragged dark hole with a lighter broken edge round it. The right-hand corner
// has lost its top in a jagged stair of pixel pairs, the back corner and the left wall's end
// a few pixels more, the windows gape dark, about a third of them boarded over in dark wood
// with a darker diagonal, soot streaks up the wall over one or two of them, a few fallen bricks lie
// on the lot and weeds grow along the foot.
//   R/r roof and its rim, L/l/D walls, n hole, e broken edge, o empty window, w/W boards,
//   s soot, u/U fallen bricks, y/Y weeds.
Picture MediumRuin(Scene& scene, int level, int v) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    // Every block stands alone on its lot: a lower wing in front of the shell shows its
    // gutted top as a dark diamond painted on the shell's wall.
    const bool brick = v % 2 == 1;
    // The one-cell brick house has burnt out: its brick is a step darker with soot.
    const bool burnt = brick && scene.Cells == 1;
    const int bw = (scene.Cells == 3 ? 30 : scene.Cells == 1 ? 12 : level == 2 ? 20 : 22);
    const int wallH = level == 1 ? 8 : level == 2 ? 10 : level == 3 ? 16 : 26, bh = bw / 2;
    const BlockAt at = BlockOnLot(rows, lotW, lotH, bw, wallH, 0, 0);
    const std::vector<int> eave = LayBlock(pic, at.X, at.Y, bw, bh, wallH);
    // Windows on both faces, two pixels wide every fourth column, a storey of four rows: dark
    // openings, about one in three boarded, its two boards crossed by a darker diagonal.
    for (int side = 0; side < 2; ++side)
        for (int f = 1; f + 1 < bw / 2 - 1; f += 4)
            for (int k = 2; k + 1 < wallH - 1; k += 4) {
                const bool boarded = Hash(f, k, v + side * 7) % 3 == 0 || (f == 1 && k == 2 && side == 1);
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        FaceAt(pic, eave, at.X, bw, side == 0, f + i, k + j) = !boarded ? 'o' : i == j ? 'W' : 'w';
            }
    // Soot up the wall from the top of one or two windows, two pixels wide, over the wall
    // between it and the window above.
    for (int n = 0; n < (level > 2 ? 2 : 1); ++n) {
        const bool left = (n + v) % 2 == 0;
        const int f = 1 + 4 * static_cast<int>(Hash(n, v, level) % std::max(1, (bw / 2 - 3) / 4));
        const int k = wallH < 10 ? 2 : 6 + 4 * static_cast<int>(Hash(v, n, level + 5) % std::max(1, (wallH - 7) / 4));
        for (int i = 0; i < 2; ++i)
            for (int j = 1; j <= 6 && k - j >= 0; ++j) {
                char& c = FaceAt(pic, eave, at.X, bw, left, f + i, k - j);
                if (c == 'L' || c == 'l' || c == 'D') c = 's';
            }
    }
    // The fallen roof: a ragged hole a third of the top across, its far rim and sides a
    // broken edge of paler concrete; a pixel of the edge strays into the hole here and there.
    const int hw = std::max(4, bw / 3) & ~1, hcx = at.X + bw / 2 - hw / 2 + (v % 2 ? 2 : -2), hcy = at.Y + bh / 2 - 1;
    const int hhh = std::max(2, hw / 3);
    for (int y = hcy - hhh / 2 - 1; y <= hcy + hhh / 2 + 1; ++y)
        for (int x = hcx - 1; x <= hcx + hw; ++x) {
            const int dx = 2 * x - (2 * hcx + hw - 1), dy = 2 * (y - hcy);
            const int r = dx * dx * hhh * hhh + dy * dy * hw * hw / 1, edge = (hw + 2) * (hw + 2) * hhh * hhh;
            if (pic[y][x] != 'R') continue;
            const uint32_t j = Hash(x, y, v + 11) % 4;
            if (r <= edge * (j == 0 ? 5 : 7) / 10) pic[y][x] = 'n';
            else if (r <= edge * 11 / 10 + (j == 1 ? edge / 5 : 0)) pic[y][x] = 'e';
        }
    // The jagged silhouette: columns cut down to a new top of lit broken wall.
    auto cut = [&](int x, int depth) {
        int y = 0;
        while (y < rows && pic[y][x] == '.') ++y;
        for (int k = 0; k < depth && y + k < rows; ++k) pic[y + k][x] = '.';
        if (y + depth < rows && pic[y + depth][x] != '.') pic[y + depth][x] = 'e';
    };
    // The right-hand corner stepped down in pairs of columns, deeper towards the corner.
    // Depths per pair from the corner; the edge climbs a row a pair, so the new tops fall two
    // or three rows a pair, 8..10 rows in all below the roof's line.
    static const int Small[3] = {4, 3, 2}, Large[4] = {6, 5, 3, 2};
    const int steps = scene.Cells == 1 ? 3 : 4;
    for (int i = 0; i < 2 * steps; ++i) {
        const int p = i / 2;
        cut(at.X + bw - 1 - i, (scene.Cells == 1 ? Small[p] : Large[p]) + (level > 2 && p == 0 ? 2 : 0));
    }
    // A notch in the back corner and in the left wall's top, and a lost step at its end.
    const int back = at.X + bw / 2 - 2 + (v % 2) * 2;
    for (int i = 0; i < 3; ++i) cut(back + i, 1 + static_cast<int>(Hash(i, v, 9) % 2));
    for (int i = 0; i < 2; ++i) cut(at.X + i, 1 + level / 2);
    for (int i = 0; i < 2; ++i) cut(at.X + bw / 4 + i, 2);
    // Fallen bricks and broken slab on the lot at the foot of the broken corner, and weeds.
    const int fx = at.X + bw - 3 - (brick ? 2 : 0), fy = eave[at.X + bw - 3] + wallH + 2 - (brick ? 1 : 0);
    static const char* const Heap[2][3] = {{".uU..", "uUu..", "....."}, {"..xuU", ".uUxu", "uxUuU"}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const char c = Heap[brick][y][x];
            if (c != '.' && fy + y < rows && fx + x < lotW && pic[fy + y][fx + x] == '.') pic[fy + y][fx + x] = c;
        }
    for (int i = 0; i < (level == 1 ? 3 : 4 + level); ++i) {
        const uint32_t r = Hash(i, level, v + 3);
        const bool left = r % 2;
        const int f = 1 + static_cast<int>((r / 2) % (bw / 2 - 2));
        const int x = left ? at.X + bw / 2 - 1 - f : at.X + bw / 2 + f;
        // At the foot of the wall.
        int y = rows - 1;
        while (y > 0 && !std::strchr("LlD", pic[y][x])) --y;
        if (y == 0) continue;
        pic[y][x] = 'y';
        if (r % 5 < 2) pic[y - 1][x] = 'Y';
    }
    MediumTones t = NoTones();
    // Soot grey or the dullest brick, lit face, corner, shaded face, over a grey slab and its
    // rim. No bright red anywhere on the shell and no tone near black: a dark red block with
    // red edges is taken for a fire.
    // Dirty, not saturated: a red or maroon shell is taken for a fire or a lit block. The
    // grey is weathered concrete, the other a soot-stained brown brick.
    static const int16_t Walls[2][5] = {{163, 162, 165, 160, 159}, {121, 120, 127, 163, 162}};
    static const int16_t Burnt[5] = {127, 121, 128, 165, 164};
    const auto& w = burnt ? Burnt : Walls[v % 2];
    t['L'] = w[0];
    t['l'] = w[1];
    t['D'] = w[2];
    t['R'] = w[3];
    t['r'] = w[4];
    t['n'] = 167;
    t['e'] = burnt ? 163 : v % 2 ? 160 : 158;
    t['o'] = brick ? 130 : 167;  // open windows no lighter than the wall round them
    t['x'] = 165;
    // Boards: on dirty walls a pale board reads as a lit window, so they are dark timber
    // crossed by a darker plank.
    t['w'] = 129;
    t['W'] = 131;
    t['s'] = brick ? 128 : 166;
    t['u'] = brick ? w[0] : 164;  // rubble a step paler than the shell, so its foot stays short of black
    t['U'] = brick ? w[2] : 166;
    t['y'] = 62;
    t['Y'] = 61;
    return LayMedium(scene, pic, t);
}

// A workshop: the large shed scaled down, a low box on its yard under one step of saw, its
// crest along the lit face and a strip of dark glass under it, a wide door on the lit face
// and a flue one pixel wide breathing one pixel of smoke. Only factories and plants stand
// tall and smoke a plume; a tall box with a notch or a gable on a one-cell lot reads as a
// post box, and a street of them as a row of red hats.
//   R roof, r rim, L/D wall, l corner, o/O door, S/Q roof slope lit and shaded, h crest,
//   g glazing, k flue, b its mouth.
Picture MediumWorkshop(Scene& scene, int v) {
    const int w = scene.TileW, th = scene.TileH, rows = scene.Height, ground = rows - th;
    std::vector<std::string> pic(rows, std::string(w, '.'));
    // The wide ones fill more of the yard, lower still, so a works street has two shapes.
    const bool wide = v % 2 == 1;
    const int bw = wide ? 12 : 10, bh = wide ? 6 : 5, wallH = wide ? 3 : 4, bx = (w - bw) / 2;
    const int by = ground - wallH + (wide ? 0 : 1);
    std::vector<int> eave = LayBlock(pic, bx, by, bw, bh, wallH);
    for (int f = 2; f <= 3; ++f)
        for (int k = 1; k < wallH; ++k) FaceAt(pic, eave, bx, bw, true, f, k) = k == 1 ? 'O' : 'o';
    // One tooth the whole depth of the roof: the slope climbs from the back to a crest over
    // the lit face, which drops in two rows of glass.
    LayRoof(pic, bx, by, bw, bh, HandRoof::Saw, 2, bw + 1);
    // The flue near the back right corner, one pixel wide and three rows over the roof (two
    // are lost in the slope beside it), its mouth dark, and one pixel of smoke over it.
    const int sx = bx + bw / 2 + 2 + (wide ? 1 : 0);
    int roofTop = rows;
    for (int y = 0; y < rows; ++y)
        if (pic[y][sx] != '.') {
            roofTop = y;
            break;
        }
    const int stop = roofTop - 3;
    for (int y = stop; y < roofTop; ++y) pic[y][sx] = y == stop ? 'b' : 'k';
    for (const SmokePixel& s : WispPixels(16)) pic[stop - 1 - s.Dy][sx + s.Dx] = static_cast<char>('2' + (s.Index - 212));
    // Walls of grey, terracotta, sand or brick: lit, corner, shaded.
    // The grey is a pale concrete a clear step over its shaded face: a mid grey box under a
    // mid grey roof is a lump.
    static const int16_t Walls[4][3] = {{158, 157, 162}, {38, 37, 40}, {118, 116, 121}, {30, 29, 32}};
    // Roofs: crest, lit slope, shaded slope, mid greys and never white, a darker slate over
    // the pale grey and sand walls so roof and wall part at 1:1.
    static const int16_t Roofs[2][3] = {{158, 160, 163}, {160, 163, 165}};
    const auto& wall = Walls[v % 4];
    const auto& roof = Roofs[v % 4 == 0 || v % 4 == 2];
    MediumTones t = NoTones();
    t['R'] = t['S'] = roof[1];
    t['r'] = t['h'] = roof[0];
    t['Q'] = roof[2];
    // The glazing a deep sky blue, a step darker on the shaded face.
    t['g'] = v % 2 ? 87 : 88;
    t['L'] = wall[0];
    t['l'] = wall[1];
    t['D'] = wall[2];
    t['o'] = v % 2 ? 53 : 164;
    t['O'] = v % 2 ? 55 : 165;
    // Sooty iron, whatever the wall: a red flue on a red shed vanishes, a pale one is a pin.
    t['k'] = 165;
    t['b'] = 167;
    for (int i = 0; i < 8; ++i) t['2' + i] = static_cast<int16_t>(212 + i);
    return LayMedium(scene, pic, t);
}

// A shop at this size is the large shop scaled down: a lit box standing clearly taller than
// its roof is deep, an awning two rows deep along the lit face's eave in the shop's colour,
// under it a dark door two columns wide dropping from it to the foot beside a pale display
// window, and one small sign board standing on the roof's front corner in the same colour.
// No white and no windows above the shop floor: a street of those is confetti. A low box with a stripe across its
// top reads as a crate, so the box gives up lot for wall. The shops differ by the awning's
// colour, where the sign stands, and the roof: the taller ones a slate gable turned one
// way or the other, or a flat roof over a storey of plain wall.
//   R roof, r lit roof rim, S/Q gable slopes lit and shaded, h ridge, L/D wall, l corner,
//   a/A awning, o door, g/G/W display window's lit top, glass and sill, s/t sign face and its foot,
//   x its shadow.
Picture MediumShop(Scene& scene, int v, int height) {
    // One accent a shop, from dull reds, greens, blues, ochre and plum: a street of shops in
    // many loud colours is confetti.
    static const int16_t Awnings[8][2] = {{31, 33}, {70, 72}, {137, 138}, {52, 54}, {38, 40}, {112, 113}, {21, 19}, {150, 151}};
    // Earthy walls, never white, pink or the paving's grey (a grey box on grey paving is a
    // crate): tan, straw, sand, a greyer stone, a pale cream and a deeper ochre, so a row of
    // shops is a street of different houses and not one stamp. Lit face, lit corner, shaded.
    static const int16_t Walls[6][3] = {{117, 115, 120}, {116, 115, 119}, {118, 116, 121},
                                        {133, 115, 119}, {115, 115, 118}, {119, 117, 121}};
    const int w = scene.TileW, th = scene.TileH;
    const bool tall = height >= 15;
    const bool gable = tall && v % 8 != 0;
    const int rows = height, ground = rows - th;
    std::vector<std::string> pic(rows, std::string(w, '.'));
    const int bw = w - 6, bh = bw / 2, bx = (w - bw) / 2;
    // The front corner's foot a row over the lot's front tip, so the lot's rims show round
    // the box; the wall takes every row the sprite has over the roof and its sign (a
    // gable's rise on the tall ones).
    const int foot = ground + th - 2, by = gable ? 3 : 0;
    const int wallH = foot - (by + bh - 1);
    // Rows of plain wall over the awning: a storey on the tall flat shop.
    const int over = tall && !gable ? 2 : 0;
    const std::vector<int> eave = LayBlock(pic, bx, by, bw, bh, wallH);
    // Under the awning the lit face reads window and door: the door two columns wide beside
    // the lit corner column, from the awning down to the foot, and the display window two
    // columns wide on the far side of it, pale glass lit at the top and a step deeper at its
    // sill (so it holds beside a pale lot), up to three rows over at least one row of plain
    // wall, so it is a window and not a second door.
    // Door and window each take one step of the eave's stair, so neither is cut by it.
    const int door = 1, window = door + 2;  // their nearer columns, counted from the front corner
    const int glassRows = std::min(3, wallH - over - 3);
    for (int f = 0; f < bw / 2; ++f) {
        const int x = bx + bw / 2 - 1 - f;
        if (eave[x] < 0) continue;
        for (int k = 0; k < wallH; ++k) {
            char c = f == 0 ? 'l' : 'L';
            const int r = k - over;
            if (r == 0) c = 'a';
            else if (r == 1) c = 'A';
            else if (r >= 2 && (f == door || f == door + 1)) c = 'o';
            else if (r >= 2 && r < 2 + glassRows && (f == window || f == window + 1))
                c = r == 2 ? 'g' : r == 1 + glassRows ? 'W' : 'G';
            pic[eave[x] + 1 + k][x] = c;
        }
    }
    if (gable) LayRoof(pic, bx, by, bw, bh, v % 2 ? HandRoof::GableV : HandRoof::GableU, 3);
    // The sign board, three by two, standing on the roof just behind its front corner: on a
    // flat roof over the rim, on a gable over the front slope's foot. Its face lit, its foot
    // a step down, and nothing lighter set in it.
    const int cx = bx + bw / 2 - 1 - (v % 2);
    int top = eave[cx];
    for (int x = cx; x < cx + 3; ++x)
        for (int y = 0; y < rows; ++y)
            if (pic[y][x] != '.') {
                top = std::min(top, gable ? eave[cx] - 1 : y);
                break;
            }
    const int sy = gable ? top - 3 : eave[cx] - 3;
    for (int x = cx; x < cx + 3; ++x) {
        pic[sy][x] = 's';
        pic[sy + 1][x] = 't';
        // Its shadow on the roof behind the rim, so it stands up off the roof.
        if (x > cx && std::strchr("RSQh", pic[sy + 2][x])) pic[sy + 2][x] = 'x';
    }
    const auto& a = Awnings[v % 8];
    const auto& wall = Walls[v % 6];
    MediumTones t = NoTones();
    // A flat roof a clear step darker than the walls, its front rim lit: roof over wall at
    // 1:1. The gables are slate.
    t['R'] = 162;
    t['r'] = 159;
    t['S'] = 162;
    t['Q'] = 164;
    t['h'] = 160;
    t['L'] = wall[0];
    t['l'] = wall[1];
    t['D'] = wall[2];
    t['a'] = a[0];
    t['A'] = a[1];
    // The door dark under its awning, so the awning reads as hung over an opening.
    t['o'] = 165;
    t['g'] = 84;
    t['G'] = 85;
    t['W'] = 86;
    t['s'] = a[0];
    t['t'] = a[1];
    t['x'] = 165;
    return LayMedium(scene, pic, t);
}

// ---- Offices and towers at the medium size ---------------------------------------------
//
// At 16 x 8 the renderer's window cells and sheen come out as a buzz of stamped marks, so
// medium offices and towers are laid by hand as stacks of tiers on the pixel grid: punched
// walls with one-pixel window rows every third row, glass walls in three tones a face (the
// glass, a darker floor line every third row and a soft diagonal band of light one step
// lighter, where the floor lines give way), and a crown of their own on every id.
//   R/r top and its lit rim, L/l/D wall lit/corner/shaded, w/v window lit/shaded,
//   a/A glass, c glass corner, f/F floor line, b/B band of light, p/P/Q plant room top/lit/shaded,
//   y/Y pyramid lit/shaded, m mast, 1/2/3 red/yellow/green beacon, s/S/x sign.
enum class TierFace : uint8_t { Glass, Ribbon, Piers, Balconies, Store, Plant };

struct TierAt {
    int X, Y, W, WallH;
};

// Where a tier of width w and wallH rows stands on the top of another (or on the lot, given
// as a tier of no wall), moved cu units along u and cv along v.
TierAt TierOn(const TierAt& base, int w, int wallH, int cu = 0, int cv = 0) {
    return {base.X + (base.W - w) / 2 + 2 * cu - 2 * cv, base.Y + (base.W - w) / 4 + cu + cv - wallH, w, wallH};
}

char TierPixel(TierFace kind, bool left, int f, int k, int wallH, int band, bool lobby) {
    const char wall = left ? (f == 0 ? 'l' : 'L') : 'D', window = left ? 'w' : 'v';
    const bool row = k % 3 == 1 && k < wallH - 2;
    switch (kind) {
        case TierFace::Glass: {
            if (left && f == 0) return 'c';
            if (lobby && k >= wallH - 2) return left ? 'f' : 'F';
            if (std::abs(band) <= 1) return left ? 'b' : 'B';
            return k % 3 == 2 ? (left ? 'f' : 'F') : (left ? 'a' : 'A');
        }
        case TierFace::Ribbon: return row && f > 0 ? window : wall;
        case TierFace::Piers: return row && f % 3 != 0 ? window : wall;
        case TierFace::Balconies:
            if (row && f % 2 == 1) return window;
            return k % 3 == 2 && k < wallH - 2 && f > 0 ? (left ? 'l' : 'L') : wall;
        case TierFace::Store: {
            // A fascia, a row of windows, an awning and the shop glass over the foot.
            static const char Rows[] = "LwLawwL";
            const int r = std::max(0, k - (wallH - 7));
            const char c = Rows[r];
            if (c == 'a') return left ? 's' : 'S';
            if (c == 'w') return f == 0 ? wall : window;
            return wall;
        }
        case TierFace::Plant: return left ? 'P' : 'Q';
    }
    return wall;
}

// Lays a tier and returns it; its glass band runs along x + y = band, or at `slope` halves of
// a row per column (0: no band) through the same point over the tier's middle.
TierAt LayTier(std::vector<std::string>& pic, const TierAt& t, TierFace kind, int band = -100, bool lobby = false,
               int slope = 2) {
    std::vector<std::string> tmp(pic.size(), std::string(pic[0].size(), '.'));
    const std::vector<int> eave = LayBlock(tmp, t.X, t.Y, t.W, t.W / 2, t.WallH);
    for (int x = 0; x < static_cast<int>(eave.size()); ++x) {
        if (eave[x] < 0) continue;
        const bool left = x < t.X + t.W / 2;
        const int f = left ? t.X + t.W / 2 - 1 - x : x - t.X - t.W / 2;
        for (int k = 0; k < t.WallH; ++k) {
            const int y = eave[x] + 1 + k;
            const int xm = t.X + t.W / 2;
            const int along = slope == 0 ? 100 : static_cast<int>(std::floor(slope * (x - xm) / 2.0f)) + xm + y - band;
            tmp[y][x] = TierPixel(kind, left, f, k, t.WallH, along, lobby);
        }
    }
    for (std::size_t y = 0; y < tmp.size(); ++y)
        for (std::size_t x = 0; x < tmp[y].size(); ++x) {
            char c = tmp[y][x];
            if (c == '.') continue;
            if (kind == TierFace::Plant && (c == 'R' || c == 'r')) c = 'p';
            pic[y][x] = c;
        }
    return t;
}

// A mast `len` rows high on the top at column x whose roof pixel is at row `foot`, a beacon on it.
void LayMast(std::vector<std::string>& pic, int x, int foot, int len, char beacon) {
    for (int y = foot - len; y < foot; ++y) pic[y][x] = y == foot - len ? beacon : 'm';
}

// The first and last rows of column lx inside a w x h diamond; false when the column is outside.
bool DiamondColumn(int lx, int w, int h, int& top, int& bottom) {
    top = bottom = -1;
    for (int ly = 0; ly < h; ++ly)
        if (InDiamond(lx, ly, w, h)) {
            if (top < 0) top = ly;
            bottom = ly;
        }
    return top >= 0;
}

// A pyramid over a tier's top, `rise` rows at its peak: lit to the left of the ridge,
// shaded to the right.
void LayPyramid(std::vector<std::string>& pic, const TierAt& t, int rise) {
    const int h = t.W / 2;
    for (int lx = 0; lx < t.W; ++lx) {
        int top, bottom;
        if (!DiamondColumn(lx, t.W, h, top, bottom)) continue;
        const float d = std::fabs(lx + 0.5f - t.W / 2.0f) / (t.W / 2.0f);
        const int peak = t.Y + (top + bottom) / 2 - static_cast<int>(std::lround(rise * (1 - d)));
        for (int y = std::min(peak, t.Y + top); y <= t.Y + bottom; ++y) pic[y][t.X + lx] = lx < t.W / 2 ? 'y' : 'Y';
    }
}

// A crown sloping up to the back right over a glass tier: the tier's top lifted `rise` rows at
// its right end, the faces below it carried up in glass, so the slope shows as a wedge
// standing on the walls.
void LayWedge(std::vector<std::string>& pic, const TierAt& t, int rise) {
    const int h = t.W / 2;
    for (int lx = 0; lx < t.W; ++lx) {
        int top, bottom;
        if (!DiamondColumn(lx, t.W, h, top, bottom)) continue;
        const int lift = (rise * lx + (t.W - 1) / 2) / (t.W - 1), x = t.X + lx;
        const bool left = lx < t.W / 2;
        for (int y = t.Y + top - lift; y <= t.Y + bottom; ++y) {
            const int plane = y - (t.Y + top - lift);
            char c = plane < bottom - top ? 'R' : plane == bottom - top ? 'r' : left ? (lx == t.W / 2 - 1 ? 'c' : 'a') : 'A';
            pic[y][x] = c;
        }
    }
}

// A round tower: upright bands of its ramp's tones '5'..'9' (lightest just left of the
// middle, darkest at the right edge) with a floor line every third row a step darker than
// its band, under an oval top.
void LayDrum(std::vector<std::string>& pic, int x0, int w, int top, int foot) {
    const float eh = w / 4.0f;
    for (int i = 0; i < w; ++i) {
        const float t = (2.0f * i + 1) / w - 1;
        const int e = static_cast<int>(std::lround(eh * std::sqrt(std::max(0.0f, 1 - t * t))));
        const int tone = t < -0.75f ? 2 : t < -0.5f ? 1 : t < -0.05f ? 0 : t < 0.35f ? 2 : t < 0.75f ? 3 : 4;
        for (int y = top - e; y <= top + e; ++y) pic[y][x0 + i] = y == top + e ? 'r' : 'R';
        for (int y = top + e + 1; y <= foot + e; ++y) {
            const bool line = (y - top) % 3 == 0;
            pic[y][x0 + i] = static_cast<char>('5' + (line ? std::min(4, tone + 1) : tone));
        }
    }
}

// The glass of a tower: lit glass, floor line and band, then the same a step darker for the
// shaded face; blue, pale sky, teal, grey and bronze.
void GlassTones(MediumTones& t, int look) {
    static const int16_t Looks[5][7] = {{86, 88, 84, 88, 89, 86, 84},
                                        {85, 87, 83, 87, 88, 85, 83},
                                        {21, 19, 23, 19, 18, 21, 22},
                                        {159, 162, 157, 163, 165, 160, 157},
                                        {120, 121, 119, 121, 127, 120, 119}};
    const auto& g = Looks[look % 5];
    t['a'] = g[0], t['f'] = g[1], t['b'] = g[2];
    t['A'] = g[3], t['F'] = g[4], t['B'] = g[5];
    // The lit corner is the band's tone: a paler column down a whole tower is a white seam.
    t['c'] = g[2];
}

MediumTones TowerTones(int look) {
    MediumTones t = NoTones();
    GlassTones(t, look);
    t['R'] = 159, t['r'] = 157;
    t['p'] = 158, t['P'] = 157, t['Q'] = 162;
    t['y'] = 160, t['Y'] = 163;
    t['m'] = 162;
    t['1'] = 224, t['2'] = 226, t['3'] = 228;
    t['w'] = 87, t['v'] = 88;
    return t;
}

// Walls of the punched offices: concrete, cream and sand. The concrete's lit face is a mid
// pale grey and its corner short of white, so a concrete block holds on a near-white desktop.
void WallTones(MediumTones& t, int wall) {
    static const int16_t Walls[3][3] = {{157, 155, 160}, {117, 115, 120}, {118, 116, 121}};
    const auto& w = Walls[wall % 3];
    t['L'] = w[0], t['l'] = w[1], t['D'] = w[2];
}

// A skyscraper's glass is the large tower's own, by id: blue, deep blue, sky, teal and dark
// blue, so that a tower keeps its colour from one zoom to the next.
void SkyscraperGlass(MediumTones& t, int v) {
    static const int16_t Looks[5][6] = {{86, 88, 84, 88, 89, 86},
                                        {136, 137, 135, 138, 139, 136},
                                        {84, 85, 83, 87, 88, 85},
                                        {21, 19, 23, 19, 18, 21},
                                        {137, 138, 136, 139, 89, 138}};
    const auto& g = Looks[v % 5];
    t['a'] = g[0], t['f'] = g[1], t['b'] = g[2];
    t['A'] = g[3], t['F'] = g[4], t['B'] = g[5];
    t['c'] = g[2];
}

// A plaza of pale paving over a pale desktop is no lot at all: each tower's lot closes in a
// mid-grey edge along its two lower sides, and the tower casts a shadow two pixels wide on the
// paving to its right, so it stands on its lot instead of floating.
void LayPlazaShadow(std::vector<std::string>& pic, int lotW, int lotH) {
    const int rows = static_cast<int>(pic.size());
    for (int y = rows - lotH; y < rows; ++y)
        for (int x = lotW - 2; x >= 0; --x)
            if (pic[y][x] != '.' && pic[y][x] != '~' && pic[y][x + 1] == '.' && InDiamond(x + 1, y - (rows - lotH), lotW, lotH)) {
                for (int k = 1; k <= 2 && x + k < lotW; ++k)
                    if (pic[y][x + k] == '.' && InDiamond(x + k, y - (rows - lotH), lotW, lotH)) pic[y][x + k] = '~';
            }
}
Picture WithPlazaEdge(Picture pic, int cells, int tileW) {
    const int w = cells * tileW, h = w / 2, top = pic.Height - h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (OnLowerRim(x, y, w, h)) {
                int16_t& c = pic.At(x, top + y);
                if (c >= 154 && c <= 162) c = 164;
            }
    return pic;
}

// Each glass tower's streak at the medium size, in halves of a row per column (0: none), so
// that towers side by side do not repeat one streak; the same towers go plain as at large.
int MediumStreak(int id) {
    switch (id) {
        case 154: case 178: case 184: return 1;
        case 155: case 179: case 186: return 4;
        case 157: case 182: return 0;
        default: return 2;
    }
}

// Offices and high offices, 148..157: two cells.
Picture MediumOffice(Scene& scene, int id) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    const TierAt lot{0, rows - lotH, lotW, 0};
    MediumTones t = TowerTones(0);
    auto top = [&](const TierAt& a) { return a.Y + a.W / 4; };  // the row of a tier top's middle
    switch (id) {
        case 148: {  // concrete, ribbon windows, a plant room off centre
            const TierAt a = LayTier(pic, TierOn(lot, 20, rows - 13 - 6), TierFace::Ribbon);
            LayTier(pic, TierOn(a, 8, 2, -1, 1), TierFace::Plant);
            WallTones(t, 0);
            break;
        }
        case 149: {  // blue glass, a flat roof and one aerial
            const TierAt a = LayTier(pic, TierOn(lot, 20, rows - 13 - 8), TierFace::Glass, rows - 4, true);
            LayMast(pic, a.X + 13, top(a), 6, '1');
            WallTones(t, 0);
            break;
        }
        case 150: {  // cream with piers, a parapet step and a plant room
            const TierAt a = LayTier(pic, TierOn(lot, 20, rows - 13 - 6), TierFace::Piers);
            LayTier(pic, TierOn(a, 12, 2, 1, 0), TierFace::Plant);
            WallTones(t, 1);
            break;
        }
        case 151: {  // sand with ribbon windows, a flat roof and a box of plants on it
            const TierAt a = LayTier(pic, TierOn(lot, 20, rows - 13 - 5), TierFace::Ribbon);
            LayTier(pic, TierOn(a, 10, 1, 1, 0), TierFace::Plant);
            // The box's top is shrubs in two greens, its sides timber.
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < lotW; ++x) {
                    char& c = pic[y][x];
                    if (c == 'p') c = (x * 3 + y) % 4 == 0 ? 'K' : 'G';
                    else if (c == 'P') c = 'H';
                    else if (c == 'Q') c = 'J';
                }
            WallTones(t, 2);
            t['G'] = 70, t['K'] = 72, t['H'] = 121, t['J'] = 128;
            break;
        }
        case 152: {  // a department store, its sign on the roof's front
            const TierAt a = LayTier(pic, TierOn(lot, 24, rows - 13 - 4), TierFace::Store);
            for (int x = a.X + 3; x < a.X + a.W / 2 - 1; ++x) {
                int low = 0;
                while (pic[low][x] != 'r') ++low;
                pic[low - 1][x] = 'S', pic[low - 2][x] = (x - a.X) % 2 ? 'S' : 'x', pic[low - 3][x] = 'x';
            }
            WallTones(t, 2);
            t['s'] = 38, t['S'] = 40, t['x'] = 115;
            break;
        }
        case 153: {  // blue glass, a stepped cap and a mast
            const TierAt a = LayTier(pic, TierOn(lot, 16, rows - 13 - 12), TierFace::Glass, rows - 18, true, MediumStreak(id));
            const TierAt c = LayTier(pic, TierOn(a, 8, 2), TierFace::Plant);
            LayMast(pic, c.X + 4, top(c), 6, '1');
            break;
        }
        case 154: {  // pale glass, a plant room and two aerials
            const TierAt a = LayTier(pic, TierOn(lot, 16, rows - 13 - 11), TierFace::Glass, rows - 10, true, MediumStreak(id));
            LayTier(pic, TierOn(a, 8, 2, 0, 1), TierFace::Plant);
            LayMast(pic, a.X + 11, top(a) - 1, 7, '1');
            LayMast(pic, a.X + 5, top(a) - 1, 4, 'm');
            SkyscraperGlass(t, 1);  // the large tower's deep blue
            break;
        }
        case 155: {  // pale glass framed in concrete under a crown sloping to the back
            const TierAt a = LayTier(pic, TierOn(lot, 18, rows - 13 - 8), TierFace::Glass, rows - 22, true, MediumStreak(id));
            LayWedge(pic, a, 6);
            t = TowerTones(1);
            t['R'] = 157, t['r'] = 155, t['f'] = 157, t['F'] = 160;
            break;
        }
        case 156: {  // a hotel: cream with balconies and a name on the roof
            const TierAt a = LayTier(pic, TierOn(lot, 16, rows - 13 - 7), TierFace::Balconies);
            for (int x = a.X + 2; x < a.X + a.W / 2; ++x) {
                int low = 0;
                while (pic[low][x] != 'r') ++low;
                pic[low - 1][x] = 'S', pic[low - 2][x] = (x - a.X) % 2 ? 'S' : 'x', pic[low - 3][x] = 'x';
            }
            WallTones(t, 1);
            t['w'] = 87, t['v'] = 88;
            t['S'] = 40, t['x'] = 115;
            break;
        }
        default: {  // blue glass under a teal pyramid and a yellow light
            const TierAt a = LayTier(pic, TierOn(lot, 16, rows - 13 - 12), TierFace::Glass, rows - 14, true, MediumStreak(id));
            LayPyramid(pic, a, 6);
            LayMast(pic, a.X + 8, top(a) - 6, 3, '2');
            t['y'] = 21, t['Y'] = 18;
            break;
        }
    }
    LayPlazaShadow(pic, lotW, lotH);
    t['~'] = 162;
    return WithPlazaEdge(LayMedium(scene, pic, t), scene.Cells, scene.TileW);
}

// A tier standing flush with its base's right corner, so its right face climbs straight on
// from the base's and only the left side steps in; (base.W - w) a multiple of eight.
TierAt FlushRight(const TierAt& base, int w, int wallH) {
    const int s = (base.W - w) / 8;
    return TierOn(base, w, wallH, s, -s);
}

// A glass crown over a tier, high at its left corner and falling to its right one, the slope
// in pale glass 'g' and the faces under it carried up in glass; returns the row of the
// crown's highest pixel over column x0 + 2, where the beacon stands. The lift falls a row
// every `pairs` pairs of columns, in step with the top's own 2:1 edges, so the crown's
// outline is a clean stair and not a ragged line.
int LayWedgeFallingRight(std::vector<std::string>& pic, const TierAt& t, int pairs) {
    const int h = t.W / 2;
    int peak = t.Y;
    for (int lx = 0; lx < t.W; ++lx) {
        int top, bottom;
        if (!DiamondColumn(lx, t.W, h, top, bottom)) continue;
        const int lift = (t.W / 2 - (lx + 1) / 2) / pairs, x = t.X + lx;
        const bool left = lx < t.W / 2;
        for (int y = t.Y + top - lift; y <= t.Y + bottom; ++y) {
            const int plane = y - (t.Y + top - lift);
            pic[y][x] = plane < bottom - top ? 'g' : plane == bottom - top ? 'r' : left ? (lx == t.W / 2 - 1 ? 'c' : 'a') : 'A';
        }
        if (lx == 2) peak = t.Y + top - lift;
    }
    return peak;
}

// A flat round pad on a tier's top, wider than the tier, its pale ring round a dark deck
// 'k' and a one-row edge under its front half; returns the row of its back edge.
int LayHelipad(std::vector<std::string>& pic, int cx, int cy, int rx) {
    const float ry = rx / 2.0f, inner = (rx - 2.5f) / rx;
    for (int y = cy - rx; y <= cy + rx; ++y)
        for (int x = cx - rx; x < cx + rx; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry, d = dx * dx + dy * dy;
            if (d > 1 || y < 0 || y + 1 >= static_cast<int>(pic.size())) continue;
            const bool front = (x + 0.5f - cx) * (x + 0.5f - cx) / (rx * rx) + (y + 1.5f - cy) * (y + 1.5f - cy) / (ry * ry) > 1;
            pic[y][x] = d < inner * inner ? 'k' : front && y > cy ? 'r' : 'R';
            if (front && y >= cy) pic[y + 1][x] = x < cx ? 'P' : 'Q';
        }
    return cy - static_cast<int>(ry);
}

// A tier's corners cut back: `cut` columns off its left and right corners, and over its front
// corner a facet 2 * half columns wide facing the viewer, its top level with the cut, in
// 'e' with a floor line 'E' every third row, the lot showing again under its level foot.
void ChamferTier(std::vector<std::string>& pic, const TierAt& t, int cut, int half) {
    const int h = t.W / 2, xm = t.X + t.W / 2;
    for (int lx = 0; lx < t.W; ++lx) {
        int top, bottom;
        if (!DiamondColumn(lx, t.W, h, top, bottom)) continue;
        const int x = t.X + lx, foot = t.Y + bottom + t.WallH;
        if (lx < cut || lx >= t.W - cut) {
            for (int y = t.Y + top; y <= foot; ++y) pic[y][x] = '.';
            continue;
        }
        if (std::abs(x - xm + 0.5f) > half) continue;
        int cutTop, cutBottom;
        DiamondColumn(t.W / 2 - half, t.W, h, cutTop, cutBottom);
        const int eave = t.Y + cutBottom;
        pic[eave][x] = 'r';
        for (int k = 1; k <= t.WallH; ++k) pic[eave + k][x] = k % 3 == 0 ? 'E' : 'e';
        for (int y = eave + t.WallH + 1; y <= foot; ++y) pic[y][x] = '.';
    }
}

// The four towers that share the setback and the twin slabs below wear the large size's own
// silhouettes: a one-sided setback (4), a wedge crown (5), a chamfered shaft under a spire (8)
// and a helipad with a mast (9).
void LaySilhouetteTower(std::vector<std::string>& pic, MediumTones& t, int v, int band, int slope, char beacon) {
    const int rows = static_cast<int>(pic.size()), lotW = static_cast<int>(pic[0].size()), lotH = lotW / 2;
    const TierAt lot{0, rows - lotH, lotW, 0};
    auto top = [&](const TierAt& a) { return a.Y + a.W / 4; };
    if (v == 4) {
        const int h = rows - 19 - 14;
        const TierAt a = LayTier(pic, TierOn(lot, 28, h * 3 / 5), TierFace::Glass, band + 10, true, slope);
        const TierAt b = LayTier(pic, FlushRight(a, 20, h - h * 3 / 5 + 1), TierFace::Glass, band - 12, false, slope);
        const TierAt c = LayTier(pic, TierOn(b, 20, 1), TierFace::Plant);
        LayPyramid(pic, c, 6);
        LayMast(pic, c.X + 10, top(c) - 6, 4, '2');
        t['y'] = t['a'], t['Y'] = t['A'];
    } else if (v == 5) {
        const TierAt p = LayTier(pic, TierOn(lot, 36, 4), TierFace::Ribbon);
        const TierAt a = LayTier(pic, TierOn(p, 28, rows - 21 - 4 - 14), TierFace::Glass, band, false, slope);
        const TierAt c = LayTier(pic, TierOn(a, 28, 1), TierFace::Plant);
        const int peak = LayWedgeFallingRight(pic, TierOn(c, 28, 0), 1);
        LayMast(pic, c.X + 2, peak, 4, beacon);
        t['g'] = static_cast<int16_t>(t['a'] - 1);
    } else if (v == 8) {
        const int h = rows - 19 - 16;
        const TierAt a = LayTier(pic, TierOn(lot, 28, h), TierFace::Glass, band, true, slope);
        ChamferTier(pic, a, 4, 3);
        const TierAt c = LayTier(pic, TierOn(a, 20, 1), TierFace::Plant);
        const TierAt d = LayTier(pic, TierOn(c, 16, 2), TierFace::Plant);
        const TierAt s = TierOn(d, 12, 0);
        LayPyramid(pic, s, 12);
        LayMast(pic, s.X + 6, top(s) - 12, 3, beacon);
        t['y'] = 21, t['Y'] = 18, t['e'] = 20, t['E'] = 19;
    } else {
        const TierAt p = LayTier(pic, TierOn(lot, 36, 4), TierFace::Ribbon);
        const TierAt a = LayTier(pic, TierOn(p, 24, rows - 21 - 4 - 14), TierFace::Glass, band, false, slope);
        const TierAt c = LayTier(pic, TierOn(a, 24, 1), TierFace::Plant);
        const TierAt d = LayTier(pic, TierOn(c, 12, 3), TierFace::Plant);
        const int back = LayHelipad(pic, d.X + d.W / 2, top(d) - 1, 13);
        LayMast(pic, d.X + d.W / 2 - 6, back + 2, 8, '1');
        t['k'] = 165;
    }
}

// Skyscrapers, 178..187: three cells; by id a tower with a setback, twin slabs on a podium,
// a stepped crown or a round tower on a podium, in five glasses, each with its own top.
Picture MediumSkyscraper(Scene& scene, int v) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    const TierAt lot{0, rows - lotH, lotW, 0};
    MediumTones t = TowerTones(0);
    SkyscraperGlass(t, v);
    auto top = [&](const TierAt& a) { return a.Y + a.W / 4; };
    const int band = rows / 2 + 4 + (v * 7) % 12;
    const int slope = MediumStreak(178 + v);
    const char beacon = "1121312112"[v];
    if (v == 4 || v == 5 || v == 8 || v == 9) LaySilhouetteTower(pic, t, v, band, slope, beacon);
    else switch (v % 4) {
        case 0: {  // a tower with a setback
            const int h = rows - 19 - 14;
            const TierAt a = LayTier(pic, TierOn(lot, 28, h * 3 / 5), TierFace::Glass, band + 10, true, slope);
            const TierAt b = LayTier(pic, TierOn(a, 20, h - h * 3 / 5), TierFace::Glass, band - 12, false, slope);
            if (v == 0) {
                const TierAt c = LayTier(pic, TierOn(b, 8, 3), TierFace::Plant);
                LayMast(pic, c.X + 4, top(c), 8, beacon);
            } else if (v == 4) {
                LayPyramid(pic, b, 8);
                LayMast(pic, b.X + 10, top(b) - 8, 4, beacon);
            } else {
                LayTier(pic, TierOn(b, 8, 2, -1, -1), TierFace::Plant);
                LayMast(pic, b.X + 15, top(b), 9, beacon);
                LayMast(pic, b.X + 5, top(b), 5, 'm');
            }
            break;
        }
        case 1: {  // twin slabs on a podium, the back one taller
            const TierAt p = LayTier(pic, TierOn(lot, 36, 5), TierFace::Ribbon);
            const int h = rows - 21 - 5 - 12;
            const TierAt a = LayTier(pic, TierOn(p, 16, h, -2, 0), TierFace::Glass, band, false, slope);
            const TierAt b = LayTier(pic, TierOn(p, 16, h - 12, 2, 0), TierFace::Glass, band + 14, false, slope);
            if (v == 1) LayMast(pic, a.X + 8, top(a), 10, beacon);
            else if (v == 5) {
                LayTier(pic, TierOn(a, 8, 2), TierFace::Plant);
                LayTier(pic, TierOn(b, 8, 2, 0, 1), TierFace::Plant);
            } else {
                LayTier(pic, TierOn(a, 8, 3, 0, 1), TierFace::Plant);
                LayMast(pic, b.X + 8, top(b), 6, beacon);
            }
            break;
        }
        case 2: {  // a stepped crown
            const int h = rows - 19 - 12;
            const TierAt a = LayTier(pic, TierOn(lot, 28, h - 18), TierFace::Glass, band + 8, true, slope);
            const TierAt b = LayTier(pic, TierOn(a, 20, 11), TierFace::Glass, band - 14, false, slope);
            const TierAt c = LayTier(pic, TierOn(b, 12, 7), TierFace::Glass, band - 28, false, slope);
            if (v == 2) {
                LayPyramid(pic, c, 5);
                LayMast(pic, c.X + 6, top(c) - 5, 6, beacon);
            } else {
                LayMast(pic, c.X + 9, top(c), 8, beacon);
                LayMast(pic, c.X + 3, top(c), 5, 'm');
            }
            break;
        }
        default: {  // a round tower on a podium
            const TierAt p = LayTier(pic, TierOn(lot, 32, 6), TierFace::Ribbon);
            const int w = 20, x0 = p.X + (p.W - w) / 2, foot = top(p) - 1, topY = 12;
            LayDrum(pic, x0, w, topY, foot);
            LayMast(pic, x0 + w / 2, topY - 1, 9, beacon);
            // The drum in the large tower's own glass, so the id keeps its colour at every zoom.
            static constexpr Ramp DarkGlass{{135, 136, 137, 138, 139}};
            const Ramp& frame = Pick({&ramp::Glass, &ramp::DeepGlass, &ramp::Sky, &ramp::Teal, &DarkGlass}, v);
            for (int k = 0; k < 5; ++k) t[static_cast<unsigned char>('5' + k)] = frame.Tone[k];
            break;
        }
    }
    WallTones(t, 0);
    t['w'] = 87, t['v'] = 88;
    LayPlazaShadow(pic, lotW, lotH);
    t['~'] = 162;
    return WithPlazaEdge(LayMedium(scene, pic, t), scene.Cells, scene.TileW);
}

// ---- Building sites at the medium size ------------------------------------------------
//
// A site is the commonest look of a growing city, so it is kept calm: on bare earth a grey
// slab, the poured storeys as pale slab lines over dark one-row gaps, tan scaffold poles up
// the faces, the one open storey on top only corner posts and the beams along the two back
// edges with no slab over it, one stack of boards in front, and a blinking yellow beacon on
// the tallest thing.
//   G/g/H foundation slab top, lit, shaded; R/r deck and its rim; n/m and N/M a slab's two
//   rows on the lit and shaded faces, u/v/U the gap under it; a/A scaffold poles; f formwork; p/P posts; b beam; t/T boards;
//   y/Y crane lattice, j jib chord; w/W counterweight; c cable; o/O load; * beacon.
MediumTones SiteTones() {
    MediumTones t = NoTones();
    t['G'] = 160, t['g'] = 162, t['H'] = 164;
    t['R'] = 159, t['r'] = 158;
    // Timber a step darker than the cream walls of finished blocks, so a site is not taken
    // for one of them.
    // The frame's concrete: slab edges and columns pale on the lit face, a step down on the
    // shaded one, round the dark of the open floors.
    t['s'] = 158, t['S'] = 160, t['i'] = 164, t['I'] = 165, t['k'] = 166, t['K'] = 167;
    t['a'] = 117, t['A'] = 119;  // scaffold poles in fresh wood, warm against the grey slabs
    t['1'] = 213, t['2'] = 214, t['3'] = 216, t['4'] = 217;  // dust
    t['p'] = 159, t['P'] = 162;  // a step down, so the posts against the sky hold on white
    // The formwork and its beams in the large sites' timber.
    t['f'] = 117, t['b'] = 119;
    t['t'] = 118, t['T'] = 121;
    // The crane in dull ochre and olive, lit only up the mast's left column: a dozen cranes
    // with bright jibs over a district pull the eye off every roof.
    t['y'] = 52, t['Y'] = 54, t['j'] = 54, t['J'] = 55, t['w'] = 162, t['W'] = 165, t['c'] = 166;
    t['x'] = 128;  // rebar stubs, dark rust on the bare deck (red reads as flags)
    // The poured slabs pale (never white: a site is not the brightest block in town), over
    // dark gaps that deepen toward the back of the frame.
    t['n'] = 158, t['m'] = 158, t['N'] = 160, t['M'] = 160;
    t['u'] = 164, t['v'] = 165, t['U'] = 166;
    t['o'] = 30, t['O'] = 32;  // the load a small red crate
    t['*'] = 226;
    return t;
}

// The rows of a tier's top diamond at column x: its back edge and its front edge, or -1.
std::pair<int, int> TopRows(const TierAt& t, int x) {
    int back = -1, front = -1;
    for (int ly = 0; ly < t.W / 2; ++ly)
        if (InDiamond(x - t.X, ly, t.W, t.W / 2)) {
            if (back < 0) back = t.Y + ly;
            front = t.Y + ly;
        }
    return {back, front};
}

// A tower crane standing on the lot's back edge, a small copy of the large one: one mast two
// pixels wide, a lit and a shaded column of yellow with a rung every third row, from `foot`
// up to `top`, behind whatever of the works stands in front of it. From its head a jib two
// rows deep reaches `reach` pixels in over the works (dir 1 to the right, along u, -1 to the
// left, along v), falling a row in two as the lot's edges do; behind the mast a short
// counter-jib with a 2x2 grey weight under its end, a cable from near the tip down to row
// `load` with a red 2x2 load on it, and the blinking beacon on the tip. Nothing reaches over
// the lot's far corners: a jib strung across the neighbours reads as a glitch, not a crane.
void LaySiteCrane(std::vector<std::string>& pic, int x, int foot, int top, int dir, int reach, int load) {
    const int cols = static_cast<int>(pic[0].size());
    auto put = [&](int px, int py, char c) {
        if (px >= 0 && px < cols && py >= 0 && py < static_cast<int>(pic.size())) pic[py][px] = c;
    };
    auto behind = [&](int px, int py, char c) {
        if (px >= 0 && px < cols && py >= 0 && py < static_cast<int>(pic.size()) && std::strchr(".GgH", pic[py][px]))
            pic[py][px] = c;
    };
    // The lit column on the side the light comes from, the shaded one on the other.
    for (int y = top; y <= foot; ++y) {
        const bool rung = (y - top) % 3 == 2;
        behind(x, y, 'y');
        behind(x + 1, y, rung ? 'y' : 'Y');
    }
    const int sx = dir > 0 ? x + 1 : x;
    auto row = [&](int i) { return top - 1 + (i >= 0 ? i / 2 : -((-i + 1) / 2)); };
    for (int i = -4; i <= reach; ++i) {
        const int px = sx + dir * i, py = row(i);
        put(px, py, 'j');
        put(px, py + 1, 'J');
        if (i <= -3) put(px, py + 2, 'w'), put(px, py + 3, 'W');
    }
    const int tx = sx + dir * reach, ty = row(reach);
    put(tx, ty - 1, '*');
    put(tx - dir, ty - 1, '*');
    const int hx = sx + dir * (reach - 2);
    for (int y = row(reach - 2) + 2; y < load; ++y) put(hx, y, 'c');
    for (int k = 0; k < 2; ++k) put(hx - 1, load + k, 'o'), put(hx, load + k, 'O');
}

// Scaffold poles stand only at a face's two ends and in its middle: the front corner's two
// make one post two pixels wide, lit and shaded, and the rest stand alone on wide stretches
// of plain slab. Poles every few columns cross the slab lines into a check that shimmers like
// static over a district of sites at 1:1. On the long faces of the big sites the two looks
// of a level move the middle pole by a column so neighbouring sites do not line up.
bool IsSitePole(int f, int bw, bool left, int v) {
    const int half = bw / 2, middle = (half - 2) / 2 + (bw >= 30 && left != (v == 0) ? 1 : 0);
    return f == 0 || f == middle || f == half - 2;
}

// Sites 166..169 (two cells, two and four storeys) and 194, 195 (three cells, six storeys).
Picture MediumSite(Scene& scene, int level, int v) {
    const int lotW = scene.TileW * scene.Cells, lotH = scene.TileH * scene.Cells, rows = scene.Height;
    std::vector<std::string> pic(rows, std::string(lotW, '.'));
    const TierAt lot{0, rows - lotH, lotW, 0};
    // Only the top storey stands open: open floors over open floors make a lattice of thin
    // lines that a district of sites turns into a net over the city.
    // The second look of the crane sites is a storey lower, as at the large size.
    const int floors = level == 2 ? 2 : (level == 3 ? 4 : 6) - v, open = 1;
    // The open top storey: three rows at the low sites, four makes them taller than their
    // sprites.
    const int storey = level == 2 ? 3 : 4, bw = scene.Cells == 2 ? 20 : 30;
    const TierAt slab = TierOn(lot, bw + 4, 1, -1, -1);
    LayBlock(pic, slab.X, slab.Y, slab.W, slab.W / 2, slab.WallH);
    for (auto& row : pic)
        for (char& c : row) c = c == 'R' || c == 'r' ? 'G' : c == 'L' || c == 'l' ? 'g' : c == 'D' ? 'H' : c;
    // The poured storeys are slabs three rows apart: two rows of fresh concrete, lit on the
    // left face and shaded on the right, over a one-row dark gap where the floor under it
    // is still open, darker toward the back as the inside is. Tan scaffold poles run up each
    // face over them. Nothing in it is a window: a grid of dark panes makes a finished block.
    const int poured = 3;
    const TierAt body = TierOn(slab, bw, (floors - open) * poured);
    const std::vector<int> eave = LayBlock(pic, body.X, body.Y, bw, bw / 2, body.WallH);
    for (int x = body.X; x < body.X + bw; ++x) {
        if (eave[x] < 0) continue;
        const bool left = x < body.X + bw / 2;
        const int f = left ? body.X + bw / 2 - 1 - x : x - body.X - bw / 2;
        const bool pole = IsSitePole(f, bw, left, v);
        const int depth = f * 3 / (bw / 2);  // 0 by the front corner .. 2 at the back
        for (int k = 0; k < body.WallH; ++k) {
            char& c = pic[eave[x] + 1 + k][x];
            const bool gap = k % poured == poured - 1;
            if (pole) c = left ? 'a' : 'A';
            else if (gap) c = left ? "uvU"[depth] : depth == 0 ? 'v' : 'U';
            else if (k % poured == 0) c = left ? 'n' : 'N';
            else c = left ? 'm' : 'M';
        }
        // The poles stand on past the deck's edge as far as the open storey, the scaffold
        // for the floor still to pour.
        if (pole)
            for (int k = 0; k < storey && eave[x] - k >= 0; ++k) pic[eave[x] - k][x] = left ? 'a' : 'A';
    }
    // The next slab's formwork in timber over the back half of the deck: a warm floor under
    // the open storey says "still building" where a grey one reads as a flat roof.
    for (int x = body.X; x < body.X + bw; ++x) {
        const auto [back, front] = TopRows(body, x);
        for (int y = back; y >= 0 && y <= front && y < back + bw / 8; ++y) pic[y][x] = 'f';
    }
    // A stack of formwork boards on the deck breaks up its bare slab.
    {
        const int x0 = body.X + bw / 2 - 3 + (v ? 2 : -2), y0 = body.Y + bw / 4 - 1;
        for (int i = 0; i < 5; ++i) pic[y0][x0 + i] = 't', pic[y0 + 1][x0 + i] = 'T';
    }
    // The top floor stands open as a bare slab: rust rebar stubs two rows high along its
    // edges where its columns will stand, with no frame over it. Posts and beams round an
    // open storey draw the grey box's outline once more, and a district of them reads as
    // stores.
    const int rise = storey;
    const int mid = body.X + bw / 2 - 1;
    for (int x = body.X + 2 + v; x < body.X + bw - 2; x += 5) {
        const auto [back, front] = TopRows(body, x);
        if (back < 0) continue;
        for (int y : {back + 1, front - 1})
            for (int k = 1; k <= 2 && y - k >= 0; ++k) pic[y - k][x] = 'x';
    }
    // A stack of boards on the bare earth at the lot's front.
    const int bx = lotW / 2 + (v ? -9 : 3), by = rows - 5;
    for (int i = 0; i < 6; ++i) pic[by][bx + i] = 't', pic[by + 1][bx + i] = 'T';
    // The beacon: on the crane's head where there is one, else on a timber hoist at the
    // deck's back corner. Only the tallest sites raise a crane: a crane on every site is a
    // forest of masts and jibs over the city.
    const bool crane = level >= 4;
    if (!crane) {
        // Short, a post over the deck and no more: a tall thin hoist with a light on top reads
        // as an aerial.
        const int hoist = 3;
        const int foot = TopRows(body, mid).first + 1, y = std::max(0, foot - hoist - 1);
        for (int yy = y + 1; yy <= foot; ++yy) pic[yy][mid] = 'a', pic[yy][mid + 1] = 'A';
        pic[y][mid] = pic[y][mid + 1] = '*';
        // Without a crane the work shows as dust kicked up from the earth at a side corner of
        // the lot, where the frame does not hide it, in the smoke range laid rising, so the
        // cycle lifts it.
        static const char* const Dust[3] = {".443.", "33221", ".211."};
        const int dx = v ? lotW - 6 : 1, dy = rows - lotH / 2 - 4;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 5; ++i)
                if (Dust[j][i] != '.' && pic[dy + j][dx + i] == '.') pic[dy + j][dx + i] = Dust[j][i];
    } else {
        // The mast on the back edge a quarter of the way from its far corner, the left one
        // or the right one by variant, rising two storeys and more over the deck, its jib
        // about a cell in over it; the load hangs a storey over the deck. The two looks turn
        // their jibs opposite ways, as at the large size.
        const int dir = v == 1 ? -1 : 1;
        const int mx = dir > 0 ? lotW / 4 : lotW - lotW / 4 - 2;
        const int edgeX = dir > 0 ? mx : lotW - 1 - (mx + 1);
        const int foot = rows - lotH + lotH / 2 - edgeX / 2 + 1;
        const int headroom = TopRows(body, mid).first + 1 - rise;
        const int top = std::max(3, headroom - storey * 3 / 2 - 4);
        const int reach = 10 - 2 * v;
        const int hx = (dir > 0 ? mx + 1 : mx) + dir * (reach - 2);
        LaySiteCrane(pic, mx, foot, top, dir, reach, std::max(top + 6, TopRows(body, hx).first - rise + storey));
    }
    return LayMedium(scene, pic, SiteTones());
}

// Glass towers side by side at the small size merge into one blue mass: the rightmost
// pixel of every row above the lot goes a step darker, so each tower keeps its own edge.
void OutlineRightEdge(Picture& pic, int groundRows) {
    for (int y = 0; y < pic.Height - groundRows; ++y)
        for (int x = pic.Width - 1; x >= 0; --x)
            if (pic.At(x, y) != TransparentPixel) {
                pic.At(x, y) = DarkerOf(pic.At(x, y));
                break;
            }
}

// Lots side by side at the small size run into one field, and a pale lot into the white walls
// in front of it: there the rim along the lower sides goes a second step darker, a foot row
// that parts each lot from the next. What is dark already stays, short of black.
Picture WithFootRow(Picture pic, int cells, int tileW) {
    const int w = cells * tileW, h = cells * tileW / 2, top = pic.Height - h;
    for (int x = 0; x < w; ++x)
        for (int y = h - 1; y >= 0; --y)
            if (InDiamond(x, y, w, h)) {
                int16_t& p = pic.At(x, top + y);
                if (p != TransparentPixel && !DarkEdge(p)) p = DarkerOf(p);
                break;
            }
    return pic;
}

}  // namespace

Picture DrawBuilding(int tileW, int tileId) {
    Scene scene;
    scene.TileW = tileW;
    scene.TileH = tileW / 2;
    scene.Cells = FootprintOf(tileId);
    scene.Seed = static_cast<uint32_t>(tileId);
    scene.Rim = true;
    scene.Height = SpriteHeights[tileId + (tileW == 8 ? 0 : tileW == 16 ? 500 : 1000)];
    Build b(scene);
    auto in = [&](int first, int count) { return tileId >= first && tileId < first + count; };
    // Every small lot but earth and rubble (sites, ruins) ends in the dark foot under its paving.
    auto pavedFoot = [&](Picture pic) { return WithDarkFoot(std::move(pic), scene.Cells, scene.TileW); };
    if (b.Small()) {
        for (auto [first, level] : {std::pair{138, 1}, std::pair{170, 2}, std::pair{172, 3}, std::pair{196, 4}})
            if (in(first, 2)) {
                SmallRuinGround(b);
                return WithFootRow(SmallRuin(scene, level, tileId - first), scene.Cells, scene.TileW);
            }
        for (auto [first, level] : {std::pair{136, 1}, std::pair{166, 2}, std::pair{168, 3}, std::pair{194, 4}})
            if (in(first, 2)) {
                SmallEarth(b);
                return WithFootRow(SmallSite(scene, level, tileId - first), scene.Cells, scene.TileW);
            }
        if (in(112, 12)) {
            Lawn(b);
            return WithFootRow(SmallHouse(scene, tileId - 112), scene.Cells, scene.TileW);
        }
        if (in(124, 8)) {
            Paved(b);
            return pavedFoot(WithFootRow(SmallShop(scene, tileId - 124, (tileId - 124) % 3 == 0 ? 9 : 7), scene.Cells, scene.TileW));
        }
        if (in(132, 4) || in(158, 8) || in(188, 6)) {
            PlainYard(b);
            return pavedFoot(WithFootRow(SmallWorks(scene, tileId), scene.Cells, scene.TileW));
        }
    }
    if (in(124, 8) && !b.Large()) {
        Paved(b);
        return MediumShop(scene, tileId - 124, scene.Height);
    }
    if (in(132, 4) && !b.Large()) {
        WorksYard(b);
        return WithYardRim(MediumWorkshop(scene, tileId - 132), scene.Cells, scene.TileW);
    }
    if (in(158, 4) && !b.Small() && !b.Large()) {
        WorksYard(b);
        return WithYardRim(MediumFactory(scene, tileId - 158), scene.Cells, scene.TileW);
    }
    if (in(162, 4) && !b.Small() && !b.Large()) {
        WorksYard(b);
        return WithYardRim(MediumWarehouse(scene, tileId - 162), scene.Cells, scene.TileW);
    }
    if (in(188, 6) && !b.Small() && !b.Large()) {
        WorksYard(b);
        return WithYardRim(MediumPlant(scene, tileId - 188), scene.Cells, scene.TileW);
    }
    if ((in(170, 4) || in(196, 2)) && !b.Small() && !b.Large()) {
        b.Ground(GroundKind::Speckle, 119, 121, 127);
        return MediumRuin(scene, tileId >= 196 ? 4 : tileId >= 172 ? 3 : 2, tileId % 2);
    }
    if (in(112, 12) && !b.Large()) {
        Lawn(b);
        return MediumHouse(scene, tileId - 112);
    }
    // The pit (166) is drawn by the renderer at the medium size as at the large one.
    for (auto [first, level] : {std::pair{166, 2}, std::pair{168, 3}, std::pair{194, 4}})
        if (in(first, 2) && tileId != 166 && !b.Small() && !b.Large()) {
            Earth(b);
            return MediumSite(scene, level, tileId - first);
        }
    if (in(138, 2) && !b.Small() && !b.Large()) {
        b.Ground(GroundKind::Speckle, 119, 121, 127);
        // The grey house stands empty; the brick one has burnt down to a shell, as it has at
        // the large size.
        return tileId == 138 ? MediumDerelict(scene, 0) : MediumRuin(scene, 1, 1);
    }
    if ((in(148, 10) || in(178, 10)) && !b.Small() && !b.Large()) {
        Paved(b);
        return WithKerb(tileId >= 178 ? MediumSkyscraper(scene, tileId - 178) : MediumOffice(scene, tileId), scene.Cells,
                        scene.TileW);
    }
    if (in(112, 12)) House(b, tileId - 112);
    else if (in(140, 4)) Duplex(b, tileId - 140);
    else if (in(144, 4)) Apartments(b, tileId - 144);
    else if (in(174, 4)) Tower(b, tileId - 174);
    else if (in(124, 8)) Shop(b, tileId - 124);
    else if (in(148, 5)) Offices(b, tileId - 148);
    else if (in(153, 5)) HighOffices(b, tileId - 153);
    else if (in(178, 10)) Skyscraper(b, tileId - 178);
    else if (in(132, 4)) Workshop(b, tileId - 132);
    else if (in(158, 4)) Factory(b, tileId - 158);
    else if (in(162, 4)) Warehouse(b, tileId - 162);
    else if (in(188, 6)) Plant(b, tileId - 188);
    else if (in(136, 2)) Site(b, 1, tileId - 136);
    else if (in(166, 2)) Site(b, 2, tileId - 166);
    else if (in(168, 2)) Site(b, 3, tileId - 168);
    else if (in(194, 2)) Site(b, 4, tileId - 194);
    else if (in(138, 2)) Ruin(b, 1, tileId - 138);
    else if (in(170, 2)) Ruin(b, 2, tileId - 170);
    else if (in(172, 2)) Ruin(b, 3, tileId - 172);
    else if (in(196, 2)) Ruin(b, 4, tileId - 196);
    Picture out = RenderScene(scene);
    // The slope facing the light, halfway down from the ridge, over the house's middle.
    if (b.Large() && tileId == 138) PunchRoofHole(out, 16 + 2 * (4 - 5.5f), out.Height - 16 + 9.5f - 13);
    if (b.Large() && (in(139, 1) || in(170, 4) || in(196, 2))) {
        // The roof lies inside the parapet, a unit in from the walls and two pixels under
        // their crown, as Ruin lays it.
        const int level = tileId == 139 ? 1 : in(170, 2) ? 2 : in(172, 2) ? 3 : 4, v = tileId % 2;
        const float n = 8.0f * scene.Cells, m = n / 8 + 0.5f;
        BreakFlatRoof(out, scene.Cells, m + 1, n - m, RuinCrown(level, v) - 2, RuinWall(level, v), tileId);
        BiteSkyline(out, scene.Cells * scene.TileH, tileId);
        if (level >= 2) {
            KnockCorner(out, scene.Cells * scene.TileH, level, v == 1, RuinWall(level, v));
            CrackRightFace(out, scene.Cells, m, n, RuinCrown(level, v), RuinWall(level, v), tileId);
        }
    }
    if (b.Small() && (in(153, 5) || in(178, 10))) OutlineRightEdge(out, scene.Cells * scene.TileH);
    if (b.Large() && (in(148, 10) || in(178, 10))) out = WithKerb(std::move(out), scene.Cells, scene.TileW);
    if (b.Small() && (in(144, 4) || in(174, 4))) SmallRoofRim(out, ramp::RoofGrey.Tone[1], ramp::RoofGrey.Tone[0]);
    return b.Small() ? pavedFoot(WithFootRow(std::move(out), scene.Cells, scene.TileW)) : out;
}

}  // namespace gw::art
