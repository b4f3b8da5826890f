// The generated sprite sets: what they hold, that every sprite is well formed, and the
// size and colour rules that keep the composed picture clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "art_fixture.h"
#include "assets/sprite_check.h"
#include "city/grid.h"
#include "tools/artgen/art.h"
#include "tools/artgen/build.h"
#include "tools/artgen/palette.h"

namespace gw {
namespace {

using test::GeneratedSets;
using test::Luma;
using test::GeneratedSprites;
using test::ReadBigEndian;
using test::Sprite;
using test::StoredSprite;

constexpr int KeyColour = 161;
constexpr int Offsets[3] = {0, 500, 1000};  // small, medium, large
constexpr int TileW[3] = {8, 16, 32};

// Every tile id the city can show.
std::vector<int> ShownTiles() {
    std::vector<int> t;
    auto range = [&](int a, int b) {
        for (int i = a; i <= b; ++i) t.push_back(i);
    };
    range(1, 4);
    range(6, 12);
    range(29, 30);  // 31..34 count as road but are never laid, and no set holds them
    range(35, 43);
    range(112, 197);
    range(200, 220);
    for (int id : {235, 238, 239, 243, 244, 245, 248, 249}) t.push_back(id);
    range(251, 255);
    t.push_back(284);
    range(291, 296);
    range(396, 409);
    t.push_back(492);
    return t;
}

int Cells(int tile) {
    int k = FootprintClass(tile);
    return k > 0 ? k : 1;
}

int ExpectedSet(int id) {
    if (id >= 1000) return 0;
    if (id >= 700 && id <= 707) return 2;
    if (id >= 750 && id <= 755) return 2;
    return 1;
}

bool Opaque(const art::Picture& p, int x, int y) { return p.At(x, y) != TransparentPixel; }

TEST(SpriteSets, EveryShownTileIsPresentAtEverySizeInItsSetWithItsWidth) {
    for (int z = 0; z < 3; ++z)
        for (int tile : ShownTiles()) {
            int id = tile + Offsets[z];
            const StoredSprite* s = Sprite(id);
            ASSERT_NE(s, nullptr) << "sprite " << id;
            EXPECT_EQ(s->Set, ExpectedSet(id)) << "sprite " << id;
            EXPECT_EQ(s->Width, Cells(tile) * TileW[z]) << "sprite " << id;
            EXPECT_GE(s->Height, Cells(tile) * TileW[z] / 2) << "sprite " << id;
            EXPECT_LE(s->Height, 235) << "sprite " << id;
        }
}

TEST(SpriteSets, ContainersFollowTheIndexRules) {
    struct Expect {
        int Count;
        int ClosingId;
    } expect[3] = {{384, 1000}, {710, 999}, {15, 500}};
    std::set<int> seen;
    for (int s = 0; s < 3; ++s) {
        const std::vector<uint8_t>& c = GeneratedSets()[s];
        int count = static_cast<int>(ReadBigEndian(c.data(), 2));
        ASSERT_EQ(count, expect[s].Count) << "set " << s;
        EXPECT_EQ(ReadBigEndian(c.data() + 4, 4), 2u + 10u * count) << "set " << s;
        for (int k = 0; k + 1 < count; ++k) {
            const uint8_t* e = c.data() + 2 + 10 * k;
            EXPECT_LT(ReadBigEndian(e + 2, 4), ReadBigEndian(e + 12, 4)) << "set " << s << " entry " << k;
            int id = static_cast<int>(ReadBigEndian(e, 2));
            EXPECT_LT(id, 1500);
            EXPECT_TRUE(seen.insert(id).second) << "sprite " << id << " is in two sets";
        }
        const uint8_t* closing = c.data() + 2 + 10 * (count - 1);
        EXPECT_EQ(ReadBigEndian(closing, 2), static_cast<uint32_t>(expect[s].ClosingId));
        EXPECT_EQ(ReadBigEndian(closing + 2, 4), c.size());
    }
    // No closing entry blanks a sprite that another set draws.
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(seen.count(expect[s].ClosingId)) << expect[s].ClosingId;
}

TEST(SpriteSets, EverySpriteIsWellFormedByTheLoadersCheck) {
    for (const auto& [id, s] : GeneratedSprites()) {
        ASSERT_TRUE(IsWellFormedSprite(s.Data, s.Length, s.Width, s.Height)) << "sprite " << id;
        EXPECT_EQ(WellFormedSpriteLength(s.Data, s.Length, s.Width, s.Height), s.Length)
            << "sprite " << id << " has bytes after its end";
        EXPECT_GE(s.Height, 3) << "sprite " << id;
    }
}

TEST(SpriteSets, SpritesDrawTheirWholeFootprintGround) {
    for (int z = 0; z < 3; ++z)
        for (int tile : ShownTiles()) {
            if (tile >= 400 && tile <= 409) continue;  // overlays only recolour lanes
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            int w = Cells(tile) * TileW[z], h = w / 2, top = s->Height - h;
            int holes = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (art::InDiamond(x, y, w, h) && !Opaque(s->Pic, x, top + y)) ++holes;
            EXPECT_EQ(holes, 0) << "sprite " << tile + Offsets[z] << " leaves ground undrawn";
        }
}

TEST(SpriteSets, ArtUsesOnlyTheProgramsFixedColoursAndKeyColourOnlyOnLanes) {
    for (const auto& [id, s] : GeneratedSprites()) {
        int tile = id % 500;
        bool road = tile >= 29 && tile <= 43, overlay = tile >= 400 && tile <= 409;
        for (int16_t c : s.Pic.Pixels) {
            if (c == TransparentPixel) continue;
            // 0..15 and 234..255 belong to the display or the desktop; 199 is a desktop slot.
            ASSERT_TRUE(c >= 16 && c <= 233 && c != 199) << "sprite " << id << " uses " << c;
            // Browns next to the plain background would make lots vanish into it.
            ASSERT_FALSE(c >= 122 && c <= 126) << "sprite " << id << " uses " << c << ", too near the background";
            if (c == KeyColour) ASSERT_TRUE(road) << "sprite " << id << " uses the KeyColour";
            if (overlay) ASSERT_TRUE(c >= 171 && c <= 194) << "overlay " << id << " uses " << c;
        }
    }
}

TEST(SpriteSets, OverlaysColourEveryLaneOfTheirRoadPiecesAndNothingElse) {
    static const int OverlayOf[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 2, 1, 2};
    for (int z = 0; z < 3; ++z)
        for (int k = 1; k <= 10; ++k) {
            const StoredSprite* ov = Sprite(399 + k + Offsets[z]);
            ASSERT_NE(ov, nullptr);
            std::set<std::pair<int, int>> lanes;
            for (int piece = 29; piece <= 43; ++piece) {
                if (OverlayOf[piece - 29] != k) continue;
                // The unlaid dead ends are not stored; their overlays follow the generator's
                // drawing of them.
                StoredSprite drawn;
                const StoredSprite* road = Sprite(piece + Offsets[z]);
                if (!road) {
                    drawn.Pic = art::DrawRoad(TileW[z], art::RoadMask(piece));
                    drawn.Width = drawn.Pic.Width;
                    drawn.Height = drawn.Pic.Height;
                    road = &drawn;
                }
                EXPECT_EQ(ov->Width, road->Width);
                ASSERT_LE(ov->Height, road->Height) << "overlay " << k << " pokes out of piece " << piece;
                int dy = road->Height - ov->Height;  // both stand on the piece's bottom edge
                int keyed = 0;
                for (int y = 0; y < road->Height; ++y)
                    for (int x = 0; x < road->Width; ++x) {
                        if (road->Pic.At(x, y) != KeyColour) continue;
                        ++keyed;
                        lanes.insert({x, y});
                        bool covered = y >= dy && Opaque(ov->Pic, x, y - dy);
                        EXPECT_TRUE(covered) << "piece " << piece + Offsets[z] << " lane pixel " << x << "," << y
                                             << " gets no traffic";
                    }
                EXPECT_GT(keyed, 0) << "piece " << piece << " has no lanes";
            }
            int dy = Sprite(29 + Offsets[z])->Height - ov->Height;
            for (int y = 0; y < ov->Height; ++y)
                for (int x = 0; x < ov->Width; ++x)
                    if (Opaque(ov->Pic, x, y))
                        EXPECT_TRUE(lanes.count({x, y + dy})) << "overlay " << 399 + k + Offsets[z] << " pixel " << x
                                                              << "," << y << " lies on no lane";
        }
}

TEST(SpriteSets, SpritesStayInsideTheAreasMarkedForThem) {
    for (int z = 0; z < 3; ++z) {
        const int o = Offsets[z], w = TileW[z], h = w / 2;
        auto height = [&](int tile) { return Sprite(tile + o)->Height; };
        for (int zone = 291; zone <= 296; ++zone) {
            EXPECT_EQ(Sprite(zone + o)->Width, w);
            EXPECT_LE(height(zone), h) << "zone marking " << zone + o;
        }
        for (int stage = 1; stage <= 4; ++stage)
            EXPECT_LE(height(395 + stage), height(stage) + h) << "flames " << 395 + stage + o;
        EXPECT_LE(height(284), height(1) + h);
        EXPECT_LE(height(284), height(492) + h);
        for (int piece = 29; piece <= 43; ++piece)
            if (piece < 31 || piece > 34) EXPECT_EQ(height(piece), h) << "road piece " << piece + o;
    }
}

// What a burning cell's fire is painted in: the steady yellows, oranges and reds of its
// tongues and embers and the flickering fire colours. The rubble under it holds none.
bool IsFirePixel(int c) {
    return c == 48 || c == 49 || (c >= 36 && c <= 42) || (c >= 195 && c <= 198);
}

struct FireMeasure {
    int Reach = 0;  // rows from the sprite's foot up to its highest fire pixel
    int Pixels = 0, Flicker = 0, Yellow = 0, AboveDiamond = 0;
};

FireMeasure MeasureFire(const art::Picture& pic, int tileH) {
    FireMeasure m;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            int c = pic.At(x, y);
            if (!IsFirePixel(c)) continue;
            ++m.Pixels;
            m.Reach = std::max(m.Reach, pic.Height - y);
            if (c >= 195) ++m.Flicker;
            if (c == 48 || c == 49 || c == 198) ++m.Yellow;
            if (y < pic.Height - tileH) ++m.AboveDiamond;
        }
    return m;
}

// A burning cell shows one of four stages, and a fire that looked the same in all four
// never grew or died on screen: small licks about a third of the blaze's height, tongues to
// about half, the full blaze up to the top of its box, then low embers in the dark fire
// colours with a few yellow sparks. Every stage keeps flickering.
TEST(SpriteSets, FlameStagesGrowToAFullBlazeThenDieToEmbers) {
    for (int z = 0; z < 3; ++z) {
        const int h = TileW[z] / 2;
        FireMeasure m[4];
        for (int stage = 1; stage <= 4; ++stage) {
            m[stage - 1] = MeasureFire(Sprite(395 + stage + Offsets[z])->Pic, h);
            EXPECT_GT(m[stage - 1].Flicker, 0) << "flames " << 395 + stage + Offsets[z] << " do not flicker";
        }
        const int box = Sprite(398 + Offsets[z])->Height;
        EXPECT_GE(m[2].Reach, box - 1) << "zoom " << z << ": the full blaze fills its box";
        EXPECT_LT(m[0].Reach, m[1].Reach) << "zoom " << z;
        EXPECT_LT(m[1].Reach, m[2].Reach) << "zoom " << z;
        // Heights over the diamond's middle, where the tongues stand.
        auto over = [&](int k) { return m[k].Reach - h / 2; };
        EXPECT_LE(over(0) * 2, over(2)) << "zoom " << z << ": the first licks reach past half the blaze";
        EXPECT_LE(over(1) * 4, over(2) * 3) << "zoom " << z << ": the half-height stage is nearly full";
        EXPECT_LT(m[0].Pixels, m[1].Pixels) << "zoom " << z;
        EXPECT_LT(m[1].Pixels, m[2].Pixels) << "zoom " << z;
        // Embers lie on the lot; only a few sparks fly over it, and the bed is dark, not yellow.
        const FireMeasure& e = m[3];
        EXPECT_LT(e.Pixels, m[2].Pixels / 2) << "zoom " << z;
        EXPECT_GE(e.Yellow, 1) << "zoom " << z << ": embers without a spark";
        EXPECT_LE(e.Yellow * 6, e.Pixels) << "zoom " << z << ": embers too yellow";
        EXPECT_LE(e.AboveDiamond, 1 + TileW[z] / 10) << "zoom " << z << ": embers stand up over the lot";
        EXPECT_LT(e.Reach, m[0].Reach + 1) << "zoom " << z << ": embers higher than the first licks";
    }
}

// Lays a flat one-cell sprite on every cell of a field of staggered rows, as the grid
// places them, and counts how often each pixel is drawn.
struct Field {
    int Width, Height;
    std::vector<int> Count;
    std::vector<int16_t> Colour;
};

Field LayField(int tileW, int rows, int columns, int spriteId) {
    const int tileH = tileW / 2;
    Field f{columns * tileW + tileW, rows * tileH / 2 + tileH * 2, {}, {}};
    f.Count.assign(f.Width * f.Height, 0);
    f.Colour.assign(f.Width * f.Height, TransparentPixel);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const StoredSprite* s = Sprite(spriteId);
            int x = c * tileW + (r % 2 ? tileW / 2 : 0);
            int bottom = r * tileH / 2 + tileH;
            for (int y = 0; y < s->Height; ++y)
                for (int px = 0; px < s->Width; ++px) {
                    int16_t v = s->Pic.At(px, y);
                    if (v == TransparentPixel) continue;
                    int fx = x + px, fy = bottom - s->Height + y;
                    ++f.Count[fy * f.Width + fx];
                    f.Colour[fy * f.Width + fx] = v;
                }
        }
    return f;
}

TEST(SpriteSets, FlatDiamondsOfNeighbouringCellsTileWithoutGapOrOverlap) {
    std::vector<int> flat = {291, 292, 293, 294, 295, 296, 492};
    for (int piece = 29; piece <= 43; ++piece)
        if (piece < 31 || piece > 34) flat.push_back(piece);
    for (int z = 0; z < 3; ++z)
        for (int tile : flat) {
            const int w = TileW[z], h = w / 2;
            Field f = LayField(w, 12, 6, tile + Offsets[z]);
            // Inside the field, away from its ragged edges, every pixel is drawn exactly once.
            int gaps = 0, doubles = 0;
            for (int y = h; y < f.Height - 2 * h; ++y)
                for (int x = w; x < f.Width - w; ++x) {
                    int n = f.Count[y * f.Width + x];
                    gaps += n == 0;
                    doubles += n > 1;
                }
            EXPECT_EQ(gaps, 0) << "sprite " << tile + Offsets[z];
            EXPECT_EQ(doubles, 0) << "sprite " << tile + Offsets[z];
        }
}

// Whether a traffic index shows a car after `step` turns of its block of eight.
bool ShowsCar(int16_t index, int step) {
    if (index < 171 || index > 194) return false;
    int base = 171 + (index - 171) / 8 * 8, k = index - base;
    return art::ProgramColours[base + (k + step) % 8] != art::ProgramColours[178];
}

