// The about picture: a pale sky over a low skyline whose windows glow in the fire colours
// and whose masts carry warning lights, so the picture flickers while the about box cycles
// the palette.
#include <cmath>

#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

constexpr int AboutW = 484, AboutH = 316;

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

void Sky(Canvas8& c) {
    // Bands of paler blue towards the horizon, dithered where they meet.
    const uint8_t bands[4] = {85, 84, 83, 154};
    for (int y = 0; y < AboutH; ++y) {
        float t = y / static_cast<float>(AboutH) * 3.2f;
        int b = static_cast<int>(t);
        float f = t - b;
        for (int x = 0; x < AboutW; ++x) {
            int k = b;
            if (f > 0.75f && ((x + y) % 2 == 0) && k < 3) ++k;
            c.Set(x, y, bands[k > 3 ? 3 : k]);
        }
    }
    // A few clouds.
    const int clouds[][3] = {{70, 40, 30}, {360, 30, 38}, {250, 70, 24}, {440, 110, 20}};
    for (auto& cl : clouds)
        for (int y = -cl[2]; y <= cl[2]; ++y)
            for (int x = -cl[2] * 3; x <= cl[2] * 3; ++x) {
                float q = (x / 3.0f) * (x / 3.0f) + y * y * 4.0f;
                if (q < cl[2] * cl[2]) c.Set(cl[0] + x, cl[1] + y, 154);
            }
}

void Skyline(Canvas8& c) {
    // Buildings stand on a strip of grass at the bottom.
    int x = 0;
    uint32_t seed = 108;
    while (x < AboutW) {
        seed = seed * 214013u + 2531011u;
        int w = 18 + (seed >> 16) % 26;
        seed = seed * 214013u + 2531011u;
        int h = 22 + (seed >> 16) % 40;
        int top = AboutH - 10 - h;
        uint8_t wall = (x / 7) % 3 == 0 ? 158 : ((x / 7) % 3 == 1 ? 160 : 157);
        c.Fill(x, top, x + w - 2, AboutH - 10, wall);
        c.Fill(x + w - 2, top + 2, x + w, AboutH - 10, 163);  // a shaded side
        for (int wy = top + 4; wy < AboutH - 14; wy += 6)
            for (int wx = x + 3; wx < x + w - 5; wx += 5) {
                seed = seed * 214013u + 2531011u;
                uint8_t glow = static_cast<uint8_t>(195 + (seed >> 16) % 4);
                c.Fill(wx, wy, wx + 2, wy + 3, glow);
            }
        // The tall ones carry a mast with a warning light, which blinks in the about box.
        if (h > 50) {
            c.Fill(x + w / 2 - 1, top - 9, x + w / 2, top, 163);
            c.Fill(x + w / 2 - 2, top - 11, x + w / 2 + 1, top - 9, 224);
        }
        x += w;
    }
    // A tower crane over the roofs.
    const int mast = 400, jibY = AboutH - 96;
    c.Fill(mast, jibY, mast + 3, AboutH - 10, 163);
    c.Fill(mast - 30, jibY, mast + 60, jibY + 3, 163);
    c.Fill(mast - 30, jibY + 3, mast - 20, jibY + 9, 163);
    c.Fill(mast + 50, jibY + 3, mast + 51, jibY + 40, 163);
    c.Fill(mast + 47, jibY + 40, mast + 55, jibY + 46, 163);
    c.Fill(mast, jibY - 4, mast + 3, jibY, 224);
    c.Fill(0, AboutH - 10, AboutW, AboutH, 69);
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
