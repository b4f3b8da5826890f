// Pictures for people that show the colour cycling: a field of roads with their traffic,
// and any indexed frame, written as GIFs whose frames differ only in their palettes.
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "tools/artgen/art.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

// The colour-cycling steps of the program palette: which entry each one takes its colour from.
const int RotatingTable[49] = {1,  2,  3,  4,  5,  6,  7,  0,  9,  10, 11, 12, 13, 14, 15, 8,  17,
                               18, 19, 20, 21, 22, 23, 16, 25, 26, 27, 24, 28, 36, 29, 30, 31, 32,
                               33, 34, 35, 40, 37, 38, 39, 48, 41, 42, 43, 44, 45, 46, 47};
const int BlinkingTable[10] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8};

// Advances the palette one step in place, touching only entries 171..219 and 224..233. Entry 178
// takes the colour of 171, while 213 takes that of 212, as the later groups turn the other way.
// Every group has 1, 2, 4 or 8 entries, so eight calls restore the starting palette.
void CycleOnce(uint32_t* colours) {
    uint32_t old[49];
    // A copy is needed because the loop overwrites entry 171 first, and entry 178 still needs its
    // old colour.
    std::memcpy(old, colours + 171, sizeof(uint32_t) * 49);
    for (int i = 0; i < 49; ++i) colours[171 + i] = old[RotatingTable[i]];
    std::memcpy(old, colours + 224, sizeof(uint32_t) * 10);
    for (int i = 0; i < 10; ++i) colours[224 + i] = old[BlinkingTable[i]];
}

// Bit d of the mask is set for a road in Neighbour's direction d. A dead end gets the straight
// piece, so masks 1, 4 and 5 all give 30.
int RoadPieceByMask(int mask) {
    static const int Pieces[16] = {0, 30, 29, 38, 30, 30, 35, 39, 29, 37, 29, 42, 36, 41, 40, 43};
    return Pieces[mask & 15];
}

// Odd rows lie half a tile to the right, so the column changes on every second step: up-right from
// row 20, column 0 is row 19, column 0, then row 18, column 1. Off the field it returns false with
// row and col untouched, so a walk ends on its last valid cell.
bool Neighbour(int d, int& row, int& col, int rows, int cols) {
    int r = row + (d < 2 ? -1 : 1), c = col;
    bool odd = r & 1;
    if (d == 0 && odd) c = col - 1;
    if (d == 1 && !odd) c = col + 1;
    if (d == 2 && !odd) c = col + 1;
    if (d == 3 && odd) c = col - 1;
    if (r < 0 || r >= rows || c < 0 || c >= cols) return false;
    row = r;
    col = c;
    return true;
}

}  // namespace

// All roads are marked before any cell is drawn, since a cell's piece depends on neighbours
// painted later.
Picture RoadSample(int zoom) {
    const int tileW = 8 << zoom, tileH = tileW / 2;
    const int rows = 22, cols = 6;
    std::vector<int> road(rows * cols, 0);
    auto walk = [&](int row, int col, int d, int steps) {
        road[row * cols + col] = 1;
        for (int i = 0; i < steps && Neighbour(d, row, col, rows, cols); ++i) road[row * cols + col] = 1;
        return std::pair<int, int>{row, col};
    };
    // Two crossing avenues, a loop with four corners and a T-junction off it.
    walk(20, 0, 1, 11);
    walk(2, 0, 2, 11);
    auto [r1, c1] = walk(14, 1, 1, 4);
    auto [r2, c2] = walk(r1, c1, 2, 4);
    auto [r3, c3] = walk(r2, c2, 3, 4);
    walk(r3, c3, 0, 4);
    // Only one of the two steps happens: after row 13, column 5 the next column would be 6,
    // outside the field.
    walk(r2, c2, 1, 2);
    Picture pic;
    pic.Width = cols * tileW;
    pic.Height = rows * tileH / 2 + tileH;
    pic.Pixels.assign(static_cast<std::size_t>(pic.Width) * pic.Height, TransparentPixel);
    static const int OverlayOf[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 2, 1, 2};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int mask = 0;
            if (road[r * cols + c])
                for (int d = 0; d < 4; ++d) {
                    int nr = r, nc = c;
                    if (Neighbour(d, nr, nc, rows, cols) && road[nr * cols + nc]) mask |= 1 << d;
                }
            // A road cell without neighbours would get piece 0 and turn into a lot; mask 2 makes
            // it a straight.
            int piece = road[r * cols + c] ? RoadPieceByMask(mask ? mask : 2) : 0;
            Picture cell = piece ? DrawRoad(tileW, RoadMask(piece)) : DrawZoneLot(tileW, 1 + 2 * ((r + c) % 3));
            Picture overlay = piece ? DrawRoadOverlay(tileW, OverlayOf[piece - 29]) : Picture{};
            // Rows advance by half a tile height and are painted back to front. With tileW 16,
            // column 1 starts at x 16 in row 0 and at 24 in row 1.
            int x = c * tileW - (r % 2 ? 0 : tileW / 2) + tileW / 2, bottom = r * tileH / 2 + tileH;
            for (int y = 0; y < cell.Height; ++y)
                for (int px = 0; px < cell.Width; ++px) {
                    int fx = x + px, fy = bottom - cell.Height + y;
                    if (fx < 0 || fx >= pic.Width || fy < 0 || cell.At(px, y) == TransparentPixel) continue;
                    pic.At(fx, fy) = cell.At(px, y);
                    int16_t o = overlay.Width ? overlay.At(px, y) : TransparentPixel;
                    if (o != TransparentPixel && pic.At(fx, fy) == 161) pic.At(fx, fy) = o;
                }
        }
    return pic;
}

bool WriteCyclingGif(const Picture& pic, int scale, int frames, const std::string& path) {
    int error = 0;
    // Opened here rather than by giflib so that the file gets the usual permissions.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    GifFileType* gif = EGifOpenFileHandle(dup(fileno(file)), &error);
    if (!gif) {
        std::fclose(file);
        return false;
    }
    EGifSetGifVersion(gif, true);
    const int w = pic.Width * scale, h = pic.Height * scale;
    uint32_t colours[256];
    std::copy(ProgramColours, ProgramColours + 256, colours);
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    auto fill = [&] {
        for (int i = 0; i < 256; ++i)
            map->Colors[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                              static_cast<GifByteType>(colours[i])};
    };
    fill();
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 124, map) == GIF_OK;
    const unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> line(w);
    for (int f = 0; f < frames && ok; ++f) {
        const unsigned char control[4] = {0, 10, 0, 0};  // 100 ms, the saver's cycling pace
        // Goes before the image it times. Its zero flags declare no transparent index, which is
        // why empty pixels need a colour below.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        fill();
        ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
        for (int y = 0; y < h && ok; ++y) {
            for (int x = 0; x < w; ++x) {
                // Whole-number enlargement: at scale 2, columns 4 and 5 both read source column 2.
                int c = pic.At(x / scale, y / scale);
                line[x] = static_cast<GifPixelType>(c < 0 ? 124 : c);
            }
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
        // Cycling after the frame lets frame 0 show the untouched palette. A frame count divisible
        // by 8 loops without a jump in colour.
        CycleOnce(colours);
    }
    GifFreeMapObject(map);
    // The close is tested first so that it runs even after a failed write; swapping the operands
    // would skip it.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;  // closes its own copy of the descriptor
    std::fclose(file);
    return ok;
}

}  // namespace gw::art
