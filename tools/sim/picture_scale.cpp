#include "tools/sim/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace gw {

namespace {

// The picture's pixels from first to last (inclusive) under new pixels index..index+1, for a
// picture `size` long shown `scaled` long and moved `offset` towards its start.
void Span(int index, double step, double offset, int size, int& first, int& last) {
    double from = offset + index * step, to = from + step;
    first = std::clamp(static_cast<int>(from), 0, size - 1);
    // A pixel counts when the new pixel covers more than a sliver of it.
    last = std::clamp(static_cast<int>(to - 1e-6), first, size - 1);
}

}  // namespace

std::vector<uint8_t> CoverFrame(const std::vector<uint8_t>& rgb, int width, int height, int frameWidth,
                                int frameHeight) {
    // One picture pixel is `step` new pixels across, the same both ways; the longer side spills.
    double step = std::min(static_cast<double>(width) / frameWidth, static_cast<double>(height) / frameHeight);
    double left = (width - frameWidth * step) / 2, top = (height - frameHeight * step) / 2;
    std::vector<uint8_t> out(static_cast<std::size_t>(frameWidth) * frameHeight * 3);
    std::vector<int> firstX(frameWidth), lastX(frameWidth);
    for (int x = 0; x < frameWidth; ++x) Span(x, step, left, width, firstX[x], lastX[x]);
    for (int y = 0; y < frameHeight; ++y) {
        int firstY, lastY;
        Span(y, step, top, height, firstY, lastY);
        for (int x = 0; x < frameWidth; ++x) {
            unsigned long sum[3] = {0, 0, 0}, count = 0;
            for (int sy = firstY; sy <= lastY; ++sy)
                for (int sx = firstX[x]; sx <= lastX[x]; ++sx, ++count) {
                    const uint8_t* p = &rgb[(static_cast<std::size_t>(sy) * width + sx) * 3];
                    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
                }
            uint8_t* q = &out[(static_cast<std::size_t>(y) * frameWidth + x) * 3];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

void EnlargeRow(const uint8_t* row, int width, int scale, uint8_t* out) {
    if (scale == 1) {
        std::memcpy(out, row, static_cast<std::size_t>(width));
        return;
    }
    for (int x = 0; x < width; ++x, out += scale) std::memset(out, row[x], static_cast<std::size_t>(scale));
}

}  // namespace gw