TEST(SpriteSets, TrafficCarsStayWholeAcrossCellEdges) {
    // Straight roads in both directions, overlays keyed over their lanes, the palette turned
    // through all eight steps: every car away from the field's ragged edges is the same
    // number of pixels, so none is cut in two where one cell meets the next, and one
    // step on the same pixels show a car moved, not the same one. A small lane has one
    // pixel a column, four a cell, too few for eight phases: there a car moves on one pixel
    // every second step, at the same speed along the road as at the larger sizes.
    for (int z = 0; z < 3; ++z)
        for (int piece : {29, 30}) {
            const int w = TileW[z], h = w / 2;
            Field road = LayField(w, 12, 6, piece + Offsets[z]);
            Field traffic = LayField(w, 12, 6, 399 + (piece == 29 ? 1 : 2) + Offsets[z]);
            std::set<int> sizes;
            int cars = 0;
            std::vector<std::vector<int>> earlier;
            const int pace = z == 0 ? 2 : 1;
            for (int step = 0; step < 8 + pace; ++step) {
                std::vector<int> dark(road.Width * road.Height, 0);
                for (int i = 0; i < road.Width * road.Height; ++i)
                    dark[i] = road.Colour[i] == KeyColour && ShowsCar(traffic.Colour[i], step);
                if (step >= pace)
                    EXPECT_NE(dark, earlier[step - pace]) << "sprite " << 399 + Offsets[z] << " step " << step << " stands still";
                earlier.push_back(dark);
                if (step >= 8) continue;
                std::vector<int> seen(dark.size(), 0);
                for (int start = 0; start < static_cast<int>(dark.size()); ++start) {
                    if (!dark[start] || seen[start]) continue;
                    std::vector<int> todo = {start}, car;
                    seen[start] = 1;
                    while (!todo.empty()) {
                        int i = todo.back();
                        todo.pop_back();
                        car.push_back(i);
                        int x = i % road.Width, y = i / road.Width;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                int nx = x + dx, ny = y + dy;
                                if (nx < 0 || ny < 0 || nx >= road.Width || ny >= road.Height) continue;
                                int j = ny * road.Width + nx;
                                if (dark[j] && !seen[j]) seen[j] = 1, todo.push_back(j);
                            }
                    }
                    bool inside = true;
                    for (int i : car) {
                        int x = i % road.Width, y = i / road.Width;
                        inside = inside && x >= w && x < road.Width - w && y >= h && y < road.Height - 2 * h;
                    }
                    if (!inside) continue;
                    sizes.insert(static_cast<int>(car.size()));
                    ++cars;
                }
            }
            EXPECT_GT(cars, 0) << "piece " << piece + Offsets[z];
            EXPECT_EQ(sizes.size(), 1u) << "piece " << piece + Offsets[z] << " has cars of " << sizes.size()
                                        << " sizes, from " << *sizes.begin() << " to " << *sizes.rbegin() << " pixels";
        }
}

TEST(SpriteSets, CarsKeepTheirSizeRoundABend) {
    // On a bend a one-row lane turns steep: laid by the straights' rule its cars thin to
    // single pixels and one-pixel upright strokes. Every car inside a bend, at every step of
    // the palette, stands at least two pixels wide, and no longer than two steps of a
    // straight would make it; and the cars move on.
    for (int z = 1; z < 3; ++z)
        for (int piece = 35; piece <= 38; ++piece) {
            const StoredSprite* road = Sprite(piece + Offsets[z]);
            const StoredSprite* ov = Sprite(399 + (piece - 28) + Offsets[z]);
            ASSERT_NE(road, nullptr);
            ASSERT_NE(ov, nullptr);
            const int w = road->Width, h = road->Height, dy = h - ov->Height;
            std::vector<std::vector<int>> earlier;
            int cars = 0;
            for (int step = 0; step < 8; ++step) {
                std::vector<int> dark(w * h, 0);
                for (int y = 0; y < ov->Height; ++y)
                    for (int x = 0; x < w; ++x)
                        dark[(y + dy) * w + x] = road->Pic.At(x, y + dy) == KeyColour && ShowsCar(ov->Pic.At(x, y), step);
                // Where a bend's lane is shorter than its phases a car may linger one step.
                if (step > 1) EXPECT_NE(dark, earlier[step - 2]) << "piece " << piece + Offsets[z] << " stands still at step " << step;
                earlier.push_back(dark);
                std::vector<int> seen(dark.size(), 0);
                for (int start = 0; start < w * h; ++start) {
                    if (!dark[start] || seen[start]) continue;
                    std::vector<int> todo = {start};
                    seen[start] = 1;
                    int x0 = w, x1 = -1, y0 = h, y1 = -1, size = 0;
                    bool cut = false;
                    while (!todo.empty()) {
                        const int i = todo.back(), x = i % w, y = i / w;
                        todo.pop_back();
                        ++size;
                        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                        // A car running out over the tile's side is cut by the tile, not drawn short.
                        cut |= !art::InDiamond(x, y - 1, w, h) || !art::InDiamond(x, y + 1, w, h) ||
                               !art::InDiamond(x - 2, y, w, h) || !art::InDiamond(x + 2, y, w, h);
                        for (int ny = y - 1; ny <= y + 1; ++ny)
                            for (int nx = x - 1; nx <= x + 1; ++nx) {
                                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                                const int j = ny * w + nx;
                                if (dark[j] && !seen[j]) seen[j] = 1, todo.push_back(j);
                            }
                    }
                    if (cut) continue;
                    ++cars;
                    EXPECT_GE(x1 - x0 + 1, 2) << "piece " << piece + Offsets[z] << " step " << step << ": a car thins to a stroke at " << x0 << "," << y0;
                    EXPECT_LE(size, 8) << "piece " << piece + Offsets[z] << " step " << step << ": a car of " << size << " pixels at " << x0 << "," << y0;
                }
            }
            EXPECT_GT(cars, 0) << "piece " << piece + Offsets[z];
        }
}

TEST(SpriteSets, BendsAreNoPalerThanStraights) {
    // The ground outside a bend laid in the pale stone of a kerb or a verge reads as a stray
    // light patch beside a lot or on a light desktop: a bend has no larger share of pale
    // greys (154..160) than a straight road of its size, whose only pale pixels are its upper
    // kerb and the verge rows beside it, give or take the longer kerb of an arc.
    auto paleShare = [](const StoredSprite& s) {
        int pale = 0, drawn = 0;
        for (int16_t c : s.Pic.Pixels) {
            if (c == TransparentPixel) continue;
            ++drawn;
            pale += c >= 154 && c <= 160;
        }
        return static_cast<double>(pale) / drawn;
    };
    // A pale wedge is a fifth of the tile; an arc's kerb may run a little longer than a
    // straight's.
    for (int z = 1; z < 3; ++z) {
        const double straight = std::max(paleShare(*Sprite(29 + Offsets[z])), paleShare(*Sprite(30 + Offsets[z])));
        for (int piece = 35; piece <= 38; ++piece)
            EXPECT_LE(paleShare(*Sprite(piece + Offsets[z])), straight + 0.1) << "bend " << piece + Offsets[z] << " carries a pale wedge";
    }
}

TEST(SpriteSets, SmallJunctionCarsStaySinglePixels) {
    // A small junction or crossing that keys two lanes, or a lane two pixels a row, gathers
    // its dark entries into a blob where the lanes meet. At every step of the palette no two
    // of its cars' pixels touch side by side or one above the other, and it still carries
    // traffic.
    for (int piece = 39; piece <= 43; ++piece) {
        const StoredSprite* road = Sprite(piece);
        const StoredSprite* ov = Sprite(399 + (piece % 2 ? 2 : 1));
        ASSERT_NE(road, nullptr);
        ASSERT_NE(ov, nullptr);
        const int w = road->Width, dy = road->Height - ov->Height;
        auto dark = [&](int x, int y, int step) {
            return x >= 0 && x < w && y >= 0 && y < ov->Height && road->Pic.At(x, y + dy) == KeyColour &&
                   ShowsCar(ov->Pic.At(x, y), step);
        };
        int shown = 0;
        for (int step = 0; step < 8; ++step)
            for (int y = 0; y < ov->Height; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!dark(x, y, step)) continue;
                    ++shown;
                    EXPECT_FALSE(dark(x + 1, y, step) || dark(x, y + 1, step))
                        << "piece " << piece << " step " << step << " has a blob at " << x << "," << y;
                }
        EXPECT_GT(shown, 0) << "piece " << piece << " carries no traffic";
    }
}

TEST(SpriteSets, TrafficRunsTwoWaysInTwoColoursOnThinLanes) {
    // Both ways of a road in one dark blue read as a jam on a lattice: on the straights each
    // way takes its own block of the rotating range, and at the large size a lane is one
    // pixel row, so a car is a short dash and not a block.
    for (int z = 1; z < 3; ++z)
        for (int piece : {29, 30}) {
            const StoredSprite* road = Sprite(piece + Offsets[z]);
            const StoredSprite* ov = Sprite(399 + (piece == 29 ? 1 : 2) + Offsets[z]);
            ASSERT_NE(road, nullptr);
            ASSERT_NE(ov, nullptr);
            const int dy = road->Height - ov->Height;
            std::set<int> blocks;
            for (int y = 0; y < ov->Height; ++y)
                for (int x = 0; x < ov->Width; ++x) {
                    const int c = ov->Pic.At(x, y);
                    // The overlay serves the junctions too; only this piece's lanes count.
                    if (c == TransparentPixel || road->Pic.At(x, y + dy) != KeyColour) continue;
                    blocks.insert((c - 171) / 8);
                }
            EXPECT_EQ(blocks, (std::set<int>{0, 1})) << "piece " << piece + Offsets[z] << " does not run its two ways in 171.. and 179..";
            if (z == 2)
                for (int x = 0; x < road->Width; ++x) {
                    int keyed = 0;
                    for (int y = 0; y < road->Height; ++y) keyed += road->Pic.At(x, y) == KeyColour;
                    EXPECT_LE(keyed, 2) << "piece " << piece + Offsets[z] << " lanes are thick at column " << x;
                }
        }
}

TEST(SpriteSets, FootprintGroundIsExactlyTheDiamondsOfItsCells) {
    // A building's ground must meet its neighbours' flat cells with no seam: the ground the
    // renderer lays under an n x n footprint is the union of the n x n cell diamonds placed
    // as the grid places them, each drawn once.
    for (int tileW : {8, 16, 32})
        for (int n = 1; n <= 4; ++n) {
            const int tileH = tileW / 2, w = n * tileW, h = n * tileH;
            art::Scene scene;
            scene.TileW = tileW;
            scene.TileH = tileH;
            scene.Cells = n;
            scene.Shadows = false;
            scene.Patches.push_back({art::GroundKind::Solid, false, 0, 0, 100, 100, 70, 70, 70});
            art::Picture ground = art::RenderScene(scene);
            ASSERT_EQ(ground.Height, h);
            std::vector<int> count(w * h, 0);
            for (int k = -(n - 1); k <= n - 1; ++k)
                for (int i = 0; i < n - std::abs(k); ++i) {
                    int left = std::abs(k) * tileW / 2 + i * tileW;
                    int bottom = h - (n - 1) * tileH / 2 + k * tileH / 2;
                    for (int y = 0; y < tileH; ++y)
                        for (int x = 0; x < tileW; ++x)
                            if (art::InDiamond(x, y, tileW, tileH)) ++count[(bottom - tileH + y) * w + left + x];
                }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int c = count[y * w + x];
                    ASSERT_LE(c, 1) << "cells overlap at " << x << "," << y;
                    ASSERT_EQ(c == 1, ground.At(x, y) != TransparentPixel)
                        << "tile " << tileW << " footprint " << n << " at " << x << "," << y;
                }
        }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST(SpriteSets, BuiltLotsHaveARimOnTheirLowerSidesThatShowsOnWhite) {
    // Over a white window a pale lot would fade into the desktop: every building, landmark,
    // wood and heap of rubble closes its footprint with a rim along the two lower sides dark
    // enough to show on white.
    std::vector<int> lots;
    for (int t : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 235, 238, 239, 243, 244, 245, 248, 249}) lots.push_back(t);
    for (int t = 112; t <= 197; ++t) lots.push_back(t);
    for (int t = 200; t <= 220; ++t) lots.push_back(t);
    for (int t = 251; t <= 255; ++t) lots.push_back(t);
    for (int z = 0; z < 3; ++z)
        for (int tile : lots) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int w = Cells(tile) * TileW[z], h = w / 2, top = s->Height - h;
            for (int y = h / 2; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!art::OnLowerRim(x, y, w, h)) continue;
                    int c = s->Pic.At(x, top + y);
                    ASSERT_NE(c, TransparentPixel);
                    if (c >= 171 && c <= 233) continue;  // animated water or fire keeps its index
                    EXPECT_LT(Luma(c), 175) << "sprite " << tile + Offsets[z] << " rim pixel " << x << "," << y;
                }
        }
}

TEST(SpriteSets, TheRimColourIsClearlyDarkerButNeverBlackOrAnimated) {
    // Every still colour of the art that is not already dark, the grounds first among them,
    // darkens by at least a fifth, to a colour art may use; black would punch holes in the
    // lot's edge.
    for (int c = 16; c <= 170; ++c) {
        if (c == 25 || c == 26 || c == 27 || c == 161 || (c >= 122 && c <= 126)) continue;
        int d = art::DarkerOf(static_cast<int16_t>(c));
        ASSERT_TRUE(d >= 18 && d <= 170 && d != 161 && !(d >= 122 && d <= 126)) << c << " darkens to " << d;
        if (Luma(c) < 60) continue;  // the darkest blues and browns have nowhere to go
        EXPECT_LT(Luma(d), Luma(c) * 0.8) << c << " darkens to " << d;
        EXPECT_GT(Luma(d), 20) << c << " darkens to " << d;
    }
    for (int c = 171; c <= 233; ++c) EXPECT_EQ(art::DarkerOf(static_cast<int16_t>(c)), c);
}

TEST(SpriteSets, RimsAreDrawnOnlyOnTheLowerSidesOfTheFootprint) {
    // The rim pixels of a diamond are its two lowest per row in the lower half, on each side:
    // a clean 2:1 stair that meets the next lot's rim without a gap.
    for (int w : {8, 16, 32, 64, 96, 128}) {
        const int h = w / 2;
        for (int y = 0; y < h; ++y) {
            int count = 0;
            for (int x = 0; x < w; ++x) count += art::OnLowerRim(x, y, w, h);
            int expected = y < h / 2 ? 0 : (y == h - 1 ? 2 : 4);
            EXPECT_EQ(count, expected) << "width " << w << " row " << y;
        }
    }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

bool IsGrey(int c) { return c >= 154 && c <= 170; }

bool IsEarthOrWood(int c) { return c >= 115 && c <= 132; }

bool IsBeacon(int c) { return c == 226 || c == 227; }

bool IsCraneOlive(int c) { return c >= 52 && c <= 54; }

TEST(SpriteSets, SmallBuildingSitesAreCalmSandSlabsInTimberFormwork) {
    // At the small size sites stand all over a growing city's empty lots and works blocks, and
    // anything bright or busy on them turns the city to speckle. A site there is a sand slab
    // on plain earth with warm timber formwork, in few colours laid in runs, not specks, and
    // never grey: grey is the stores', and grey sites among them make a works district one
    // field of rubble. Only the tallest levels carry a crane, its mast in olive, and on it a
    // beacon, one pixel on top, the two looks of a level blinking in turn. The first look of
    // the two-cell sites is the ground opened: a dark pit in the middle of its slab.
    struct Case {
        int Tile, Level;
        bool Pit = false;
    } cases[] = {{136, 1}, {137, 1}, {166, 2, true}, {167, 2}, {168, 3}, {169, 3}, {194, 4}, {195, 4}};
    std::map<int, int> lowestRise, highestRise;  // by level
    std::map<int, int> beaconOf;
    for (const Case& k : cases) {
        const StoredSprite* s = Sprite(k.Tile);
        ASSERT_NE(s, nullptr);
        const int w = Cells(k.Tile) * 8, h = w / 2, top = s->Height - h;
        int beacons = 0, ground = 0, slab = 0, pit = 0, timber = 0, drawn = 0, specks = 0, crane = 0,
            highest = s->Height;
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = s->Pic.At(x, y);
                if (c == TransparentPixel) continue;
                highest = std::min(highest, y);
                // The lot's rim keeps the rule of every lot's rim.
                if (y >= top && art::OnLowerRim(x, y - top, w, h)) continue;
                EXPECT_TRUE(IsEarthOrWood(c) || IsCraneOlive(c) || IsBeacon(c))
                    << "sprite " << k.Tile << " has colour " << c << " at " << x << "," << y;
                crane += IsCraneOlive(c);
                if (IsBeacon(c)) {
                    ++beacons;
                    beaconOf[k.Tile] = c;
                    // The beacon tops the mast: the highest pixel of the site, the mast under it.
                    EXPECT_EQ(y, highest) << "sprite " << k.Tile;
                    ASSERT_LT(y + 1, s->Height);
                    EXPECT_TRUE(IsCraneOlive(s->Pic.At(x, y + 1))) << "sprite " << k.Tile << " has a floating beacon";
                    // A mast shorter than five pixels is a stub lost among the posts at 1:1.
                    int mast = 0;
                    while (y + 1 + mast < s->Height && IsCraneOlive(s->Pic.At(x, y + 1 + mast))) ++mast;
                    EXPECT_GE(mast, 5) << "sprite " << k.Tile << " has a stub of a mast";
                    continue;
                }
                ++drawn;
                bool alone = true;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < s->Height &&
                        s->Pic.At(x + dx, y + dy) == c)
                        alone = false;
                specks += alone;
                timber += c >= 115 && c <= 120;  // the earth is a step darker, 121
                // The lot's dark rim along its lower sides is the same under every building.
                if (y >= top && art::InDiamond(x, y - top, w, h) && art::InDiamond(x, y + 1 - top, w, h)) {
                    ++ground;
                    slab += c >= 116 && c <= 120;
                    pit += c == 129 || c == 130;
                }
            }
        if (k.Pit) {
            // Dug earth a good part of the lot, the sand ring round it still the larger share.
            EXPECT_GE(pit * 6, ground) << "sprite " << k.Tile << " has no pit dug";
            EXPECT_GT(slab, pit) << "sprite " << k.Tile << " is a hole, not a site";
        } else {
            EXPECT_GE(slab * 2, ground) << "sprite " << k.Tile << " has no sand slab on its lot";
        }
        if (k.Level < 3) EXPECT_EQ(crane, 0) << "sprite " << k.Tile << " is too low for a crane";
        else EXPECT_GT(crane, 0) << "sprite " << k.Tile << " has no crane";
        EXPECT_GE(timber, 3 * Cells(k.Tile)) << "sprite " << k.Tile << " has no formwork";
        // On one cell every pixel of the lot's rim is a detail of its own.
        if (Cells(k.Tile) > 1) EXPECT_LE(specks * 6, drawn) << "sprite " << k.Tile << " is speckled";
        EXPECT_EQ(beacons, k.Level >= 3 ? 1 : 0) << "sprite " << k.Tile;
        const int rise = top - highest;
        if (!lowestRise.count(k.Level)) lowestRise[k.Level] = highestRise[k.Level] = rise;
        lowestRise[k.Level] = std::min(lowestRise[k.Level], rise);
        highestRise[k.Level] = std::max(highestRise[k.Level], rise);
    }
    // The site grows with its level, so the tallest sites tell from the ones below them.
    for (int level = 2; level <= 4; ++level) EXPECT_GT(lowestRise[level], highestRise[level - 1]) << "level " << level;
    EXPECT_NE(beaconOf[168], beaconOf[169]);
    EXPECT_NE(beaconOf[194], beaconOf[195]);
}

