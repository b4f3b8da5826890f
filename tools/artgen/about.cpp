// The about picture: a calm sky with soft clouds over an isometric skyline drawn as the saver
// draws its city, in pale stone, cream and glass so that black credits stay legible over any
// of it. The picture keeps to a few colours: the stones share their roofs and edges,
// and the street takes the frame's dark grey. The text
// area is the picture inset by 18 pixels left and right and 16 top and bottom; only outside
// it, in the street along the bottom and in the side margins, do windows glow in the fire
// colours and beacons flicker while the about box cycles the palette.
#include <algorithm>
#include <cmath>

#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;
constexpr int TextX0 = 18, TextX1 = AboutW - 18, TextY0 = 16, TextY1 = AboutH - 16;

struct Canvas8 {
    std::vector<uint8_t> Px = std::vector<uint8_t>(AboutW * AboutH, 83);
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < AboutW && y < AboutH) Px[y * AboutW + x] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
};

bool InText(int x, int y) { return x >= TextX0 && x < TextX1 && y >= TextY0 && y < TextY1; }

// A 4 x 4 ordered dither threshold in 0..15.
int Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

void Sky(Canvas8& c) {
    // Three pale tones from the zenith to the horizon, blended by an ordered dither so that
    // no band edge shows.
    const uint8_t tones[3] = {84, 83, 154};
    for (int y = 0; y < AboutH; ++y) {
        float t = std::min(1.999f, y / 250.0f * 2);
        int k = static_cast<int>(t);
        int f = static_cast<int>((t - k) * 16);
        for (int x = 0; x < AboutW; ++x) c.Set(x, y, tones[Bayer(x, y) < f ? k + 1 : k]);
    }
    // Heaped clouds: overlapping round puffs on a flat base, shaded on their undersides.
    struct Cloud {
        int X, Y, W;
    };
    const Cloud clouds[] = {{78, 58, 70}, {300, 40, 92}, {420, 118, 56}, {190, 132, 48}};
    for (const Cloud& cl : clouds) {
        const int puffs = 5;
        for (int y = cl.Y - cl.W; y <= cl.Y; ++y)
            for (int x = cl.X - cl.W; x <= cl.X + cl.W; ++x) {
                bool in = false;
                float lowest = 1e9f;
                for (int i = 0; i < puffs; ++i) {
                    float px = cl.X - cl.W * 0.7f + i * cl.W * 1.4f / (puffs - 1);
                    float r = cl.W * (i == 2 ? 0.36f : (i == 1 || i == 3 ? 0.28f : 0.2f));
                    float py = cl.Y - r * 0.55f;
                    float dx = x - px, dy = y - py;
                    if (dx * dx + dy * dy < r * r) {
                        in = true;
                        lowest = std::min(lowest, py + r * 0.35f);
                    }
                }
                if (!in) continue;
                bool shade = y > lowest || (y > lowest - 3 && Bayer(x, y) < 8);
                c.Set(x, y, shade ? 155 : 154);
            }
    }
}

// Tones of the skyline's stone, light to dark: top, left face, right face, and the row
// that grounds each roof's edge.
constexpr uint8_t Edge = 159;

// The skyline's materials, all pale enough under black text: grey stone, cream stone and
// pale glass, each with its top, faces, roof edge and the windows seen inside the text.
struct Stone {
    uint8_t Top, Left, Right, Edge, Glass;
};
constexpr Stone Stones[3] = {{155, 157, 158, 159, 84}, {154, 115, 116, 159, 84}, {154, 83, 84, 159, 84}};

// One isometric building: a box whose front corner stands at (fx, fy), with a left face wl
// and a right face wr pixels across and h pixels high, drawn on the 2:1 stair of the tiles.
void IsoBox(Canvas8& c, int fx, int fy, int wl, int wr, int h, uint32_t seed, bool beacon) {
    const Stone& stone = Stones[(seed >> 20) % 5 < 3 ? 0 : 1 + (seed >> 24) % 2];
    const uint8_t Top = stone.Top, Left = stone.Left, Right = stone.Right;
    auto glass = [&](int x, int y, uint32_t k) -> uint8_t {
        if (InText(x, y)) return stone.Glass;
        return static_cast<uint8_t>(195 + k % 4);
    };
    // Left face: x from fx - wl to fx, its foot rising by half a pixel per pixel to the left.
    for (int x = fx - wl; x < fx; ++x) {
        int foot = fy - (fx - 1 - x) / 2;
        for (int y = foot - h; y <= foot; ++y) c.Set(x, y, Left);
    }
    for (int x = fx; x < fx + wr; ++x) {
        int foot = fy - (x - fx) / 2;
        for (int y = foot - h; y <= foot; ++y) c.Set(x, y, Right);
    }
    // Windows on pairs of columns, rows counted from the foot: 2 x 3 with a storey of 7.
    for (int side = 0; side < 2; ++side) {
        int w = side ? wr : wl;
        for (int col = 3; col + 2 < w - 1; col += 4)
            for (int z = 4; z + 4 < h - 2; z += 7) {
                uint32_t k = seed * 31u + static_cast<uint32_t>(col * 7 + z * 13 + side);
                for (int dx = 0; dx < 2; ++dx) {
                    int x = side ? fx + col + dx : fx - 1 - col - dx;
                    int foot = side ? fy - (x - fx) / 2 : fy - (fx - 1 - x) / 2;
                    for (int dy = 0; dy < 3; ++dy) {
                        int y = foot - z - dy;
                        c.Set(x, y, glass(x, y, (k >> 3) ^ (k * 2654435761u >> 28)));
                    }
                }
            }
    }
    // The roof: the diamond over both faces, with a darker row along its front edges.
    const int top = fy - h;
    for (int x = fx - wl; x < fx + wr; ++x) {
        int front = x < fx ? top - (fx - 1 - x) / 2 : top - (x - fx) / 2;
        int back = x < fx - wl + wr ? top - wl / 2 - (x - (fx - wl)) / 2 : top - wr / 2 - (fx + wr - 1 - x) / 2;
        for (int y = back; y < front; ++y) c.Set(x, y, Top);
        c.Set(x, front, stone.Edge);
    }
    if (beacon) {
        int mx = fx - wl + wr;  // the roof's middle column
        int my = top - (wl + wr) / 4;
        for (int y = my - 12; y < my; ++y) c.Set(mx, y, Edge);
        c.Fill(mx - 1, my - 14, mx + 2, my - 12, InText(mx, my - 13) ? Edge : 197);
    }
}

