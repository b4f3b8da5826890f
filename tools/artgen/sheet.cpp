/*
 * Reads sprite containers back and lays their sprites out on a labelled PNG sheet. The index of
 * each container leads to the coded bytes, which are decoded into pictures, placed on shelves in
 * two passes and copied onto one large picture. Pixels stay palette indices the whole way and
 * become RGB only when the PNG is written.
 */
#include <algorithm>
#include <cstdio>
#include <map>

#include "assets/container_writer.h"
#include "assets/sprite_format.h"
#include "png/png_file.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sets.h"

namespace gw::art {
namespace {

// Takes the most significant byte first, so 0x01 0xF4 gives 500; the result holds at most four
// bytes.
uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Digits 3 x 5, a row per byte from the top, bit 2 the left column.
const uint8_t Digits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                               {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                               {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// The number must not be negative, as a minus sign has no glyph to index. Pixels past the right or
// bottom edge are dropped.
void Label(Picture& pic, int x, int y, int number, int16_t colour) {
    std::string s = std::to_string(number);
    for (char ch : s) {
        const uint8_t* g = Digits[ch - '0'];
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (g[r] & (4 >> c) && x + c < pic.Width && y + r < pic.Height) pic.At(x + c, y + r) = colour;
        // Three columns of digit and one of gap.
        x += 4;
    }
}

}  // namespace

// Returns true only when the walk reaches its end record. On a fault, out keeps the pixels decoded
// up to then. Pixels that no literal record covers stay transparent.
bool DecodeSprite(const uint8_t* data, std::size_t size, int width, int height, Picture& out) {
    out.Width = width;
    out.Height = height;
    out.Pixels.assign(static_cast<std::size_t>(width) * height, TransparentPixel);
    SpriteCursor cursor = StartSpriteWalk(data, size, width, height);
    for (;;) {
        SpriteRecord r = NextSpriteRecord(cursor);
        if (r.Step == SpriteStep::End) return true;
        if (r.Step == SpriteStep::Fault) return false;
        if (r.Step != SpriteStep::Literal) continue;
        for (unsigned i = 0; i < r.Count; ++i) out.At(r.Column + static_cast<int>(i), cursor.Row) = r.Pixels[i];
    }
}

bool WritePng(const Picture& pic, int scale, int16_t bg, const std::string& path) {
    const int w = pic.Width * scale, h = pic.Height * scale;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &rgb[static_cast<std::size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each source pixel: at scale 3, output columns 0 to 2 all
            // read column 0. A negative index takes bg instead.
            int c = pic.At(x / scale, y / scale);
            uint32_t colour = ProgramColours[c < 0 ? bg : c];
            row[x * 3] = static_cast<uint8_t>(colour >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(colour >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(colour);
        }
        rows.push_back(row);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string error;
    bool written = WriteRgbPng(f, w, h, rows, error);
    std::fclose(f);
    return written;
}

// Sprites are keyed by id, so when several sets hold the same id the last one that decodes is
// shown.
bool WriteContactSheet(const std::vector<std::vector<uint8_t>>& sets, int size, int scale, const std::string& path) {
    struct Item {
        int Id;
        Picture Pic;
    };
    std::map<int, Picture> sprites;
    const int lo = size * 500, hi = lo + 500;
    for (const auto& set : sets) {
        if (set.size() < 2) continue;
        int count = static_cast<int>(BigEndian(set.data(), 2));
        // Stops one short of the count because the last entry is the closing one, which only marks
        // where the last sprite's data ends.
        for (int k = 0; k + 1 < count; ++k) {
            const uint8_t* e = set.data() + 2 + 10 * k;
            int id = static_cast<int>(BigEndian(e, 2));
            // An entry is ten bytes: id, a four-byte offset, height, width. The next entry's
            // offset therefore sits at e + 12, and the gap between the two offsets is the sprite's
            // coded size.
            uint32_t off = BigEndian(e + 2, 4), next = BigEndian(e + 12, 4);
            int h = static_cast<int>(BigEndian(e + 6, 2)), w = static_cast<int>(BigEndian(e + 8, 2));
            if (id < lo || id >= hi || next <= off || next > set.size() || !IsShownTile(id % 500)) continue;
            Picture pic;
            if (DecodeSprite(set.data() + off, next - off, w, h, pic)) sprites[id] = pic;
        }
    }
    // Shelves of sprites in id order, each with its tile id under it.
    const int sheetW = size == 0 ? 400 : (size == 1 ? 700 : 1200);
    const int pad = 6, labelH = 8;
    std::vector<std::pair<int, int>> at;  // x, y of each sprite in map order
    int x = pad, y = pad, shelf = 0;
    for (auto& [id, pic] : sprites) {
        // At least 12 pixels wide, so that a three-digit label (3 x 4) does not run into its
        // neighbour.
        int w = std::max(pic.Width, 12);
        if (x + w + pad > sheetW) {
            x = pad;
            y += shelf + labelH + pad;
            shelf = 0;
        }
        at.push_back({x, y});
        shelf = std::max(shelf, pic.Height);
        x += w + pad;
    }
    Picture sheet;
    sheet.Width = sheetW;
    sheet.Height = y + shelf + labelH + pad;
    sheet.Pixels.assign(static_cast<std::size_t>(sheet.Width) * sheet.Height, 124);
    // Second pass: sprites sit on the bottom of their shelf.
    std::size_t i = 0;
    int shelfY = -1, shelfH = 0;
    // A shelf's height is known only after its last sprite, so it is gathered here from the
    // recorded positions; a change of y starts a new shelf. With no sprites this holds a single 0
    // and the sheet is just its margins.
    std::vector<int> shelfHeights;
    {
        int curY = -1, h = 0;
        std::size_t k = 0;
        for (auto& [id, pic] : sprites) {
            if (at[k].second != curY) {
                if (curY >= 0) shelfHeights.push_back(h);
                curY = at[k].second;
                h = 0;
            }
            h = std::max(h, pic.Height);
            ++k;
        }
        shelfHeights.push_back(h);
    }
    int shelfIndex = -1;
    for (auto& [id, pic] : sprites) {
        auto [px, py] = at[i++];
        if (py != shelfY) {
            shelfY = py;
            shelfH = shelfHeights[++shelfIndex];
        }
        // On a shelf 40 rows high, a 16-row sprite starts 24 rows below the shelf's top.
        int top = py + shelfH - pic.Height;
        for (int r = 0; r < pic.Height; ++r)
            for (int c = 0; c < pic.Width; ++c)
                if (pic.At(c, r) != TransparentPixel) sheet.At(px + c, top + r) = pic.At(c, r);
        Label(sheet, px, py + shelfH + 2, id % 500, 154);
    }
    return WritePng(sheet, scale, 124, path);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the test so that it runs even after a short write; buffered bytes
    // may fail only at that point.
    return std::fclose(f) == 0 && ok;
}

}  // namespace gw::art