TEST(SpriteSets, SmallSiteFramesStayOpen) {
    // A slab every storey stacks into stripes, and a small site reads as a crate, a basket or
    // a cake at 1:1: down any column a frame shows at most two bands of sand (one slab line
    // between its posts over the slab on the ground, and a half floor going up on top). The
    // pit (166) has no frame yet.
    for (int tile : {167, 168, 169, 194, 195}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        int most = 0;
        for (int x = 0; x < s->Width; ++x) {
            int lines = 0;
            bool in = false;
            for (int y = 0; y < s->Height; ++y) {
                const int c = s->Pic.At(x, y);
                const bool pale = c >= 115 && c <= 120;  // the earth round it is 121
                lines += pale && !in;
                in = pale;
            }
            most = std::max(most, lines);
        }
        EXPECT_LE(most, 2) << "sprite " << tile << " is striped with slabs";
    }
}

TEST(SpriteSets, TheTwoLooksOfASmallSiteLevelDifferAtAGlance) {
    // A development lays a level's two looks side by side; one extra post is no difference at
    // 1:1, so the two differ in a good share of what stands above the lot's ground, and both
    // rise above it (posts, open floors), not lie flat like a finished slab.
    for (int first : {166, 168, 194}) {
        const StoredSprite *a = Sprite(first), *b = Sprite(first + 1);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->Width, b->Width);
        ASSERT_EQ(a->Height, b->Height);
        const int w = a->Width, h = w / 2, top = a->Height - h;
        int above = 0, differ = 0;
        for (int y = 0; y < a->Height; ++y)
            for (int x = 0; x < w; ++x) {
                const int ca = a->Pic.At(x, y), cb = b->Pic.At(x, y);
                const bool lot = y >= top && art::InDiamond(x, y - top, w, h) && (ca == 121 || cb == 121);
                if ((ca == TransparentPixel && cb == TransparentPixel) || lot) continue;
                ++above;
                differ += ca != cb;
            }
        EXPECT_GE(differ * 4, above) << "sprites " << first << " and " << first + 1 << " look alike";
    }
}

TEST(SpriteSets, LargerBuildingSitesAreBareEarthAndDullConcrete) {
    // A site in a young city must not be its brightest block: at the medium and large sizes
    // its concrete is a step or two darker than finished walls, so almost no pixel is white,
    // and the frame stands back on bare earth, which shows round it.
    for (int z = 1; z < 3; ++z)
        for (int tile : {166, 167, 168, 169, 194, 195}) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int w = Cells(tile) * TileW[z], h = w / 2, top = s->Height - h;
            int drawn = 0, white = 0, earth = 0, ground = 0;
            for (int y = 0; y < s->Height; ++y)
                for (int x = 0; x < w; ++x) {
                    const int c = s->Pic.At(x, y);
                    if (c == TransparentPixel) continue;
                    ++drawn;
                    white += c >= 154 && c <= 157;
                    if (y >= top && art::InDiamond(x, y - top, w, h)) {
                        ++ground;
                        earth += IsEarthOrWood(c);
                    }
                }
            EXPECT_LT(white * 50, drawn) << "sprite " << tile + Offsets[z] << " is white";
            EXPECT_GE(earth * 4, ground) << "sprite " << tile + Offsets[z] << " shows too little earth";
        }
}

TEST(SpriteSets, LargeWorkshopsKeepTheFrontTipOfTheirYardClear) {
    // Small dark boxes at the front tip of a workshop read as the wheels of a cart: its
    // crates stand beside the right wall, and the tip is plain yard.
    for (int tile = 132; tile <= 135; ++tile) {
        const StoredSprite* s = Sprite(tile + 1000);
        ASSERT_NE(s, nullptr);
        const int w = 32, h = 16, top = s->Height - h;
        // The ground below the building's front corner, where the old pallets stood.
        for (int y = h - 2; y < h; ++y)
            for (int x = w / 2 - 4; x < w / 2 + 4; ++x) {
                if (!art::InDiamond(x, y, w, h)) continue;
                const int c = s->Pic.At(x, top + y);
                EXPECT_FALSE(IsEarthOrWood(c)) << "sprite " << tile + 1000 << " has a brown box at " << x << "," << top + y;
            }
    }
}

TEST(SpriteSets, SmallZoneLotsHaveNoPalePavingToRunIntoWhiteWindows) {
    // Over a desktop a pale lot at the small size is a white patch among the windows: zoned
    // lots there stay at mid grey or darker.
    for (int tile = 291; tile <= 296; ++tile) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const int w = Cells(tile) * 8, h = w / 2, top = s->Height - h;
        int pale = 0, ground = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!art::InDiamond(x, y, w, h)) continue;
                const int c = s->Pic.At(x, top + y);
                ++ground;
                pale += c >= 154 && c <= 158;
            }
        EXPECT_LT(pale * 5, ground) << "sprite " << tile << " stands on pale paving";
    }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

bool IsSmoke(int c) { return c >= 212 && c <= 219; }
// A stack's brick red and the dark ring of its mouth.
bool IsStack(int c) { return (c >= 28 && c <= 35) || c == 165; }

std::vector<int> SmallWorksTiles() {
    std::vector<int> works;
    for (int first : {132, 158, 162, 188})
        for (int t = first; t < first + (first == 188 ? 6 : 4); ++t) works.push_back(t);
    return works;
}

// The highest row of building (not smoke, not the lot) down each column, the sprite's height
// where a column shows only its lot.
std::vector<int> Skyline(const StoredSprite& s, int tile) {
    const int w = Cells(tile) * 8, top = s.Height - w / 2;
    std::vector<int> line(s.Width, s.Height);
    for (int x = 0; x < s.Width; ++x)
        for (int y = 0; y < top; ++y) {
            const int c = s.Pic.At(x, y);
            if (c == TransparentPixel || IsSmoke(c)) continue;
            line[x] = y;
            break;
        }
    return line;
}

TEST(SpriteSets, SmallWorksAreLitFromAboveUnderTheirSmoke) {
    // Dark roofs over lighter walls turn a street of small works into dark slabs: seen from
    // above, the first pixel down a column (a roof, a saw's ridge, a tank's lid) is on the
    // whole lighter than the works it stands on, leaving out the stacks, which are red.
    // Smoke sits only above the building, never on its lot.
    for (int tile : SmallWorksTiles()) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const int w = Cells(tile) * 8, top = s->Height - w / 2;
        double firsts = 0, all = 0;
        int nFirsts = 0, nAll = 0;
        for (int x = 0; x < s->Width; ++x) {
            bool first = true;
            for (int y = 0; y < s->Height; ++y) {
                const int c = s->Pic.At(x, y);
                if (c == TransparentPixel) continue;
                if (IsSmoke(c)) {
                    EXPECT_LT(y, top) << "sprite " << tile << " has smoke on its lot";
                    continue;
                }
                // The yard is the dark greys in the lot's rows (over them a dark grey is a
                // slate wall); the rest is the works, the chimney judged on its own. A column
                // that shows only the yard has no roof to judge.
                const bool yard = y >= top && c >= 164 && c <= 170;
                if (!yard && !IsStack(c)) all += Luma(c), ++nAll;
                if (first && y < top && !IsStack(c)) firsts += Luma(c), ++nFirsts;
                first = false;
            }
        }
        ASSERT_GT(nFirsts, 0) << "sprite " << tile;
        ASSERT_GT(nAll, 0) << "sprite " << tile;
        EXPECT_GT(firsts / nFirsts, all / nAll + 5) << "sprite " << tile << " is dark on top";
    }
}

TEST(SpriteSets, NeighbouringSmallWorksHaveSkylinesOfTheirOwn) {
    // One grey box repeated makes a works district a grey field: consecutive ids, which the
    // growth lays side by side, differ in their outline against the sky in a good share of
    // their columns (a saw, a stack, a tank, a long low shed).
    for (int first : {132, 158, 162, 188}) {
        const int last = first + (first == 188 ? 5 : 3);
        for (int tile = first; tile < last; ++tile) {
            const StoredSprite *a = Sprite(tile), *b = Sprite(tile + 1);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            ASSERT_EQ(a->Width, b->Width);
            // Heights differ between ids; compare the rise above each lot.
            std::vector<int> la = Skyline(*a, tile), lb = Skyline(*b, tile + 1);
            int differ = 0;
            for (int x = 0; x < a->Width; ++x) differ += (a->Height - la[x]) != (b->Height - lb[x]);
            EXPECT_GE(differ * 4, a->Width) << "sprites " << tile << " and " << tile + 1 << " share an outline";
        }
    }
}

bool IsChimneyHead(int c) { return c >= 28 && c <= 35; }
bool IsChimneyBody(int c) { return c == 165 || c == 166; }

TEST(SpriteSets, SmallFactoriesWearOneStoutChimneyUnderAWisp) {
    // A pixel-wide red stick on every works is a pincushion of needles at 1:1: a factory or a
    // plant at the small size has exactly one chimney, a red head two pixels wide over a dark
    // grey shaft at least three pixels tall in all, standing on the building, with one or two
    // pixels of smoke just over its mouth; workshops and tank stores have neither.
    for (int tile : SmallWorksTiles()) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const bool smokes = (tile >= 158 && tile <= 161) || tile >= 188;
        std::vector<std::pair<int, int>> heads, smoke;
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (IsChimneyHead(c)) heads.push_back({x, y});
                if (IsSmoke(c)) smoke.push_back({x, y});
            }
        if (!smokes) {
            EXPECT_TRUE(heads.empty()) << "sprite " << tile << " wears a chimney";
            EXPECT_TRUE(smoke.empty()) << "sprite " << tile << " smokes";
            continue;
        }
        ASSERT_EQ(heads.size(), 2u) << "sprite " << tile << " has not one two-pixel chimney head";
        const auto [hx, hy] = heads[0];
        ASSERT_EQ(heads[1].first, hx + 1) << "sprite " << tile << "'s chimney head is split";
        ASSERT_EQ(heads[1].second, hy) << "sprite " << tile << "'s chimney head is split";
        for (int c = hx; c <= hx + 1; ++c) {
            int y = hy + 1;
            while (y < s->Height && IsChimneyBody(s->Pic.At(c, y))) ++y;
            EXPECT_GE(y - hy, 3) << "sprite " << tile << "'s chimney is stubby in column " << c;
            ASSERT_LT(y, s->Height);
            EXPECT_NE(s->Pic.At(c, y), TransparentPixel) << "sprite " << tile << "'s chimney floats";
        }
        EXPECT_GE(smoke.size(), 1u) << "sprite " << tile << " does not smoke";
        EXPECT_LE(smoke.size(), 2u) << "sprite " << tile << " smokes more than a wisp";
        for (auto [x, y] : smoke) {
            EXPECT_TRUE(x >= hx && x <= hx + 2 && y >= hy - 2 && y < hy)
                << "sprite " << tile << "'s smoke at " << x << "," << y << " is not over its chimney";
        }
    }
}

// The opaque pixels of each full column of a straight small road piece, top to bottom; the
// tips are left out, since their band goes on in the next cell.
std::vector<std::vector<int>> SmallRoadColumns(const StoredSprite& s) {
    std::vector<std::vector<int>> out;
    for (int x = 1; x + 1 < s.Width; ++x) {
        std::vector<int> column;
        for (int y = 0; y < s.Height; ++y)
            if (Opaque(s.Pic, x, y)) column.push_back(s.Pic.At(x, y));
        if (column.size() == 4) out.push_back(column);
    }
    return out;
}

// A small road's asphalt: the one colour of the crossing besides its lane.
int SmallAsphalt() {
    std::map<int, int> count;
    for (int16_t c : Sprite(43)->Pic.Pixels)
        if (c != TransparentPixel && c != KeyColour) ++count[c];
    int asphalt = -1;
    for (auto [c, n] : count)
        if (asphalt < 0 || n > count[asphalt]) asphalt = c;
    return asphalt;
}

TEST(SpriteSets, SmallRoadsAreGreyBandsOutlinedDarkOnBothSides) {
    // A small road in the grey of a mid-grey wallpaper vanishes there, and a light kerb is that
    // very grey: across a straight small road every column holds one lane pixel between an
    // outline pixel at its top and one at its bottom, both well under the asphalt and apart
    // from every mid-grey desktop, the lower one no lighter (lit from the upper left). The
    // asphalt stays near the lane's grey, or the lane's stair hatches the band into sleepers.
    const double lane = Luma(178);
    const int asphalt = SmallAsphalt();
    EXPECT_LT(std::fabs(Luma(asphalt) - lane), 60) << "asphalt " << asphalt << " hatches against the lane";
    for (int piece : {29, 30}) {
        const StoredSprite* s = Sprite(piece);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Height, 4);
        const auto columns = SmallRoadColumns(*s);
        ASSERT_FALSE(columns.empty()) << "piece " << piece;
        for (const std::vector<int>& column : columns) {
            EXPECT_EQ(std::count(column.begin(), column.end(), KeyColour), 1) << "piece " << piece;
            const int top = column.front(), bottom = column.back();
            ASSERT_NE(top, KeyColour) << "piece " << piece << " lane on its top row";
            ASSERT_NE(bottom, KeyColour) << "piece " << piece << " lane on its bottom row";
            EXPECT_LT(Luma(top), Luma(asphalt) - 40) << "piece " << piece << " has no dark upper outline";
            EXPECT_LE(Luma(bottom), Luma(top)) << "piece " << piece << " is darker above than below";
            for (double desktop : {0x70, 0x80, 0x90, 0xA0}) {
                EXPECT_GT(desktop - Luma(top), 50) << "piece " << piece << " upper side on grey " << desktop;
                EXPECT_GT(desktop - Luma(bottom), 50) << "piece " << piece << " lower side on grey " << desktop;
            }
        }
    }
}

// The pixels of a small road piece as drawn with its neighbours: its arms' ends are the
// straight's own pixels at the same sides, the rest of its road the two straights' middle.
bool SmallBand(const StoredSprite& s, int x, int y, int asphalt) {
    const int c = s.Pic.At(x, y);
    return c == KeyColour || c == asphalt;
}