void Skyline(Canvas8& c) {
    // The ground: a lawn and a street in front of the city, along the bottom.
    for (int y = 270; y < AboutH; ++y)
        for (int x = 0; x < AboutW; ++x)
            if (y >= 296) c.Set(x, y, y >= 306 && y < 312 ? 165 : 62);
    // Two rows of buildings, the far one first; heights and widths from a small generator,
    // the tallest standing in the margins beside the text, where their beacons may glow.
    uint32_t seed = 108;
    auto next = [&](uint32_t n) {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) % n;
    };
    for (int row = 0; row < 2; ++row) {
        int fy = row == 0 ? 300 : 309;
        int x = row == 0 ? -10 : 6;
        while (x < AboutW + 20) {
            int wl = 14 + 2 * static_cast<int>(next(8)), wr = 12 + 2 * static_cast<int>(next(7));
            int h = (row == 0 ? 40 : 20) + static_cast<int>(next(row == 0 ? 90 : 50));
            bool margin = x + wl < TextX0 + 4 || x + wl > TextX1 - 4;
            if (margin && row == 0) h = 150 + static_cast<int>(next(40));
            IsoBox(c, x + wl, fy, wl, wr, h, seed, h > 100);
            x += wl + wr + static_cast<int>(next(3)) * 2 + (row == 0 ? 2 : 14);
        }
    }
    // A tower crane over the roofs, in the margin at the right, its light flickering.
    const int mast = 470, jibY = 150;
    c.Fill(mast, jibY, mast + 2, 300, Edge);
    c.Fill(mast - 40, jibY, mast + 12, jibY + 2, Edge);
    c.Fill(mast + 8, jibY + 2, mast + 12, jibY + 7, Edge);
    c.Fill(mast - 1, jibY - 5, mast + 3, jibY - 2, 198);
}

void Frame(Canvas8& c) {
    for (int i = 0; i < 2; ++i) {
        c.Fill(0, i, AboutW, i + 1, 165);
        c.Fill(0, AboutH - 1 - i, AboutW, AboutH - i, 165);
        c.Fill(i, 0, i + 1, AboutH, 165);
        c.Fill(AboutW - 1 - i, 0, AboutW - i, AboutH, 165);
    }
}

void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<uint8_t> BuildAboutBitmap() {
    Canvas8 c;
    Sky(c);
    Skyline(c);
    Frame(c);
    const int stride = (AboutW + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride * AboutH);
    const uint32_t headerBytes = 14 + 40 + 256 * 4;
    std::vector<uint8_t> o;
    o.push_back('B');
    o.push_back('M');
    Put32(o, headerBytes + pixelBytes);
    Put32(o, 0);
    Put32(o, headerBytes);
    Put32(o, 40);
    Put32(o, AboutW);
    Put32(o, AboutH);  // positive: rows bottom-up
    Put16(o, 1);
    Put16(o, 8);
    Put32(o, 0);
    Put32(o, pixelBytes);
    Put32(o, 2835);
    Put32(o, 2835);
    Put32(o, 256);
    Put32(o, 0);
    for (uint32_t rgb : ProgramColours) {
        o.push_back(rgb & 0xFF);
        o.push_back((rgb >> 8) & 0xFF);
        o.push_back((rgb >> 16) & 0xFF);
        o.push_back(0);
    }
    for (int y = AboutH - 1; y >= 0; --y) {
        for (int x = 0; x < AboutW; ++x) o.push_back(c.Px[y * AboutW + x]);
        for (int p = AboutW; p < stride; ++p) o.push_back(0);
    }
    return o;
}

}  // namespace gw::art
