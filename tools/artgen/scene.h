// A small isometric scene renderer for the built-in sprites.
//
// Ground coordinates (u, v) are in lattice units: one unit is 2 pixels across and 1 down,
// so a large cell is 8 x 8 units, a medium one 4 x 4 and a small one 2 x 2. u runs from the
// cell's top corner towards its right corner, v towards its left corner, z is height in
// pixels. Shapes are cast per pixel centre, which puts every integer edge on the 2:1 stair
// of the tile diamond without ties.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "assets/container_writer.h"

namespace gw::art {

// A material's five tones, lightest first: rim, top, left face, right face, outline.
struct Ramp {
    int16_t Tone[5];
};

enum class WallKind : uint8_t {
    Plain,
    Windows,      // rows of 2-pixel windows counted from the wall's foot
    Curtain,      // glass wall with floor lines and mullions
    Shop,         // shop windows and a door on the ground floor, windows above
    Boarded,      // dark holes and planks
    Stripes,      // vertical stripes of two colours (awnings, tents)
    Bands,        // horizontal bands (tanks, silos)
    Door,         // one large door in the middle (garages, halls, fire station)
    Balconies,    // windows with a pale balcony slab along every storey (flats)
    Skeleton,     // a concrete frame going up: slabs and columns with the dark floors between;
                  // the left face behind a scaffold of poles and planks in the Accent colour
    Turned,       // a round wall in upright bands of its ramp, lightest just left of the front and
                  // darkest at the right edge, with a floor line every Storey rows a step darker
                  // than its band (round towers)
    Shopfront,    // a glass front and a door under an awning hung in front of it (its own box),
                  // no band of the accent on the wall itself; windows above
};

struct Wall {
    WallKind Kind = WallKind::Plain;
    int Storey = 7;     // pixels per storey
    int WinH = 3;       // window height in pixels
    int Pitch = 2;      // units from one window column to the next
    int Base = 2;       // height of the first window's sill above the wall's foot
    int Top = 2;        // wall rows kept clear under the eave
    int16_t GlassLeft = 84, GlassRight = 88;
    int16_t Accent = 49;  // awnings, frames, signs
    // Glass walls: the two tones of the soft band of light that crosses each face
    // diagonally (outer, inner); -1 leaves the glass plain.
    int16_t SheenLeft = -1, SheenRight = -1, Glint = -1;
    int8_t SheenAt = 0;  // where along the face the band crosses, in pixels
    // At the medium size the band is widened and laid over the mullions, or the few pixels
    // left between floor lines and mullions show it only as dashes.
    bool BoldSheen = false;
    // At the large size the band is steeper than the floor lines and runs over the
    // mullions, one smooth sheen; laid along the floor lines the mullions chop it into
    // glyph-like dashes.
    bool SmoothSheen = false;
    // The smooth sheen's slope (rows it climbs per column to the right) and how far up the
    // face it crosses the front corner (a fraction of the wall's height): set by tower, so a
    // downtown of them is not papered with one streak.
    float SheenSlope = 1.5f, SheenRise = 0.55f;
    // Boarded walls at the large size: a third of the windows nailed over with planks, a
    // chunk knocked out of the wall where the face has room, soot over a pane or two.
    bool Broken = false;
    uint8_t Seed = 0;    // picks which windows and where the chunk falls
    int8_t Door = -1;    // a boarded door on the lit face this many units from its front corner
    // Shopfronts: the lighter tone of the accent's own hue along the awning's top row, and
    // the darker one on its shaded end.
    int16_t AwningLit = -1, AwningShade = -1;
};

enum class ShapeKind : uint8_t { Box, GableU, GableV, Pyramid, Hip, WedgeU, WedgeV, Cylinder, Ellipsoid };

// How a shape with a Flat index lays it: one index, or a run of animated indices by height
// (growing downward for flames, upward for smoke) or by column (traffic, water); a plume
// counts its indices up by height above the ground, so they climb from puff to puff; a
// billow does the same in bands twice as deep, so a lump is not striped like a coin stack.
enum class FlatMode : uint8_t { Constant, Downward, Upward, Across, Plume, Billow };

struct Shape {
    ShapeKind Kind = ShapeKind::Box;
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0, Z0 = 0, Z1 = 0;
    float Rise = 0;      // roof height above Z1 for gables, pyramids and hips
    Ramp Paint{};
    Wall Face{};
    bool Gables = false;  // the upright ends of a roof take Ends instead of the roof's tones
    Ramp Ends{};
    int16_t Flat = -1;   // when set, every visible pixel takes an index from Flat on
    int8_t FlatSpan = 1;
    FlatMode Mode = FlatMode::Constant;
    bool Outline = true; // darker back edges and a lit front corner
    bool Smooth = false; // an ellipsoid shaded without the clumps of noise that make leaves
    // A pitched roof in two tones of its ramp, top on the slope facing the light and left on
    // the other, with a one-pixel rim of the light tone along its eaves and ridge.
    bool LitRoof = false;
    // A truss (crane jibs): its sides open between the top and bottom pixel rows on every
    // other unit along its length, so whatever lies behind shows through the lacing.
    bool Lattice = false;
    // A one-pixel slice of a turned shell (cooling towers): where its top shows past the
    // slice above, it is shaded as the wall it belongs to, not as a lit ledge.
    bool Shell = false;
};

enum class GroundKind : uint8_t { None, Solid, Grass, Dirt, Pavement, Asphalt, Sand, Water, Speckle };

// A patch of ground drawn flat, in order, over the footprint.
struct Patch {
    GroundKind Kind = GroundKind::Solid;
    bool Round = false;  // ellipse inscribed in the rectangle instead of the rectangle
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    int16_t A = 70, B = 69;  // the patch's two colours
    int16_t Dark = 72;       // the colour of a shadow falling on it
};

// One pixel of a plume: Dx columns right of the stack's middle column, Dy rows above the
// first row over its mouth (0 is that row), in one index of the rotating smoke.
struct SmokePixel {
    int Dx = 0, Dy = 0;
    int16_t Index = 212;
};

// The plume over a stack: round puffs that grow as they climb, each overlapping the one below
// so that together they are one soft column leaning right, with one small jog (picked by
// `variant`) so a district of them is not ruled: at the large size five puffs from 2x4 to 7x6,
// about 20 rows drifting a pixel right every two, two pixels wide at the mouth and seven at
// the top; at the medium, leaning a pixel every three rows, three puffs and
// 9 rows four wide at the medium, one pixel at the small. Its body is in still greys (157..163),
// lit on the upper left and shaded on each puff's lower right; a core about a third of it up
// its middle, joined row to row, is in the rotating smoke, its index rising a step every three
// rows from `first` (the dark browns by default) and never falling going up, so the colour
// cycle lifts the plume. No outline.
std::vector<SmokePixel> PlumePixels(int tileW, int variant, int first = -1);

// The breath of smoke over a shed's stack: one puff two pixels square at the large size, its
// lower row a step behind its upper one in the cycle, and one pixel at the medium.
std::vector<SmokePixel> WispPixels(int tileW);

// The steam over a cooling tower: at the large size a broad cloud of five puffs from most of
// the mouth's width to 12 px, at the medium the plume's round, growing, leaning column; still and
// in pale greys, never the white that a near-white desktop swallows: a step lighter along
// its upper-left edge, a step darker inside, and a darker shade along its lower-right edge
// (the darkest where a puff's corner shows on both sides), so it reads as a soft lump and
// not as chimney smoke.
std::vector<SmokePixel> SteamPixels(int tileW, int variant);

// A plume laid in screen space over everything drawn, its mouth at (U, V, Z) (this size's
// units and pixels) moved Dx, Dy pixels.
struct Plume {
    float U = 0, V = 0, Z = 0;
    int Dx = 0, Dy = 0;
    int Variant = 0;
    int16_t First = -1;
    bool Behind = false;  // hidden by whatever stands nearer the viewer than its mouth
    bool Wisp = false;    // a shed's breath of smoke instead of a plume
    bool Steam = false;   // a cooling tower's still steam in pale greys (SteamPixels)
};


struct Scene {
    int TileW = 32, TileH = 16;
    int Cells = 1;        // footprint n of an n x n sprite
    bool Shadows = true;
    bool Ground = true;   // draw the footprint diamond
    // A one-pixel darker rim along the footprint's two lower sides, so that a lot stands out
    // as a plate on any desktop, pale or dark.
    bool Rim = false;
    // When set, the rim's colour where the bare ground shows on it, instead of a third darker.
    int16_t GroundRim = -1;
    // Ground colours that take a lit tone on the footprint's two upper sides, where they show
    // bare there (a lawn's fill and tufts to its sunlit edge), as (ground, lit) pairs.
    std::vector<std::pair<int16_t, int16_t>> LitRim;
    std::vector<Patch> Patches;
    std::vector<Shape> Shapes;
    std::vector<Plume> Plumes;
    uint32_t Seed = 1;
    // The sprite's fixed height in pixels (0: unknown); plumes shrink to stay inside it.
    int Height = 0;
    // Units per cell at this size (8, 4 or 2) and the scale from large units.
    float UnitsPerCell() const { return TileW / 4.0f; }
    float Scale() const { return TileW / 32.0f; }
};

struct Picture {
    int Width = 0, Height = 0;
    std::vector<int16_t> Pixels;  // TransparentPixel where nothing is drawn
    int16_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    int16_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Whether pixel (x, y) of a w x h box lies in the rounded blob inscribed in it.
bool InPuff(int x, int y, int w, int h);


// The pixels a plume lays over its mouth.
std::vector<SmokePixel> PixelsOf(const Scene& scene, const Plume& p);

// The canvas column and row, relative to the footprint's middle and top row, that a plume's
// pixel (0, 0) lands on.
void PlumeOrigin(const Scene& scene, const Plume& p, int& x, int& y);

// Renders the scene into a picture as wide as the footprint, with its rows above the
// footprint's diamond cut to the highest drawn pixel (never below the diamond's height).
Picture RenderScene(const Scene& scene, int minHeight = 0);

// Whether pixel (x, y) of a w x h diamond belongs to it (h rows, row widths 2, 6, ...).
bool InDiamond(int x, int y, int w, int h);

// The palette index that draws colour index c about a third darker, in the same hue where
// the palette allows; animated indices are kept as they are.
int16_t DarkerOf(int16_t c);

// Whether pixel (x, y) of a w x h footprint diamond lies on its two lower sides: the
// outermost two pixels of each row of the lower half, the ones the row below does not cover.
bool OnLowerRim(int x, int y, int w, int h);

// The tone a ground colour takes on the footprint's lower sides. At the medium and large
// sizes a grey ground (concrete, paving, asphalt) edges in a dark grey two or three steps
// under its fill, never lighter than 166, and a step darker still on the lower right side,
// the one turned from the light: a light grey wallpaper swallows a rim one step down, and
// a grey lot on it then melts into the desktop. Other grounds, and every ground at the small
// size, go a third darker.
int16_t LowerRimOf(int16_t c, bool right, int tileW);

// A light pavement's kerb along the footprint's two lower sides, where the paving reaches
// them: the dark grey rim of LowerRimOf, with a mid grey row inside it at the large size,
// so a pale plaza keeps its edge on a near-white desktop as on a light grey one. Other
// ground keeps its own rim. At the small size, WithDarkFoot.
Picture WithKerb(Picture pic, int cells, int tileW);

// At the small size a lot's pale or grey paving, and the mid-grey rim under it, are the very
// greys of a grey wallpaper: where such paving reaches the footprint's two lower sides it
// takes the small road's dark outline there (the right side the darker), so a plaza, a shop's
// forecourt or a landmark's paving keeps its foot on a mid-grey desktop as on a white one.
// Lawn, earth and water keep their own rims; other sizes are left as they are.
Picture WithDarkFoot(Picture pic, int cells, int tileW);

// A pixel of open water at (x, y) of a sprite: calm blues with crests of the cycling ones.
int WaterPixel(int px, int py);

// A deterministic hash for scattering details.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c = 0);

}  // namespace gw::art