TEST(SpriteSets, SmallJunctionsAreNoWiderThanTheRoadsThatMeet) {
    // A junction painted as one grey diamond is a blob wider than its roads, with traffic
    // stopping at its edge: on every small bend, junction and crossing, each road pixel lies
    // on a straight through one of its arms; the tips between arms are outline; and along each
    // side it crosses, its pixels are the straight's own there, lane for lane, so the pieces
    // join and the lane runs on into the middle.
    const int asphalt = SmallAsphalt();
    const StoredSprite* alongV = Sprite(29);  // joins up-right and down-left
    const StoredSprite* alongU = Sprite(30);  // joins up-left and down-right
    ASSERT_NE(alongV, nullptr);
    ASSERT_NE(alongU, nullptr);
    // Which straight serves each arm, and the end of the tile's middle rows it leaves by.
    struct Arm {
        int Bit;
        const StoredSprite* Straight;
        int Y;
        bool Right;
    };
    const Arm arms[4] = {{1, alongU, 1, false}, {2, alongV, 1, true}, {4, alongU, 2, true}, {8, alongV, 2, false}};
    for (int piece = 35; piece <= 43; ++piece) {
        const StoredSprite* s = Sprite(piece);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Height, 4);
        const int mask = art::RoadMask(piece);
        for (int x = 0; x < s->Width; ++x) {
            for (int y : {0, 3})
                if (Opaque(s->Pic, x, y)) EXPECT_FALSE(SmallBand(*s, x, y, asphalt)) << "piece " << piece << " paves its tip at " << x << "," << y;
            for (int y = 0; y < s->Height; ++y) {
                if (!Opaque(s->Pic, x, y) || !SmallBand(*s, x, y, asphalt)) continue;
                bool onArm = false;
                for (const Arm& a : arms)
                    if (mask & a.Bit) onArm |= SmallBand(*a.Straight, x, y, asphalt);
                EXPECT_TRUE(onArm) << "piece " << piece << " is wider than its roads at " << x << "," << y;
            }
        }
        for (const Arm& a : arms) {
            if (!(mask & a.Bit)) continue;
            for (int x = a.Right ? 5 : 1; x <= (a.Right ? 6 : 2); ++x)
                EXPECT_EQ(s->Pic.At(x, a.Y), a.Straight->Pic.At(x, a.Y)) << "piece " << piece << " breaks its arm at " << x << "," << a.Y;
        }
        // Every straight's lane passes the middle's upper pair, so a piece that keeps it
        // there carries each arm's lane on through.
        EXPECT_TRUE(s->Pic.At(3, 1) == KeyColour && s->Pic.At(4, 1) == KeyColour) << "piece " << piece << " stops its lane at the middle";
    }
}

TEST(SpriteSets, SmallLanesRunAlongTheUpperOutline) {
    // A lane that steps across the band from one outline to the other frays the road's edges
    // with car pixels: on a straight small road every lane pixel lies right under the upper
    // outline and every asphalt pixel right over the lower one, so the lane and the asphalt
    // are two clean stairs parallel to the outlines.
    const int asphalt = SmallAsphalt();
    for (int piece : {29, 30}) {
        const StoredSprite* s = Sprite(piece);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c == KeyColour) {
                    ASSERT_GT(y, 0);
                    EXPECT_FALSE(SmallBand(*s, x, y - 1, asphalt)) << "piece " << piece << " lane off the upper outline at " << x << "," << y;
                }
                if (c == asphalt) {
                    ASSERT_LT(y + 1, s->Height);
                    EXPECT_FALSE(SmallBand(*s, x, y + 1, asphalt)) << "piece " << piece << " asphalt off the lower outline at " << x << "," << y;
                }
            }
    }
}

TEST(SpriteSets, SmallRoadsAreLitFromAboveAtEveryJoin) {
    // A light pixel under the band reads as a groove, and an outline lighter below the band
    // than above it as a road lit from underneath: on every small road piece each pixel next
    // under the band (asphalt or lane) is no lighter than any pixel next over it.
    const int asphalt = SmallAsphalt();
    for (int piece = 29; piece <= 43; ++piece) {
        if (piece >= 31 && piece <= 34) continue;  // counted as road but never laid
        const StoredSprite* s = Sprite(piece);
        ASSERT_NE(s, nullptr);
        auto band = [&](int c) { return c == KeyColour || c == asphalt; };
        double over = 255, under = 0;
        for (int y = 1; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                if (!Opaque(s->Pic, x, y) || !Opaque(s->Pic, x, y - 1)) continue;
                const int above = s->Pic.At(x, y - 1), here = s->Pic.At(x, y);
                if (band(above) && !band(here)) under = std::max(under, Luma(here));
                if (band(here) && !band(above)) over = std::min(over, Luma(above));
                if (band(above) && !band(here)) EXPECT_LT(Luma(here), Luma(asphalt)) << "piece " << piece << " light under the band at " << x << "," << y;
            }
        EXPECT_LE(under, over) << "piece " << piece << " is lit from below";
    }
}

TEST(SpriteSets, MediumRoadsAreSolidAsphaltBetweenALightKerbAndADarkEdge) {
    // Light, dark and black single pixels across a medium road read as railway track: a
    // straight piece wears only its asphalt (its most common colour), one kerb grey lighter
    // than the lane, the lane key and at most two outline greys darker than the asphalt but
    // never the near-black of a shadow.
    const double lane = Luma(178);
    for (int piece : {529, 530}) {
        const StoredSprite* s = Sprite(piece);
        ASSERT_NE(s, nullptr);
        std::map<int, int> count;
        for (int16_t c : s->Pic.Pixels)
            if (c != TransparentPixel && c != KeyColour) ++count[c];
        int asphalt = -1;
        for (auto [c, n] : count)
            if (asphalt < 0 || n > count[asphalt]) asphalt = c;
        int kerbs = 0, outlines = 0;
        for (auto [c, n] : count) {
            if (c == asphalt) continue;
            if (Luma(c) > lane + 30) {
                ++kerbs;
                continue;
            }
            ++outlines;
            EXPECT_LT(Luma(c), Luma(asphalt)) << "piece " << piece << " wears " << c << " between kerb and asphalt";
            EXPECT_GT(Luma(c), Luma(169) + 15) << "piece " << piece << " has a black rim";
        }
        EXPECT_LT(Luma(asphalt), lane - 30) << "piece " << piece;
        EXPECT_EQ(kerbs, 1) << "piece " << piece;
        EXPECT_GE(outlines, 1) << "piece " << piece;
        EXPECT_LE(outlines, 2) << "piece " << piece;
    }
}

TEST(SpriteSets, RoadEdgesHoldOnANearWhiteDesktop) {
    // A pale kerb or verge melts into a white window: along every tile side a straight road
    // does not cross, each pixel of the diamond's outer row stands well apart from a near-white
    // desktop. A small road has room for one pixel a side, a dark outline on both, which
    // holds on white by itself.
    const double white = 0xF0;
    for (int z = 1; z < 3; ++z)
        for (auto [piece, crossesUp] : {std::pair{29, true}, std::pair{30, false}}) {
            const StoredSprite* s = Sprite(piece + Offsets[z]);
            ASSERT_NE(s, nullptr);
            int edge = 0;
            for (int y = 0; y < s->Height; ++y)
                for (int x = 0; x < s->Width; ++x) {
                    if (!Opaque(s->Pic, x, y)) continue;
                    bool ring = false;
                    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                        const int nx = x + dx, ny = y + dy;
                        ring |= nx < 0 || ny < 0 || nx >= s->Width || ny >= s->Height || !Opaque(s->Pic, nx, ny);
                    }
                    const bool upperRight = x >= s->Width / 2 && y < s->Height / 2;
                    const bool lowerLeft = x < s->Width / 2 && y >= s->Height / 2;
                    // The tips belong to both sides; the test keeps to the open run of each.
                    const bool tip = x < 2 || x >= s->Width - 2 || y == 0 || y == s->Height - 1;
                    if (!ring || tip || (upperRight || lowerLeft) == crossesUp) continue;
                    ++edge;
                    EXPECT_GT(white - Luma(s->Pic.At(x, y)), 60)
                        << "piece " << piece + Offsets[z] << " fades into white at " << x << "," << y;
                }
            EXPECT_GT(edge, 0) << "piece " << piece + Offsets[z];
        }
}

// A wood's grass wears the dull greens 70..71 (and a darker lower rim); its round crowns wear
// the paler greens 64..69 or the yellow-greens 60..63 above it, their outlines, its conifers and
// shadows the darker 72..74, and bark.
bool IsWoodGrass(int c) { return c == 70 || c == 71; }
bool IsTreePixel(int c) { return (c >= 60 && c <= 69) || (c >= 72 && c <= 74) || (c >= 127 && c <= 131); }

TEST(SpriteSets, WoodsThickenStepByStepAndKeepGrassBetweenTheirTrees) {
    // A wood's seven densities must read apart at every size: the share of the cell under
    // trees and their shadows grows clearly with each step, from a few trees on mostly open
    // grass to a dense wood; and even the densest keeps grass inside its rims between the trees, or it
    // reads as a hedge.
    for (int z = 0; z < 3; ++z) {
        double previous = -1;
        for (int tile = 6; tile <= 12; ++tile) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int w = TileW[z], h = w / 2, top = s->Height - h;
            int ground = 0, trees = 0, grass = 0, open = 0;
            for (int y = 0; y < s->Height; ++y)
                for (int x = 0; x < w; ++x) {
                    const int dy = y - top;
                    if (art::OnLowerRim(x, dy, w, h)) continue;
                    const int c = s->Pic.At(x, y);
                    ground += art::InDiamond(x, dy, w, h);
                    trees += IsTreePixel(c);
                    open += art::InDiamond(x, dy, w, h) && IsWoodGrass(c);
                    // Grass off the lit upper rim, which no tree stands on.
                    grass += art::InDiamond(x, dy, w, h) && art::InDiamond(x, dy - 1, w, h) && IsWoodGrass(c);
                }
            const double share = static_cast<double>(trees) / ground;
            if (tile == 6) EXPECT_GE(open * 2, ground) << "sprite " << tile + Offsets[z] << " is no sparse wood";
            EXPECT_GE(grass * 20, ground) << "sprite " << tile + Offsets[z] << " closes into a hedge";
            if (previous >= 0) EXPECT_GE(share - previous, 0.03) << "sprite " << tile + Offsets[z] << " after " << previous;
            previous = share;
        }
    }
}

TEST(SpriteSets, WoodTreesStandOnTrunksAndCastTheirShadowToTheRight) {
    // A crown with nothing under it is a bush: every medium and large wood shows trunks under
    // its crowns, two pixels wide at the large size, and its trees cast shadow on the grass
    // to their right, not to their left.
    for (int z = 1; z < 3; ++z)
        for (int tile = 6; tile <= 12; ++tile) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < s->Width && y < s->Height ? int(s->Pic.At(x, y)) : -1; };
            auto bark = [](int c) { return c >= 127 && c <= 131; };
            int trunks = 0, lone = 0, shadowRight = 0, shadowLeft = 0;
            for (int y = 0; y < s->Height; ++y)
                for (int x = 0; x < s->Width; ++x) {
                    const int c = at(x, y);
                    if (bark(c)) {
                        int up = y;
                        while (bark(at(x, up))) --up;
                        trunks += at(x, up) >= 60 && at(x, up) <= 74;
                        lone += z == 2 && !bark(at(x - 1, y)) && !bark(at(x + 1, y));
                        // The trunk's foot: shadow on the grass beside it.
                        if (!bark(at(x, y + 1))) {
                            shadowRight += at(x + 1, y) == 74 || at(x + 2, y) == 74;
                            shadowLeft += at(x - 1, y) == 74 || at(x - 2, y) == 74;
                        }
                    }
                }
            EXPECT_GE(trunks, 1) << "sprite " << tile + Offsets[z] << " shows no trunks under its crowns";
            EXPECT_EQ(lone, 0) << "sprite " << tile + Offsets[z] << " stands on a one-pixel trunk";
            EXPECT_GT(shadowRight, shadowLeft) << "sprite " << tile + Offsets[z] << " casts no shadow to the right";
        }
}

TEST(SpriteSets, LargeWoodsMixRoundTreesAndConifers) {
    // A wood of one kind of tree reads as a pattern: every large wood mixes round crowns,
    // paler than the grass (yellow-greens 60..62 or greens 64..69), and conifers, greens darker
    // than the grass all the way up one side. The column over a trunk, as high as a tree
    // stands, tells which it is.
    for (int tile = 6; tile <= 12; ++tile) {
        const StoredSprite* s = Sprite(tile + Offsets[2]);
        ASSERT_NE(s, nullptr);
        auto bark = [](int c) { return c >= 127 && c <= 131; };
        int round = 0, conifers = 0;
        for (int y = 1; y + 1 < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                if (!bark(s->Pic.At(x, y)) || bark(s->Pic.At(x, y + 1))) continue;
                int up = y;
                while (up >= 0 && bark(s->Pic.At(x, up))) --up;
                int lit = 0, dark = 0;
                for (int k = 0; k < 7 && up - k >= 0; ++k) {
                    const int c = s->Pic.At(x, up - k);
                    lit += (c >= 64 && c <= 69) || (c >= 60 && c <= 62);
                    dark += c >= 72 && c <= 74;
                }
                round += lit >= 2;
                conifers += lit == 0 && dark >= 6;
            }
        EXPECT_GE(round, 1) << "sprite " << tile + Offsets[2] << " has no round tree";
        EXPECT_GE(conifers, 1) << "sprite " << tile + Offsets[2] << " has no conifer";
    }
}

TEST(SpriteSets, DenseWoodsLeaveLittleGrassOpenAndStandTallerThanSparseOnes) {
    // Seven densities that all show the same few trees on open grass read as one wood: at every
    // size the densest leaves at most a quarter of its ground open (the sparsest at least half,
    // checked above), and its trees stand taller above the diamond than the sparsest's do.
    for (int z = 0; z < 3; ++z) {
        auto measure = [&](int tile, int& open, int& ground, int& rise) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int w = TileW[z], h = w / 2, top = s->Height - h;
            open = ground = 0;
            rise = -1;  // the highest tree pixel, in rows above the diamond's middle row
            for (int y = 0; y < s->Height; ++y)
                for (int x = 0; x < w; ++x) {
                    const int dy = y - top, c = s->Pic.At(x, y);
                    if (IsTreePixel(c) && rise < 0) rise = h / 2 - dy;
                    if (!art::InDiamond(x, dy, w, h) || art::OnLowerRim(x, dy, w, h)) continue;
                    ++ground;
                    open += IsWoodGrass(c);
                }
        };
        int open6, ground6, rise6, open12, ground12, rise12;
        measure(6, open6, ground6, rise6);
        measure(12, open12, ground12, rise12);
        EXPECT_LE(open12 * 4, ground12) << "sprite " << 12 + Offsets[z] << " is no dense wood";
        if (z > 0) EXPECT_GT(rise12, rise6) << "sprite " << 12 + Offsets[z] << " stands no taller than " << 6 + Offsets[z];
    }
}

TEST(SpriteSets, LargeTreesStandAStoreyAndAHalfOnTrunks) {
    // Round crowns six rows high on a short trunk beside a house read as hedges: every large
    // wood holds a round tree at least ten rows from its trunk's foot to its top, on a trunk of
    // at least two rows. A tree is round when the crown over both columns of its trunk is
    // mostly paler than the grass (a conifer's lit edge runs up one column only).
    struct Column {
        int Height = 0, Pale = 0, Dark = 0;
    };
    for (int tile = 6; tile <= 12; ++tile) {
        const StoredSprite* s = Sprite(tile + Offsets[2]);
        ASSERT_NE(s, nullptr);
        auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < s->Width && y < s->Height ? int(s->Pic.At(x, y)) : -1; };
        auto bark = [](int c) { return c >= 127 && c <= 131; };
        auto climb = [&](int x, int foot) {
            Column col;
            int up = foot;
            while (bark(at(x, up))) --up;
            if (foot - up < 2) return col;
            for (; IsTreePixel(at(x, up)) && !bark(at(x, up)); --up) {
                const int c = at(x, up);
                col.Pale += (c >= 60 && c <= 62) || (c >= 64 && c <= 69);
                col.Dark += c >= 72 && c <= 74;
            }
            col.Height = foot - up;
            return col;
        };
        int tallest = 0;
        for (int y = 1; y + 1 < s->Height; ++y)
            for (int x = 0; x + 1 < s->Width; ++x) {
                if (!bark(at(x, y)) || bark(at(x, y + 1)) || !bark(at(x + 1, y)) || bark(at(x + 1, y + 1))) continue;
                const Column left = climb(x, y), right = climb(x + 1, y);
                if (left.Pale > left.Dark && right.Pale > right.Dark)
                    tallest = std::max({tallest, left.Height, right.Height});
            }
        EXPECT_GE(tallest, 10) << "sprite " << tile + Offsets[2] << " has no grown round tree";
    }
}

