#include "assets/sprite_check.h"

namespace gw {

namespace {

// Walks one row's records from pos up to rowEnd; false when a record breaks the rules or
// the row passes the width.
bool CheckRow(const uint8_t* pixels, std::size_t pos, std::size_t rowEnd, int width) {
    long covered = 0;
    while (pos < rowEnd) {
        if (rowEnd - pos < 2) return false;
        uint8_t count = pixels[pos];
        uint8_t opcode = pixels[pos + 1];
        pos += 2;
        switch (opcode) {
            case NoOp:
                if (count != 0) return false;
                break;
            case SkipRun:
                covered += count;
                break;
            case LiteralRun: {
                std::size_t bytes = count + (count & 1u);
                if (rowEnd - pos < bytes) return false;
                pos += bytes;
                covered += count;
                break;
            }
            default:  // a RowStart, an EndOfSprite or an unknown opcode inside a row's count
                return false;
        }
        if (covered > width) return false;
    }
    return true;
}

}  // namespace

std::size_t WellFormedSpriteLength(const uint8_t* pixels, std::size_t size, int width, int height) {
    if (!pixels || width < 0 || height < 1 || width > MaxSpriteWidth || height > MaxSpriteHeight) return 0;
    std::size_t pos = 0;
    int rows = 0;
    for (;;) {
        if (size - pos < 2) return 0;
        uint8_t count = pixels[pos];
        uint8_t opcode = pixels[pos + 1];
        if (opcode == EndOfSprite) {
            if (count != 0 || rows != height) return 0;
            return pos + 2;
        }
        if (opcode != RowStart) return 0;
        if ((count & 1u) || count > 253 || rows == height) return 0;
        pos += 2;
        if (size - pos < count) return 0;
        if (!CheckRow(pixels, pos, pos + count, width)) return 0;
        pos += count;
        ++rows;
    }
}

bool IsWellFormedSprite(const uint8_t* pixels, std::size_t size, int width, int height) {
    return WellFormedSpriteLength(pixels, size, width, height) != 0;
}

}  // namespace gw