TEST(SpriteSets, SmallTreesAreLitDotsOverADarkPixel) {
    // At 8 x 4 a crown in the greens of its grass melts into it: every crown pixel has a
    // dark pixel of its trunk and shade under it, and each wood shows at least one such tree.
    for (int tile = 6; tile <= 12; ++tile) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        int crowns = 0;
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c < 64 || c > 67) continue;
                ++crowns;
                const int below = y + 1 < s->Height ? s->Pic.At(x, y + 1) : -1;
                EXPECT_TRUE(below >= 71 && below <= 74) << "sprite " << tile << " crown at " << x << "," << y;
            }
        EXPECT_GE(crowns, 1) << "sprite " << tile << " shows no tree";
    }
}

// The outer pixels of a straight road piece along the tile sides it does not cross, each
// with the pixel one row inward, and its outer pixels along the sides it crosses; the tips
// belong to two sides and are left out.
struct RoadRim {
    std::vector<std::pair<int, int>> Closed;  // (outer, inner) colours
    std::vector<std::pair<int, int>> ClosedBelow;  // the same along the lower sides
    std::vector<int> Open;
};

RoadRim RimOfStraight(const StoredSprite& s, bool crossesUp) {
    RoadRim rim;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            if (!Opaque(s.Pic, x, y)) continue;
            bool ring = false;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                ring |= nx < 0 || ny < 0 || nx >= s.Width || ny >= s.Height || !Opaque(s.Pic, nx, ny);
            }
            const bool tip = x < 2 || x >= s.Width - 2 || y == 0 || y == s.Height - 1;
            if (!ring || tip) continue;
            const bool upper = y < s.Height / 2;
            const bool upperRight = x >= s.Width / 2 && upper;
            const bool lowerLeft = x < s.Width / 2 && !upper;
            if ((upperRight || lowerLeft) == crossesUp) {
                rim.Open.push_back(s.Pic.At(x, y));
                continue;
            }
            (upper ? rim.Closed : rim.ClosedBelow).push_back({s.Pic.At(x, y), s.Pic.At(x, upper ? y + 1 : y - 1)});
        }
    return rim;
}

TEST(SpriteSets, RoadsHoldOnDarkGreyAndWhiteDesktops) {
    // Asphalt and a pale kerb in a desktop's own greys vanish into it: along each upper side
    // a straight medium road does not cross, its outer pixel or the one inside it stands well
    // apart from a near-black, a mid-grey, a light grey and a near-white desktop; along each
    // lower side, its dark edge, from every desktop but the near-black one (where the road's
    // lit kerb and lanes carry it). A small road is four rows, a grey band between dark
    // outlines; across it some row stands apart from each desktop.
    const double desktops[] = {0x20, 0x70, 0x90, 0xF0};
    for (auto [piece, crossesUp] : {std::pair{29, true}, std::pair{30, false}}) {
        const StoredSprite* medium = Sprite(piece + Offsets[1]);
        ASSERT_NE(medium, nullptr);
        const RoadRim rim = RimOfStraight(*medium, crossesUp);
        ASSERT_FALSE(rim.Closed.empty()) << "piece " << piece + Offsets[1];
        ASSERT_FALSE(rim.ClosedBelow.empty()) << "piece " << piece + Offsets[1];
        for (double desktop : desktops) {
            for (auto [outer, inner] : rim.Closed) {
                const bool apart = std::fabs(Luma(outer) - desktop) > 60 || std::fabs(Luma(inner) - desktop) > 60;
                EXPECT_TRUE(apart) << "piece " << piece + Offsets[1] << " fades into a desktop of grey " << desktop
                                   << " at colours " << outer << "/" << inner;
            }
            if (desktop < 0x40) continue;
            for (auto [outer, inner] : rim.ClosedBelow)
                EXPECT_GT(desktop - Luma(outer), 60) << "piece " << piece + Offsets[1] << " has no dark lower edge on a desktop of grey "
                                                     << desktop << " at colour " << outer;
        }
        const StoredSprite* small = Sprite(piece);
        ASSERT_NE(small, nullptr);
        for (const std::vector<int>& column : SmallRoadColumns(*small))
            for (double desktop : desktops) {
                double apart = 0;
                for (int c : column)
                    if (c != KeyColour) apart = std::max(apart, std::fabs(Luma(c) - desktop));
                EXPECT_GT(apart, 50) << "piece " << piece << " fades into a desktop of grey " << desktop;
            }
    }
}

TEST(SpriteSets, MediumRoadsKeepADarkEdgeAlongTheSidesTheyDoNotCross) {
    // Along each tile side a straight medium road does not cross, every pixel of the
    // diamond's outer row is a dark edge, with the pale kerb inside it along the upper side
    // and a dark kerb along the lower one, the lower edge the darker (the road is lit from
    // the upper left, like every ground); the sides it crosses stay free of the edge so the
    // pieces join.
    const double lane = Luma(178);
    for (auto [piece, crossesUp] : {std::pair{29, true}, std::pair{30, false}}) {
        const StoredSprite* s = Sprite(500 + piece);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                if (!Opaque(s->Pic, x, y)) continue;
                bool ring = false;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    ring |= nx < 0 || ny < 0 || nx >= s->Width || ny >= s->Height || !Opaque(s->Pic, nx, ny);
                }
                if (!ring) continue;
                // 29 runs along v (joins up-right and down-left), 30 along u.
                const bool upperRight = x >= s->Width / 2 && y < s->Height / 2;
                const bool lowerLeft = x < s->Width / 2 && y >= s->Height / 2;
                const bool crossed = (upperRight || lowerLeft) == crossesUp;
                const int c = s->Pic.At(x, y);
                // The tips end the band's edge rows, which run on into the next piece.
                const bool tip = y == 0 || y == s->Height - 1;
                if (crossed && !tip) EXPECT_GE(Luma(c), Luma(167)) << "piece " << piece << " closes a joined side at " << x << "," << y;
                if (!crossed) EXPECT_LT(Luma(c), lane - 50) << "piece " << piece << " has no dark edge at " << x << "," << y;
            }
        const RoadRim rim = RimOfStraight(*s, crossesUp);
        for (auto [outer, inner] : rim.Closed)
            EXPECT_GT(Luma(inner), lane + 30) << "piece " << piece << " has no pale kerb inside its upper edge";
        for (auto [outer, inner] : rim.ClosedBelow) {
            EXPECT_LT(Luma(inner), lane - 50) << "piece " << piece << " has a pale kerb on its lower side";
            for (auto [upperOuter, upperInner] : rim.Closed)
                EXPECT_LT(Luma(outer), Luma(upperOuter)) << "piece " << piece << " lower edge no darker than its upper";
        }
    }
}

namespace {

// The colour counted most often; -1 for none.
int MostCommon(const std::map<int, int>& count) {
    int most = -1, times = 0;
    for (auto [c, n] : count)
        if (n > times) most = c, times = n;
    return most;
}

// The colour a sprite wears most, transparent pixels aside.
int MostCommonColour(const StoredSprite& s) {
    std::map<int, int> count;
    for (int16_t c : s.Pic.Pixels)
        if (c != TransparentPixel) ++count[c];
    return MostCommon(count);
}

}  // namespace

TEST(SpriteSets, CommercialLotsWearAColourNoFinishedLotOrWaterWears) {
    // An empty commercial lot in the grey of paving reads as a finished plaza: at every size
    // its main colour is one that no building's or landmark's ground shows at its corners,
    // and that water never uses.
    std::vector<int> lots;
    for (int t = 112; t <= 197; ++t) lots.push_back(t);
    for (int t : {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219,
                  220, 235, 238, 239, 243, 244, 245, 248, 249, 251, 252, 253, 254, 255})
        lots.push_back(t);
    for (int z = 0; z < 3; ++z)
        for (int zone : {293, 294}) {
            const StoredSprite* s = Sprite(zone + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int main = MostCommonColour(*s);
            for (int water : {284, 492})
                for (int16_t c : Sprite(water + Offsets[z])->Pic.Pixels)
                    ASSERT_NE(c, main) << "zone " << zone + Offsets[z] << " looks like water " << water;
            for (int tile : lots) {
                const StoredSprite* b = Sprite(tile + Offsets[z]);
                ASSERT_NE(b, nullptr);
                const int w = Cells(tile) * TileW[z], h = w / 2, top = b->Height - h;
                for (int x : {0, 1, w - 2, w - 1})
                    EXPECT_NE(b->Pic.At(x, top + h / 2 - 1), main)
                        << "zone " << zone + Offsets[z] << " wears the ground of sprite " << tile + Offsets[z];
            }
        }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST(SpriteSets, SmallFlatsWearTheirWallsUnderALitGreyRoof) {
    // At the small size a district of flats of one tan under one orange cap is a row of identical
    // pillars: each block keeps the wall material of its larger sizes, and its top is a grey
    // flat roof whose front edge carries a lit rim, a lighter grey just above the wall.
    auto red = [](int c) { return c >= 28 && c <= 35; };
    auto orange = [](int c) { return c >= 36 && c <= 42; };
    auto tan = [](int c) { return c == 48 || (c >= 115 && c <= 121); };
    auto white = [](int c) { return c >= 154 && c <= 158; };
    auto grey = [](int c) { return c >= 154 && c <= 168; };
    const std::vector<std::pair<int, bool (*)(int)>> walls = {
        {144, red}, {145, white}, {146, tan}, {147, orange}, {174, tan}, {175, red}, {176, orange}, {177, tan}};
    for (auto [tile, isWall] : walls) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const int w = s->Width, lot = s->Height - w / 2;
        int above = 0, wall = 0, columns = 0, greyTops = 0, rims = 0;
        for (int x = 0; x < w; ++x) {
            int top = -1;
            for (int y = 0; y < lot; ++y) {
                const int c = s->Pic.At(x, y);
                if (c == TransparentPixel) continue;
                ++above;
                wall += isWall(c);
                if (top < 0) top = y;
            }
            if (top < 0) continue;
            ++columns;
            const int first = s->Pic.At(x, top);
            greyTops += grey(first);
            EXPECT_FALSE(orange(first)) << "sprite " << tile << " wears an orange cap at column " << x;
            // Down the roof's run of greys (its top, the rim, the slab's edge) a grey lighter than
            // the top comes before the wall: the lit rim.
            bool lit = false;
            for (int y = top + 1; y < lot && grey(s->Pic.At(x, y)); ++y) lit |= Luma(s->Pic.At(x, y)) > Luma(first);
            rims += lit;
        }
        EXPECT_GE(wall * 3, above) << "sprite " << tile << " does not show its wall material";
        EXPECT_GE(greyTops * 10, columns * 7) << "sprite " << tile << " has no grey roof";
        if (tile != 145) EXPECT_GE(rims, 3) << "sprite " << tile << " has no lit rim on its roof";
    }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

struct Rgb {
    double R = 0, G = 0, B = 0;
};

Rgb MeanColour(const StoredSprite& s) {
    Rgb m;
    int n = 0;
    for (int16_t c : s.Pic.Pixels) {
        if (c == TransparentPixel) continue;
        const uint32_t rgb = art::ProgramColours[c];
        m.R += rgb >> 16 & 0xFF, m.G += rgb >> 8 & 0xFF, m.B += rgb & 0xFF;
        ++n;
    }
    if (n) m.R /= n, m.G /= n, m.B /= n;
    return m;
}

double Chroma(const Rgb& c) { return std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B}); }

double Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.R - b.R) * (a.R - b.R) + (a.G - b.G) * (a.G - b.G) + (a.B - b.B) * (a.B - b.B));
}

TEST(SpriteSets, SmallZoneLotsArePlotsThatStayApart) {
    // At the small size a field of empty lots is as large as a district: seen from afar (the
    // mean of its pixels) the three zones stay clearly apart, and no zone lot looks like the
    // lawn of a finished house.
    const Rgb lawn = MeanColour(*Sprite(112));
    Rgb zone[3];
    for (int group = 0; group < 3; ++group)
        for (int tile : {291 + 2 * group, 292 + 2 * group}) {
            const StoredSprite* s = Sprite(tile);
            ASSERT_NE(s, nullptr);
            const Rgb m = MeanColour(*s);
            EXPECT_GT(Distance(m, lawn), 40) << "zone lot " << tile << " looks like a house's lawn";
            zone[group] = m;
        }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GT(Distance(zone[a], zone[b]), 30) << "zone groups " << a << " and " << b << " look alike";
}

TEST(SpriteSets, ZoneLotsAreFlatPlatesLitAboveAndShadedBelow) {
    // A lot dithered from two tones shimmers at 1:1 and is grain at the small size: at every
    // size a zone lot's middle is one flat tone (a small stake may stand on it), its two lower
    // sides are a rim darker than that, and from the medium size up its two upper sides a rim
    // lighter.
    for (int z = 0; z < 3; ++z)
        for (int tile = 291; tile <= 296; ++tile) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int w = TileW[z], h = w / 2, top = s->Height - h;
            std::map<int, int> middle;
            std::vector<int> upper, lower;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!art::InDiamond(x, y, w, h)) continue;
                    const int c = s->Pic.At(x, top + y);
                    if (art::OnLowerRim(x, y, w, h)) lower.push_back(c);
                    else if (y < h / 2 && !art::InDiamond(x, y - 1, w, h)) upper.push_back(c);
                    else ++middle[c];
                }
            const int fill = MostCommon(middle);
            int total = 0;
            for (auto [c, n] : middle) total += n;
            EXPECT_GE(middle[fill] * 4, total * 3) << "zone " << tile + Offsets[z] << " is not one flat tone";
            for (int c : lower) EXPECT_LT(Luma(c), Luma(fill)) << "zone " << tile + Offsets[z] << " lower rim";
            if (z > 0)
                for (int c : upper) EXPECT_GT(Luma(c), Luma(fill)) << "zone " << tile + Offsets[z] << " upper rim";
        }
}

TEST(SpriteSets, ZoneLotsCarryNoPaleMarkToDotAField) {
    // A pale stake on every empty lot sets a field of lots dotted like a grid: inside its
    // rims no pixel of a zone lot is lighter than its fill, at any size.
    for (int z = 0; z < 3; ++z)
        for (int tile = 291; tile <= 296; ++tile) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const int w = TileW[z], h = w / 2, top = s->Height - h;
            const int fill = MostCommonColour(*s);
            for (int y = 0; y < s->Height; ++y)
                for (int x = 0; x < w; ++x) {
                    const int c = s->Pic.At(x, y);
                    if (c == TransparentPixel) continue;
                    const bool inDiamond = y >= top && art::InDiamond(x, y - top, w, h);
                    const bool rim = inDiamond && (!art::InDiamond(x, y - top - 1, w, h) || art::OnLowerRim(x, y - top, w, h));
                    if (!rim) EXPECT_LE(Luma(c), Luma(fill)) << "zone " << tile + Offsets[z] << " has a pale mark at " << x << "," << y;
                }
        }
}

double HueOf(int index) {
    const uint32_t rgb = art::ProgramColours[index];
    const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    if (d <= 0) return -1;
    double h = hi == r ? std::fmod((g - b) / d, 6.0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return std::fmod(h * 60 + 360, 360);
}

// The pixels inside a zone lot's rims that are not its fill, and the fill.
struct LotMarks {
    int Fill = -1, Inside = 0;
    std::map<std::pair<int, int>, int> Marks;  // (x, y) -> colour
};

LotMarks MarksOf(const StoredSprite& s, int w) {
    const int h = w / 2, top = s.Height - h;
    auto rim = [&](int x, int y) { return art::OnLowerRim(x, y, w, h) || (y < h / 2 && !art::InDiamond(x, y - 1, w, h)); };
    std::map<int, int> count;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (art::InDiamond(x, y, w, h) && !rim(x, y)) ++count[s.Pic.At(x, top + y)];
    LotMarks m;
    for (auto [c, n] : count) {
        m.Inside += n;
        if (m.Fill < 0 || n > count[m.Fill]) m.Fill = c;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (art::InDiamond(x, y, w, h) && !rim(x, y) && s.Pic.At(x, top + y) != m.Fill) m.Marks[{x, y}] = s.Pic.At(x, top + y);
    return m;
}

TEST(SpriteSets, ZoneLotsAreStakedOutWithAFlagAndAreNotLawn) {
    // An empty lot in the even tone of a lawn reads as a finished park or square, and one
    // pegged out all round as a quilt: from the medium size up every zone lot carries a
    // surveyor's stake, a dark post (three pixels tall at medium, four at large) with a flag
    // out from its top in the hue of the plate; its marks are darker than the plate and
    // sparse, and none wears the lawn of a wood's ground as its main colour.
    for (int z = 1; z < 3; ++z) {
        const StoredSprite* wood = Sprite(6 + Offsets[z]);
        ASSERT_NE(wood, nullptr);
        const int lawn = MostCommonColour(*wood), post = z == 2 ? 4 : 3;
        for (int tile = 291; tile <= 296; ++tile) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            const LotMarks m = MarksOf(*s, TileW[z]);
            EXPECT_NE(m.Fill, lawn) << "zone " << tile + Offsets[z] << " is a lawn";
            for (auto [at, c] : m.Marks)
                EXPECT_LT(Luma(c), Luma(m.Fill)) << "zone " << tile + Offsets[z] << " mark at " << at.first << "," << at.second;
            EXPECT_LE(m.Marks.size() * 6, static_cast<std::size_t>(m.Inside)) << "zone " << tile + Offsets[z] << " is crowded with marks";
            bool staked = false;
            for (auto [at, c] : m.Marks) {
                auto [x, y] = at;
                int run = 1;
                while (m.Marks.count({x, y + run}) && m.Marks.at({x, y + run}) == c) ++run;
                const auto flag = m.Marks.find({x + 1, y});
                if (run < post || flag == m.Marks.end()) continue;
                const double dh = std::fabs(HueOf(flag->second) - HueOf(m.Fill));
                staked |= std::min(dh, 360 - dh) < 40;
            }
            EXPECT_TRUE(staked) << "zone " << tile + Offsets[z] << " has no stake with a flag in its colour";
        }
    }
}

TEST(SpriteSets, TheTwoLotsOfAZoneAreMarkedApart) {
    // A field of one zone repeats one lot: from the medium size up the two lots of each zone
    // set their marks in different places (the small lots carry none).
    for (int z = 1; z < 3; ++z)
        for (int tile : {291, 293, 295}) {
            const StoredSprite* a = Sprite(tile + Offsets[z]);
            const StoredSprite* b = Sprite(tile + 1 + Offsets[z]);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            std::set<std::pair<int, int>> at[2];
            for (int k = 0; k < 2; ++k)
                for (auto [p, c] : MarksOf(k ? *b : *a, TileW[z]).Marks) at[k].insert(p);
            EXPECT_FALSE(at[0].empty()) << "zone " << tile + Offsets[z] << " carries no mark";
            EXPECT_NE(at[0], at[1]) << "zones " << tile + Offsets[z] << " and " << tile + 1 + Offsets[z] << " are marked alike";
        }
}

TEST(SpriteSets, SmallZoneLotsArePlainPlatesWithADarkerLowerRim) {
    // At the small size a district of empty lots is a wide field of 8x4 cells: a flag pixel
    // or a second tone in every cell dots it into a checkerboard. Each small lot is one fill
    // inside a rim along its two lower sides one step darker in the fill's own hue, with
    // nothing else on it; none takes the plain background's tones, and the industrial lots
    // are a clear yellow of 50..52, not a khaki near the background.
    for (int tile = 291; tile <= 296; ++tile) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const int w = TileW[0], h = w / 2, top = s->Height - h;
        std::set<int> fill, rim;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (art::InDiamond(x, y, w, h)) (art::OnLowerRim(x, y, w, h) ? rim : fill).insert(s->Pic.At(x, top + y));
        ASSERT_EQ(fill.size(), 1u) << "zone " << tile << " is dotted with marks";
        ASSERT_EQ(rim.size(), 1u) << "zone " << tile << " has a broken rim";
        const int f = *fill.begin(), r = *rim.begin();
        EXPECT_LT(Luma(r), Luma(f)) << "zone " << tile << " rim is not darker than its fill";
        EXPECT_GT(Luma(r), Luma(f) - 50) << "zone " << tile << " rim is more than a step darker";
        const double dh = std::fabs(HueOf(r) - HueOf(f));
        EXPECT_LT(std::min(dh, 360 - dh), 30) << "zone " << tile << " rim leaves the fill's hue";
        EXPECT_FALSE(f >= 122 && f <= 126) << "zone " << tile << " wears the background";
        if (tile >= 295) EXPECT_TRUE(f >= 50 && f <= 52) << "zone " << tile << " is not a clear yellow but " << f;
    }
}

TEST(SpriteSets, TheLawnIsAMiddleGreenLitOnlyAlongItsUpperSides) {
    // The light greens as a field outshine every building standing on them: a bare lawn is
    // its middle green with a few lighter tufts, wears the lit tone only along the two upper
    // sides of its footprint (from the medium size up; at the small size those sides are a
    // third of the cell).
    for (int tileW : {8, 16, 32})
        for (int cells : {1, 2}) {
            art::Scene scene;
            scene.TileW = tileW;
            scene.TileH = tileW / 2;
            scene.Cells = cells;
            art::Build b(scene);
            b.Lawn();
            const art::Picture pic = art::RenderScene(scene);
            const int w = tileW * cells, h = w / 2, top = pic.Height - h;
            std::map<int, int> field;
            int lit = 0, rim = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!art::InDiamond(x, y, w, h)) continue;
                    const int c = pic.At(x, top + y);
                    const bool upper = y < h / 2 && !art::InDiamond(x, y - 1, w, h);
                    EXPECT_FALSE(c >= 64 && c <= 67 && !upper) << tileW << "x" << cells << " light green at " << x << "," << y;
                    if (upper) {
                        ++rim;
                        lit += c == art::lawn::Lit;
                    } else if (!art::OnLowerRim(x, y, w, h)) {
                        ++field[c];
                    }
                }
            EXPECT_EQ(lit, tileW >= 16 ? rim : 0) << tileW << "x" << cells;
            int total = 0;
            for (auto [c, n] : field) total += n;
            EXPECT_GE(field[art::lawn::Fill] * 10, total * 7) << tileW << "x" << cells << " is speckled, not one green";
        }
}

TEST(SpriteSets, SmallTallLandmarksEndInATopOfTheirOwn) {
    // A tall landmark drawn as one line of grey reads as a stray mark on the desktop: at the
    // small size the radio mast, the obelisk and the TV tower each end in a crown (an arm, a
    // gilt tip, a pod) whose colours the shaft below does not wear.
    for (int tile : {244, 251, 252}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const int ground = s->Height - Cells(tile) * 4;
        int top = 0;
        auto drawn = [&](int y) {
            for (int x = 0; x < s->Width; ++x)
                if (s->Pic.At(x, y) != TransparentPixel) return true;
            return false;
        };
        while (top < s->Height && !drawn(top)) ++top;
        ASSERT_LT(top, ground) << "sprite " << tile << " does not rise above its lot";
        std::set<int> shaft, crown;
        const int shaftRow = top + (ground - top) * 2 / 3;
        for (int y = shaftRow - 2; y <= shaftRow + 2; ++y)
            for (int x = 0; x < s->Width; ++x)
                if (s->Pic.At(x, y) != TransparentPixel) shaft.insert(s->Pic.At(x, y));
        for (int y = top; y < top + (ground - top) / 4; ++y)
            for (int x = 0; x < s->Width; ++x)
                if (s->Pic.At(x, y) != TransparentPixel) crown.insert(s->Pic.At(x, y));
        int own = 0;
        for (int c : crown) own += !shaft.count(c) && !(c >= 224 && c <= 233);
        EXPECT_GE(own, 1) << "sprite " << tile << " has no top of its own";
    }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

bool IsLawnGreen(int c) { return c >= 55 && c <= 74; }

// The rows of a small sprite that hold its building (everything but transparent pixels and,
// on a lawn, its greens), as the number of building pixels in each row.
std::vector<int> BuildingRows(const StoredSprite& s) {
    std::vector<int> rows;
    for (int y = 0; y < s.Height; ++y) {
        int n = 0;
        for (int x = 0; x < s.Width; ++x) {
            const int c = s.Pic.At(x, y);
            n += c != TransparentPixel && !IsLawnGreen(c);
        }
        if (n > 0 || !rows.empty()) rows.push_back(n);
    }
    return rows;
}

TEST(SpriteSets, SmallHousesAreBoxesOverTheirLotsUnderARoofAsWide) {
    // A fat cap over a narrow stalk reads as a mushroom: a small house's walls span its lot's
    // full width, no row of the upper half of the house is wider than the widest of its lower
    // half, and a dark eave (pixels darker than the roof above and the wall below) parts the
    // roof from the walls.
    for (int tile = 112; tile <= 123; ++tile) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        std::vector<int> rows = BuildingRows(*s);
        ASSERT_GE(rows.size(), 4u) << "sprite " << tile;
        const std::size_t half = rows.size() / 2;
        const int roof = *std::max_element(rows.begin(), rows.begin() + half);
        const int walls = *std::max_element(rows.begin() + half, rows.end());
        EXPECT_LE(roof, walls) << "sprite " << tile << " is wider at its roof than at its walls";
        int lotWidth = 0;
        for (int x = 0; x < s->Width; ++x) lotWidth += art::InDiamond(x, s->Width / 4, s->Width, s->Width / 2);
        EXPECT_GE(walls, lotWidth) << "sprite " << tile << " has walls narrower than its lot";
        int eave = 0;
        for (int y = 1; y + 3 < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y), up = s->Pic.At(x, y - 1), down = s->Pic.At(x, y + 1);
                if (c < 0 || up < 0 || down < 0 || IsLawnGreen(c)) continue;
                eave += Luma(c) < Luma(up) && Luma(c) < Luma(down);
            }
        EXPECT_GE(eave, 3) << "sprite " << tile << " has no dark eave under its roof";
    }
}

TEST(SpriteSets, NeighbouringSmallHousesDifferInShapeAndRoof) {
    // A development lays consecutive ids side by side: each differs from the next in its
    // outline and in its roof colour (the colour of the topmost pixel down most columns),
    // and a street of them shows at least four roof colours.
    auto roofOf = [](const StoredSprite& s) {
        std::map<int, int> firsts;
        for (int x = 0; x < s.Width; ++x)
            for (int y = 0; y < s.Height; ++y)
                if (s.Pic.At(x, y) != TransparentPixel) {
                    if (!IsLawnGreen(s.Pic.At(x, y))) ++firsts[s.Pic.At(x, y)];
                    break;
                }
        int roof = -1;
        for (auto [c, n] : firsts)
            if (roof < 0 || n > firsts[roof]) roof = c;
        return roof;
    };
    auto outline = [](const StoredSprite& s) {
        std::vector<int> line(s.Width, s.Height);
        for (int x = 0; x < s.Width; ++x)
            for (int y = 0; y < s.Height; ++y)
                if (s.Pic.At(x, y) != TransparentPixel && !IsLawnGreen(s.Pic.At(x, y))) {
                    line[x] = y;
                    break;
                }
        return line;
    };
    std::set<int> roofs;
    for (int tile = 112; tile <= 123; ++tile) {
        roofs.insert(roofOf(*Sprite(tile)));
        if (tile == 123) break;
        EXPECT_NE(roofOf(*Sprite(tile)), roofOf(*Sprite(tile + 1))) << "sprites " << tile << " and " << tile + 1;
        EXPECT_NE(outline(*Sprite(tile)), outline(*Sprite(tile + 1))) << "sprites " << tile << " and " << tile + 1;
    }
    EXPECT_GE(roofs.size(), 4u);
}

// The material most of a sprite's building (what stands above its lot) is made of: 'g' grey,
// 'w' warm (red brick, terracotta, tans and browns: brick burnt brown at one size and dull red
// at another is still the same block, a grey one is not), '?' anything else.
char MaterialAbove(const StoredSprite& s) {
    const int top = s.Height - s.Width / 2;  // the lot's diamond is half as high as wide
    std::map<char, int> n;
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < s.Width; ++x) {
            const int c = s.Pic.At(x, y);
            if (c == TransparentPixel || IsSmoke(c)) continue;
            ++n[c >= 154 && c <= 170 ? 'g' : (c >= 28 && c <= 42) || (c >= 115 && c <= 132) ? 'w' : '?'];
        }
    char most = '?';
    for (auto [m, k] : n)
        if (most == '?' || k > n[most]) most = m;
    return most;
}

TEST(SpriteSets, SmallAbandonedBuildingsAreDarkBrokenAndOfTheirOwnMaterial) {
    // At the small size an abandoned building must not pass for a live one: it is darker
    // than the live buildings of its size on average, its roof line is broken, and it keeps
    // the light of the rest with no black outline. It is built of what it is built of at the
    // large size (grey concrete or warm brick), or a street changes colour with the zoom.
    auto mean = [](const StoredSprite& p, int shift) {
        double sum = 0;
        int n = 0;
        for (int16_t c : p.Pic.Pixels)
            if (c >= 0 && !IsLawnGreen(c)) sum += shift < 0 ? Luma(c) : (art::ProgramColours[c] >> shift & 0xFF), ++n;
        return sum / std::max(1, n);
    };
    std::map<int, double> live;  // mean lightness of the live buildings, by footprint
    std::map<int, int> count;
    for (int t = 112; t <= 193; ++t) {
        if ((t >= 136 && t <= 139) || (t >= 166 && t <= 173)) continue;
        live[Cells(t)] += mean(*Sprite(t), -1);
        ++count[Cells(t)];
    }
    for (int tile : {138, 139, 170, 171, 172, 173, 196, 197}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        EXPECT_LT(mean(*s, -1), live[Cells(tile)] / count[Cells(tile)]) << "sprite " << tile << " is as light as live ones";
        // Dull concrete or sooty brown brick: a saturated red box reads as a live block, its
        // boarded windows as lit ones.
        const char material = MaterialAbove(*s);
        EXPECT_TRUE(material == 'g' || material == 'w') << "sprite " << tile << " is built of " << material;
        // The grey house (138) is an empty house under its roof at the large size, a shell of
        // its walls here.
        const StoredSprite* large = Sprite(tile + Offsets[2]);
        ASSERT_NE(large, nullptr);
        if (tile != 138)
            EXPECT_EQ(material, MaterialAbove(*large)) << "sprite " << tile << " changes material";
        for (int16_t c : s->Pic.Pixels)
            if (c >= 0) {
                EXPECT_GT(Luma(c), 20) << "sprite " << tile << " has black " << c;
                EXPECT_FALSE(c >= 28 && c <= 47) << "sprite " << tile << " wears red " << c;
            }
        const int w = s->Width, top = s->Height - w / 2;
        std::vector<int> line(w, top);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < top; ++y)
                if (s->Pic.At(x, y) != TransparentPixel) {
                    line[x] = y;
                    break;
                }
        int notches = 0;
        for (int x = 1; x + 1 < w; ++x) notches += line[x] > line[x - 1] && line[x] > line[x + 1];
        EXPECT_GE(notches, 1) << "sprite " << tile << " has an unbroken roof line";
        // Red along the top of a jagged dark shape, or a saw-tooth crown, is a fire at 1:1:
        // the broken top is a few notches, and no red or orange meets the sky.
        EXPECT_LE(notches, w / 4) << "sprite " << tile << " has a saw-tooth crown";
        for (int x = 0; x < w; ++x)
            if (line[x] < top) {
                const int c = s->Pic.At(x, line[x]);
                EXPECT_FALSE(c >= 28 && c <= 42) << "sprite " << tile << " has red " << c << " on its top edge at " << x;
            }
    }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

int CellsOf(int tile) { return std::max(1, FootprintClass(tile)); }

// The colour families a small works, store or site is painted in.
enum class Family { Brick, Grey, Tan, Olive, Other };
Family FamilyOf(int c) {
    if (c >= 36 && c <= 42) return Family::Brick;
    if (c >= 154 && c <= 163) return Family::Grey;
    if (c >= 115 && c <= 121) return Family::Tan;
    if (c >= 48 && c <= 56) return Family::Olive;
    return Family::Other;
}

TEST(SpriteSets, SmallWorksStoresAndSitesDifferInHue) {
    // Factories, stores and sites of one colour make an industrial district a jumble in which
    // no kind can be told at 1:1: factories and plants are brick or dark concrete walls in turn
    // from id to id (all brick, a works district is one rust-red mass), their roofs grey, with
    // no ochre or olive, which the sites' sand and the stores take; stores grey with no brick,
    // sites sand-tan with neither brick nor grey; workshops brick walls under a grey or teal
    // roof, with no sand or olive. No works or store carries the light blue of skylights: at
    // 8x4 a saw of them is a blue speckle over the district. Yards, smoke, chimneys, beacons
    // and tanks are left out of the hues.
    struct Case {
        int First, Last;
        Family Main;
    } cases[] = {{132, 135, Family::Other}, {158, 161, Family::Brick}, {188, 193, Family::Brick},
                 {162, 165, Family::Grey},  {166, 169, Family::Tan},   {194, 195, Family::Tan}};
    for (const Case& k : cases) {
        const bool works = k.Main == Family::Brick;
        std::vector<bool> brick;  // by id, for the works
        for (int tile = k.First; tile <= k.Last; ++tile) {
            const StoredSprite* s = Sprite(tile);
            ASSERT_NE(s, nullptr);
            std::map<Family, int> count;
            int body = 0, paleBlue = 0;
            for (int16_t c : s->Pic.Pixels) {
                paleBlue += (c >= 83 && c <= 89) || (c >= 134 && c <= 139);
                if (c < 0 || (c >= 164 && c <= 170) || (c >= 212 && c <= 219) || (c >= 28 && c <= 35) ||
                    (c >= 18 && c <= 24) || (c >= 224 && c <= 233) || (c >= 83 && c <= 89))
                    continue;
                ++body;
                ++count[FamilyOf(c)];
            }
            ASSERT_GT(body, 0) << "sprite " << tile;
            if (k.Main != Family::Tan) EXPECT_EQ(paleBlue, 0) << "sprite " << tile << " carries pale blue";
            if (k.Main == Family::Other) {  // workshops; their roofs are judged on their own
                EXPECT_GT(count[Family::Brick], 0) << "workshop " << tile << " has no brick walls";
                EXPECT_EQ(count[Family::Olive], 0) << "workshop " << tile << " has ochre or olive on it";
                EXPECT_EQ(count[Family::Tan], 0) << "workshop " << tile << " has sand on it";
                continue;
            }
            if (works) {
                // Brick walls under a grey roof slab, the roof most of what shows from above
                // (so a quarter of brick is a brick works), or grey through and through:
                // either way no ochre.
                const bool isBrick = count[Family::Brick] * 4 >= body;
                if (!isBrick)
                    EXPECT_GE(count[Family::Grey] * 4, body * 3) << "works " << tile << " is neither brick nor concrete";
                EXPECT_EQ(count[Family::Olive], 0) << "works " << tile << " has ochre or olive on it";
                EXPECT_EQ(count[Family::Tan], 0) << "works " << tile << " has sand on it";
                if (!brick.empty()) EXPECT_NE(isBrick, brick.back()) << "works " << tile << " shares its wall with the id before";
                brick.push_back(isBrick);
                continue;
            }
            for (auto [hue, n] : count)
                if (hue != k.Main) EXPECT_GT(count[k.Main], n) << "sprite " << tile << " is not mainly its kind's hue";
            if (k.Main == Family::Grey) {
                EXPECT_GE(count[Family::Grey] * 4, body * 3) << "store " << tile << " is not grey";
                EXPECT_EQ(count[Family::Brick], 0) << "store " << tile << " has brick on it";
            } else {
                EXPECT_EQ(count[Family::Brick], 0) << "site " << tile << " has brick on it";
                EXPECT_LT(count[Family::Grey] * 8, body) << "site " << tile << " is grey";
            }
        }
    }
}

bool IsRedOrBrick(int c) { return c >= 28 && c <= 47; }

// The first pixel of building down each column above the lot, leaving out smoke and a
// chimney (a red head over its dark shaft): -1 where a column shows no building.
std::vector<int> RoofPixels(const StoredSprite& s, int tile) {
    const std::vector<int> line = Skyline(s, tile);
    std::vector<int> roof(s.Width, -1);
    for (int x = 0; x < s.Width; ++x) {
        if (line[x] >= s.Height - Cells(tile) * 4) continue;
        const int c = s.Pic.At(x, line[x]);
        if (IsChimneyHead(c) && line[x] + 1 < s.Height && IsChimneyBody(s.Pic.At(x, line[x] + 1))) continue;
        roof[x] = c;
    }
    return roof;
}

TEST(SpriteSets, SmallWorkshopsAndFactoriesWearTheirRoofOnTopAndBrickOnTheWalls) {
    // A brick box under a brick top is a red-brown lump, and a district of them a speckle that
    // hides the blocks: seen from above, a workshop's or a factory's top is its roof (grey,
    // dark grey or copper teal), never red, so it parts from the red-roofed houses too; the
    // workshops' walls are brick, so they part from the grey stores, and neighbouring
    // workshops take roofs of their own.
    std::set<int> workshopRoofs;
    for (int tile : {132, 133, 134, 135, 158, 159, 160, 161}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        int roofs = 0;
        const std::vector<int> tops = RoofPixels(*s, tile);
        for (int x = 0; x < s->Width; ++x) {
            const int c = tops[x];
            if (c < 0) continue;
            ++roofs;
            EXPECT_FALSE(IsRedOrBrick(c)) << "sprite " << tile << " has a red top " << c << " at " << x;
            EXPECT_TRUE((c >= 154 && c <= 166) || (c >= 18 && c <= 24) || (c >= 83 && c <= 89))
                << "sprite " << tile << " has a top that is no roof: " << c;
        }
        EXPECT_GT(roofs, 0) << "sprite " << tile << " shows no roof";
        if (tile > 135) continue;
        int brick = 0;
        for (int16_t c : s->Pic.Pixels) brick += c >= 36 && c <= 42;
        EXPECT_GE(brick, 6) << "workshop " << tile << " has no brick walls";
        for (int c : RoofPixels(*s, tile))
            if (c >= 0 && !(c >= 18 && c <= 24 && tile == 133)) workshopRoofs.insert(c);  // 133's tank is teal
    }
    EXPECT_GE(workshopRoofs.size(), 4u) << "the workshops share one roof";
}

TEST(SpriteSets, SmallIndustryMassedIsNotARedSpeckle) {
    // Laid side by side, the small workshops and factories show mostly roof over their lots:
    // red and brick are under a fifth of what rises above them, smoke left out. All brick
    // under brick tops they came to nearly a third, a red-brown speckle over the district.
    int red = 0, body = 0;
    for (int tile : {132, 133, 134, 135, 158, 159, 160, 161}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        const int top = s->Height - Cells(tile) * 4;
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c == TransparentPixel || IsSmoke(c)) continue;
                ++body;
                red += IsRedOrBrick(c);
            }
    }
    ASSERT_GT(body, 0);
    EXPECT_LT(red * 5, body) << red << " of " << body << " pixels are red";
}

TEST(SpriteSets, SmallWorksWearOneFlatRoofTone) {
    // A saw of lit ridges and glazing rows at 8x4 is a speckle, and a district of them noise
    // with no building shapes: seen from above, a small factory or plant shows one roof tone
    // and its lit rim (the chimney left out), all grey.
    for (int tile : {158, 159, 160, 161, 188, 189, 190, 191, 192, 193}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        std::set<int> tones;
        for (int c : RoofPixels(*s, tile))
            if (c >= 0) {
                tones.insert(c);
                EXPECT_TRUE(c >= 154 && c <= 163) << "sprite " << tile << " has a roof of " << c;
            }
        EXPECT_GE(tones.size(), 1u) << "sprite " << tile << " shows no roof";
        EXPECT_LE(tones.size(), 2u) << "sprite " << tile << " has a mottled roof";
    }
}

TEST(SpriteSets, SmallWorksAreNoPaleGreyBoxes) {
    // Light-grey boxes on grey yards make a works district one grey mush at 1:1: the roof of a
    // small factory or plant is a clear mid grey (159..163, its lit rim included), nothing of
    // the building is in the pale greys of a near-white desktop, and the factories that are
    // not brick stand on dark slate walls.
    for (int tile : {158, 159, 160, 161, 188, 189, 190, 191, 192, 193}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        for (int c : RoofPixels(*s, tile))
            if (c >= 0) EXPECT_TRUE(c >= 159 && c <= 163) << "sprite " << tile << " has a roof of " << c;
        int pale = 0, brick = 0, slate = 0;
        for (int16_t c : s->Pic.Pixels) {
            pale += c >= 154 && c <= 158;
            brick += c >= 36 && c <= 42;
            slate += c == 164 || c == 166;
        }
        EXPECT_EQ(pale, 0) << "sprite " << tile << " has pale grey on it";
        if (tile <= 161 && brick == 0) EXPECT_GE(slate, 12) << "factory " << tile << " is neither brick nor slate";
    }
}

TEST(SpriteSets, SmallStoresHoldOnAPaleDesktop) {
    // Stores in the light greys of a pale desktop vanish into it, tanks and all: over the
    // back three quarters of its sprite, its yard's mid grey left out, a third or more of a
    // small store is a grey darker than such a desktop.
    constexpr int SmallYard = 160;
    for (int tile = 162; tile <= 165; ++tile) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        int dark = 0, body = 0;
        for (int y = 0; y < s->Height - s->Width / 4; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c == TransparentPixel || c == SmallYard) continue;
                ++body;
                dark += c >= 162 && c <= 167;
            }
        ASSERT_GT(body, 0) << "sprite " << tile;
        EXPECT_GE(dark * 3, body) << "store " << tile << " holds " << dark << " of " << body;
    }
}

TEST(SpriteSets, MediumAndLargeWorksAreNotLightGreyBlocks) {
    // A works in the light greys of a pale desktop (walls, roof, tanks and yard alike) melts
    // into it with its whole block: over the back three quarters of its sprite, where the
    // building stands, every warehouse, factory and plant at the medium and large sizes keeps
    // a fifth or more in a tint (brick, tan, olive) or a grey darker than such a desktop.
    auto held = [](int c) { return (c >= 163 && c <= 167) || (c >= 28 && c <= 56) || (c >= 115 && c <= 121); };
    for (int z = 1; z < 3; ++z)
        for (int tile : {158, 159, 160, 161, 162, 163, 164, 165, 188, 189, 190, 191, 192, 193}) {
            const StoredSprite* s = Sprite(tile + Offsets[z]);
            ASSERT_NE(s, nullptr);
            int kept = 0, body = 0;
            for (int y = 0; y < s->Height - s->Width / 4; ++y)
                for (int x = 0; x < s->Width; ++x) {
                    const int c = s->Pic.At(x, y);
                    if (c == TransparentPixel || IsSmoke(c)) continue;
                    ++body;
                    kept += held(c);
                }
            ASSERT_GT(body, 0) << "sprite " << tile + Offsets[z];
            EXPECT_GE(kept * 5, body) << "sprite " << tile + Offsets[z] << " holds " << kept << " of " << body;
        }
}

TEST(SpriteSets, SmallPowerPlantStandsTwoSeparateLitTowers) {
    // Rendered at 8 x 4 the power plant's towers and steam ran together into one white hook:
    // the small 201 shows, over several rows, exactly two grey towers two or three pixels wide
    // with sky between them, each lit on its left and darker on its right, under a rim darker
    // than the shell below it.
    const StoredSprite* s = Sprite(201);
    ASSERT_NE(s, nullptr);
    auto grey = [](int c) { return c >= 154 && c <= 166; };
    int rows = 0, firstRow = -1;
    std::vector<std::pair<int, int>> firstRuns;
    for (int y = 0; y < s->Height - 16; ++y) {
        std::vector<std::pair<int, int>> runs;  // [x0, x1] of each run of opaque pixels
        for (int x = 0; x < s->Width; ++x) {
            if (s->Pic.At(x, y) == TransparentPixel) continue;
            if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
            else runs.push_back({x, x});
        }
        // The stack is a lone pixel-wide column: leave it out.
        std::erase_if(runs, [](auto r) { return r.first == r.second; });
        if (runs.size() != 2) continue;
        bool towers = true;
        for (auto [x0, x1] : runs) {
            towers &= x1 - x0 + 1 >= 2 && x1 - x0 + 1 <= 3;
            for (int x = x0; x <= x1; ++x) towers &= grey(s->Pic.At(x, y));
            towers &= Luma(s->Pic.At(x0, y)) > Luma(s->Pic.At(x1, y));
        }
        towers &= runs[1].first > runs[0].second + 1;
        if (!towers) continue;
        ++rows;
        if (firstRow < 0) firstRow = y, firstRuns = runs;
    }
    EXPECT_GE(rows, 3) << "the small power plant does not show two separate lit towers";
    ASSERT_GE(firstRow, 1);
    // Up the lit column of each tower to its top: the last pixel is the rim.
    for (auto [x0, x1] : firstRuns) {
        int top = firstRow;
        while (top > 0 && s->Pic.At(x0, top - 1) != TransparentPixel) --top;
        ASSERT_LT(top, firstRow) << "a tower has no rim";
        EXPECT_LT(Luma(s->Pic.At(x0, top)), Luma(s->Pic.At(x0, top + 1))) << "a tower's rim is not dark";
    }
}

TEST(SpriteSets, SmallStatueHoldsAYellowTorchAtEverySize) {
    // The statue changed colour with size when its small flame came out as a red head: at
    // every size the statue's highest pixel is its torch, yellow, and the figure carries no red.
    for (int offset : {0, 500, 1000}) {
        const StoredSprite* s = Sprite(219 + offset);
        ASSERT_NE(s, nullptr);
        int top = -1, red = 0;
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c == TransparentPixel) continue;
                if (top < 0) top = c;
                red += (c >= 28 && c <= 35) || (c >= 195 && c <= 197);
            }
        EXPECT_TRUE((top >= 48 && top <= 52) || (top >= 224 && top <= 227)) << "statue " << 219 + offset << " tops out in " << top;
        EXPECT_EQ(red, 0) << "statue " << 219 + offset << " has red on it";
    }
}

TEST(SpriteSets, SmallShopsWearOneAwningBand) {
    // Red, white and yellow specks on every shop flicker like confetti at the foot of the
    // towers: a small shop is plain walls and roof with one colour, an awning two pixels high
    // down each column of its street faces, and no white. Neighbouring ids differ in it.
    std::set<int> previous;
    for (int tile = 124; tile <= 131; ++tile) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        std::set<int> loud;
        int banded = 0;
        for (int x = 0; x < s->Width; ++x) {
            int run = 0, runs = 0, longest = 0;
            for (int y = 0; y < s->Height; ++y) {
                const int c = s->Pic.At(x, y);
                EXPECT_FALSE(c == 154 || c == 155) << "sprite " << tile << " has white at " << x << "," << y;
                const bool plain = c < 0 || (c >= 154 && c <= 170) || (c >= 115 && c <= 121);
                if (plain) {
                    run = 0;
                    continue;
                }
                loud.insert(c);
                runs += run == 0;
                longest = std::max(longest, ++run);
            }
            if (runs == 0) continue;
            ++banded;
            EXPECT_EQ(runs, 1) << "sprite " << tile << " has specks of colour in column " << x;
            EXPECT_EQ(longest, 2) << "sprite " << tile << "'s band is not two pixels high in column " << x;
        }
        EXPECT_GE(banded, s->Width - 2) << "sprite " << tile << " has no awning round it";
        EXPECT_LE(loud.size(), 2u) << "sprite " << tile << " wears more than one colour";
        EXPECT_NE(loud, previous) << "sprites " << tile - 1 << " and " << tile << " share an awning";
        previous = loud;
    }
}

TEST(SpriteSets, SmallPaleLandmarksKeepAnEdgeOnAWhiteDesktop) {
    // Small sprites have no outline, so a white landmark on a white desktop loses its shape:
    // no white or near-white pixel of these lies on the outer silhouette, next to a pixel
    // nothing is drawn on.
    for (int tile : {202, 204, 205, 207, 209, 212, 213, 215, 218, 243, 245, 249, 255}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        auto open = [&](int x, int y) {
            return x < 0 || y < 0 || x >= s->Width || y >= s->Height || s->Pic.At(x, y) == TransparentPixel;
        };
        for (int y = 0; y < s->Height; ++y)
            for (int x = 0; x < s->Width; ++x) {
                const int c = s->Pic.At(x, y);
                if (c < 154 || c > 157) continue;
                EXPECT_FALSE(open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1))
                    << "sprite " << tile << " has a pale edge at " << x << "," << y;
            }
    }
}

TEST(SpriteSets, PaleLandmarksHaveNoWhiteFaceToFadeOnAWhiteDesktop) {
    // On a near-white desktop a white top face is only its outline: white and the palest grey
    // are for a lit rim or corner and painted lines, a pixel or two across. A block of three
    // by three of them is a face; every landmark and office keeps it out at every size.
    auto pale = [](int c) { return c == 154 || c == 155; };
    std::vector<int> tiles;
    for (int tile = 148; tile <= 157; ++tile) tiles.push_back(tile);
    for (int tile = 200; tile <= 255; ++tile) tiles.push_back(tile);
    for (int tile : tiles)
        for (int offset : Offsets) {
            const int id = tile + offset;
            const StoredSprite* s = Sprite(id);
            if (!s) continue;
            auto paleBlock = [&](int x, int y) {
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx)
                        if (!pale(s->Pic.At(x + dx, y + dy))) return false;
                return true;
            };
            int faces = 0, fx = -1, fy = -1;
            for (int y = 0; y + 2 < s->Height; ++y)
                for (int x = 0; x + 2 < s->Width; ++x)
                    if (paleBlock(x, y) && !faces++) fx = x, fy = y;
            EXPECT_EQ(faces, 0) << "sprite " << id << " has a white face at " << fx << "," << fy;
        }
}

TEST(SpriteSets, TheSmallStadiumShowsItsStands) {
    // A white ring round a green square reads as a pool: one far stand is red, a run of
    // seats as long as a side of the pitch.
    const StoredSprite* s = Sprite(202);
    ASSERT_NE(s, nullptr);
    int red = 0;
    for (int16_t c : s->Pic.Pixels) red += c >= 28 && c <= 35;
    EXPECT_GE(red, s->Width / 2) << "the stadium has no red stand";
}

TEST(SpriteSets, SmallAbandonedBuildingsAreDarkerThanSites) {
    // An empty shell as light as a site reads as unfinished, not dead: at the small size each
    // abandoned building is on the whole dark, and much darker than any site of its footprint.
    auto mean = [](const StoredSprite& s) {
        double sum = 0;
        int n = 0;
        for (int16_t c : s.Pic.Pixels)
            if (c >= 0) sum += Luma(c), ++n;
        return sum / std::max(1, n);
    };
    std::map<int, double> lightestSite;
    for (int tile : {136, 137, 166, 167, 168, 169, 194, 195}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        lightestSite[CellsOf(tile)] = std::max(lightestSite[CellsOf(tile)], mean(*s));
    }
    for (int tile : {138, 139, 170, 171, 172, 173, 196, 197}) {
        const StoredSprite* s = Sprite(tile);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(lightestSite.count(CellsOf(tile))) << "sprite " << tile;
        EXPECT_LT(mean(*s) + 20, lightestSite[CellsOf(tile)]) << "sprite " << tile << " is as light as a site";
        // A mid-grey shell still passes for bare concrete going up; one darker on the whole
        // than the shade of its own wall is a hole in the city, a district of them black blots.
        EXPECT_LT(mean(*s), Luma(165)) << "sprite " << tile << " is not dark";
        const int shade = MaterialAbove(*s) == 'g' ? 166 : 128;
        EXPECT_GT(mean(*s), Luma(shade)) << "sprite " << tile << " is a hole in the city";
    }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// The still (not cycling) pixels' mean brightness.
double StillLuma(const art::Picture& pic) {
    double sum = 0;
    int n = 0;
    for (int16_t c : pic.Pixels)
        if (c >= 0 && (c < 171 || c > 233)) sum += Luma(c), ++n;
    return n ? sum / n : 0;
}

TEST(SpriteSets, DeepWaterLiesFlatAndDarkerThanStillWaterWithFoamAlongItsFront) {
    for (int z = 0; z < 3; ++z) {
        const int w = TileW[z], h = w / 2;
        const StoredSprite* deep = Sprite(284 + Offsets[z]);
        const StoredSprite* flat = Sprite(492 + Offsets[z]);
        ASSERT_NE(deep, nullptr);
        ASSERT_NE(flat, nullptr);
        // A flood front with side faces more than two pixels tall reads as a crate of water:
        // every column of it is at most two pixels longer than the same column of a flat
        // diamond, and the drawing rises at most two rows over the footprint.
        int firstRow = deep->Height;
        for (int x = 0; x < w; ++x) {
            int drawn = 0, ground = 0;
            for (int y = 0; y < deep->Height; ++y)
                if (deep->Pic.At(x, y) >= 0) ++drawn, firstRow = std::min(firstRow, y);
            for (int y = 0; y < h; ++y) ground += art::InDiamond(x, y, w, h);
            EXPECT_LE(drawn, ground + 2) << "column " << x << " of " << 284 + Offsets[z] << " has a side wall";
        }
        const int top = firstRow;
        EXPECT_GE(top, deep->Height - h - 2) << "deep water " << 284 + Offsets[z] << " stands up as a block";
        EXPECT_LT(StillLuma(deep->Pic), StillLuma(flat->Pic) - 5) << "deep water " << 284 + Offsets[z];
        // The front's foam: the lowest water pixels of the top face, just above its lip, are in
        // places lighter than any of still water's own blues.
        double flatMax = 0;
        for (int16_t c : flat->Pic.Pixels)
            if (c >= 0 && (c < 171 || c > 233)) flatMax = std::max(flatMax, Luma(c));
        int foam = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = 0; x < w; ++x) {
                const int16_t c = deep->Pic.At(x, y);
                if (y >= top + h / 2 && c >= 0 && (c < 171 || c > 233) && Luma(c) > flatMax) ++foam;
            }
        EXPECT_GE(foam, w / 8) << "deep water " << 284 + Offsets[z] << " has no foam on its front";
    }
}

TEST(SpriteSets, SmallRoadOutlinesKeepOneToneAlongTheirStair) {
    // An outline that steps between tones along its stair reads as a zipper or a railway
    // track, and a gap in it lets a grey desktop into the street: at small every pixel of a
    // road piece that is neither asphalt nor lane is one dark outline tone in the tile's upper
    // half and one in its lower half, the same on every piece, round bends and at junctions.
    const int w = TileW[0], h = w / 2;
    const int asphalt = SmallAsphalt();
    std::set<int> upper, lower;
    for (int piece = 29; piece <= 43; ++piece) {
        if (piece >= 31 && piece <= 34) continue;  // never laid
        const StoredSprite* s = Sprite(piece);
        ASSERT_NE(s, nullptr);
        const int top = s->Height - h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int16_t c = s->Pic.At(x, top + y);
                if (c == TransparentPixel || c == asphalt || c == KeyColour) continue;
                (y < h / 2 ? upper : lower).insert(c);
                EXPECT_LT(Luma(c), Luma(asphalt) - 40) << "piece " << piece << " pale outline at " << x << "," << y;
            }
    }
    EXPECT_EQ(upper.size(), 1u);
    EXPECT_EQ(lower.size(), 1u);
}

TEST(SpriteSets, SmallPavedLotsKeepADarkFootOnAMidGreyDesktop) {
    // A small lot's grey or pale paving is the grey of a grey wallpaper, and a rim a step or
    // two under it melts there too: on every small building and landmark standing on paving
    // (offices, shops, works yards, landmarks' plazas; not earth or rubble) each grey pixel of
    // the footprint's two lower sides is well under any mid-grey desktop, and the lower right
    // side (turned from the light) is no lighter than the lower left. Where the whole lot is
    // paving most of those sides show that foot.
    std::vector<int> tiles, paved;
    for (int t = 124; t <= 255; ++t) {
        const bool earth = (t >= 136 && t <= 139) || (t >= 166 && t <= 173) || (t >= 194 && t <= 197);
        if (t >= 198 && t < 200) continue;
        if (!earth && Sprite(t) != nullptr) tiles.push_back(t);
        if ((t >= 124 && t <= 131) || (t >= 148 && t <= 157) || t == 178 || t == 181 || t == 183 || t == 185 ||
            t == 187)
            paved.push_back(t);
    }
    ASSERT_GT(tiles.size(), 60u);
    for (int tile : tiles) {
        const StoredSprite* s = Sprite(tile);
        const int w = s->Width, h = w / 2, top = s->Height - h;
        int rim = 0, dark = 0;
        double left = 255, right = 0;
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!art::OnLowerRim(x, y, w, h)) continue;
                ++rim;
                const int c = s->Pic.At(x, top + y);
                if (c < 154 || c > 170 || c == KeyColour) continue;
                ++dark;
                EXPECT_GT(0x80 - Luma(c), 50) << "sprite " << tile << " melts at " << x << "," << y << " in " << c;
                if (x < w / 2) left = std::min(left, Luma(c));
                else right = std::max(right, Luma(c));
            }
        if (std::find(paved.begin(), paved.end(), tile) == paved.end()) continue;
        EXPECT_GE(2 * dark, rim) << "sprite " << tile << " has little of a foot";
        EXPECT_LE(right, left) << "sprite " << tile << " is darker on its lit lower side";
    }
}

}  // namespace
TEST(SpriteSets, GreyPlatesCloseWithADarkLowerRimDarkestOnTheRight) {
    // A grey lot edged one step darker melts into a light grey wallpaper. From the medium size
    // up a concrete, paving or asphalt plate of any width keeps a rim along its two lower
    // sides in the dark greys 166..168, two steps or more under its fill, and its lower
    // right side (turned from the light) is darker than its lower left.
    for (int tileW : {16, 32})
        for (int cells = 1; cells <= 3; ++cells)
            for (int16_t fill : {155, 157, 159, 162, 164, 165}) {
                art::Scene scene;
                scene.TileW = tileW;
                scene.TileH = tileW / 2;
                scene.Cells = cells;
                scene.Rim = true;
                art::Build b(scene);
                b.Ground(art::GroundKind::Solid, fill, fill, fill);
                const art::Picture pic = art::RenderScene(scene);
                const int w = tileW * cells, h = w / 2, top = pic.Height - h;
                double left = 0, right = 0;
                for (int y = h / 2; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if (!art::OnLowerRim(x, y, w, h)) continue;
                        const int c = pic.At(x, top + y);
                        EXPECT_TRUE(c >= 166 && c <= 168) << tileW << "x" << cells << " fill " << fill << " rim " << c << " at " << x << "," << y;
                        EXPECT_LT(Luma(c), Luma(fill) - 20) << tileW << "x" << cells << " fill " << fill << " rim a step from its fill";
                        (x >= w / 2 ? right : left) = Luma(c);
                    }
                EXPECT_LT(right, left) << tileW << "x" << cells << " fill " << fill << " is no darker on its lower right";
            }
}

TEST(SpriteSets, IndustrialAndPlazaLotsHoldTheirEdgeOnALightGreyDesktop) {
    // Works, warehouses and factories stand on grey yards and towers on pale plazas: along
    // their footprints' two lower sides every grey pixel is a dark grey well apart from a
    // light grey wallpaper, so a block of them does not melt into it.
    const double wallpaper = 0x9C;
    for (int z = 1; z < 3; ++z)
        for (auto [first, last] : {std::pair{132, 135}, std::pair{148, 165}, std::pair{178, 193}}) {
            for (int tile = first; tile <= last; ++tile) {
                const StoredSprite* s = Sprite(tile + Offsets[z]);
                ASSERT_NE(s, nullptr) << tile + Offsets[z];
                const int w = s->Width, h = w / 2, top = s->Height - h;
                for (int y = h / 2; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if (!art::OnLowerRim(x, y, w, h)) continue;
                        const int c = s->Pic.At(x, top + y);
                        if (c < 154 || c > 170) continue;
                        EXPECT_GT(wallpaper - Luma(c), 60) << "sprite " << tile + Offsets[z] << " rim " << c << " at " << x << "," << y;
                    }
            }
        }
}

}  // namespace gw

namespace gw {
namespace {

// What a heap of rubble leaves on its lot, off the lower rim: pixels of anything but the
// bare dirt and weeds (slabs, beams, dust, scorch), of grey slabs alone, and of weeds.
struct LotDebris {
    int Debris = 0, Grey = 0, Green = 0;
};

LotDebris DebrisOf(const art::Picture& pic, int tileW) {
    LotDebris d;
    const int h = tileW / 2, top = pic.Height - h;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            const int c = pic.At(x, y);
            if (c == TransparentPixel) continue;
            if (y >= top && art::OnLowerRim(x, y - top, tileW, h)) continue;
            const bool dirt = y >= top && (c == 119 || c == 121 || c == 127), weed = c >= 64 && c <= 74;
            d.Debris += !dirt && !weed;
            d.Grey += c >= 157 && c <= 168 && c != 161;
            d.Green += weed;
        }
    return d;
}

TEST(SpriteSets, RubbleClearsStageByStageToALevelledLot) {
    // The four stages of a cleared lot must tell apart at a glance: the heap and its scorch
    // shrink from the first stage to the third and are gone from the fourth, which shows
    // weeds instead.
    for (int z = 1; z < 3; ++z) {
        LotDebris d[5];
        for (int stage = 1; stage <= 4; ++stage) {
            const StoredSprite* s = Sprite(stage + Offsets[z]);
            ASSERT_NE(s, nullptr);
            d[stage] = DebrisOf(s->Pic, TileW[z]);
        }
        for (int stage = 1; stage < 4; ++stage) {
            EXPECT_GT(d[stage].Debris * 3, d[stage + 1].Debris * 4) << "size " << z << " stage " << stage;
            EXPECT_EQ(d[stage].Green, 0) << "size " << z << " stage " << stage << " grows weeds";
        }
        EXPECT_EQ(d[4].Grey, 0) << "size " << z << ": the levelled lot keeps its slabs";
        EXPECT_GT(d[3].Grey, 0) << "size " << z << ": no blocks are left at the third stage";
        EXPECT_GT(d[4].Green, 0) << "size " << z << ": the levelled lot has no weed";
    }
}

TEST(SpriteSets, RubbleStagesDifferInMuchOfTheirLot) {
    // Stages that share one lump in one place read as one sprite: any two stages differ in
    // at least a quarter of the footprint's pixels, at every size.
    for (int z = 0; z < 3; ++z)
        for (int a = 1; a <= 4; ++a)
            for (int b = a + 1; b <= 4; ++b) {
                const art::Picture& p = Sprite(a + Offsets[z])->Pic;
                const art::Picture& q = Sprite(b + Offsets[z])->Pic;
                const int w = TileW[z], h = w / 2;
                int differ = 0, area = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if (!art::InDiamond(x, y, w, h)) continue;
                        ++area;
                        differ += p.At(x, p.Height - h + y) != q.At(x, q.Height - h + y);
                    }
                EXPECT_GE(differ * 4, area) << "size " << z << ": stages " << a << " and " << b << " look alike";
            }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// The lumps of broken stuff on a small rubble lot (slab greys and charred wood, touching
// side by side or above one another), by their sizes, largest first.
std::vector<int> SmallRubbleLumps(const art::Picture& pic) {
    auto debris = [&](int x, int y) {
        const int c = pic.At(x, y);
        return (c >= 157 && c <= 168 && c != 161) || (c >= 129 && c <= 131);
    };
    std::vector<char> seen(pic.Pixels.size(), 0);
    std::vector<int> sizes;
    for (int y0 = 0; y0 < pic.Height; ++y0)
        for (int x0 = 0; x0 < pic.Width; ++x0) {
            if (seen[y0 * pic.Width + x0] || !debris(x0, y0)) continue;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[y0 * pic.Width + x0] = 1;
            int n = 0;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                ++n;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= pic.Width || v >= pic.Height || seen[v * pic.Width + u] || !debris(u, v)) continue;
                    seen[v * pic.Width + u] = 1;
                    todo.push_back({u, v});
                }
            }
            sizes.push_back(n);
        }
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

TEST(SpriteSets, SmallRubbleStagesAreFourShapes) {
    // At 8x4 two grey heaps of slightly different speckle are one sprite: the fresh ruin is
    // one heap over most of the lot; then a low heap with one block apart from it; then two
    // small blocks apart; then nothing but dirt (and a weed).
    const std::vector<int> fresh = SmallRubbleLumps(Sprite(1)->Pic), carted = SmallRubbleLumps(Sprite(2)->Pic),
                           last = SmallRubbleLumps(Sprite(3)->Pic), bare = SmallRubbleLumps(Sprite(4)->Pic);
    ASSERT_EQ(fresh.size(), 1u) << "the fresh heap is in pieces";
    EXPECT_GE(fresh[0], 12) << "the fresh heap does not cover the lot";
    ASSERT_EQ(carted.size(), 2u) << "the carted heap is not a heap and a block";
    EXPECT_GE(carted[0], 4) << "the carted heap is no heap";
    EXPECT_LE(carted[0], 8) << "the carted heap is as big as the fresh one";
    EXPECT_LE(carted[1], 3) << "the carted heap's block is a second heap";
    ASSERT_EQ(last.size(), 2u) << "the last stage does not leave two blocks";
    EXPECT_LE(last[0], 3) << "the last stage leaves a heap";
    EXPECT_TRUE(bare.empty()) << "the levelled lot keeps its rubble";
}

}  // namespace
}  // namespace gw
