// Sprite pixel data read the way the draws read it, and the reasons data may not be drawn.
#include <string>

#include "assets/sprite_check.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

std::string Text(const char* format, long a, long b = 0, long c = 0) {
    char line[200];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// The fault of one row's records from pos up to rowEnd, or empty.
std::string DescribeRowFault(const uint8_t* data, std::size_t pos, std::size_t rowEnd, int width, int row) {
    long covered = 0;
    while (pos < rowEnd) {
        if (rowEnd - pos < 2) return Text("row %ld: its last record is cut off by the row's byte count", row);
        uint8_t count = data[pos];
        uint8_t opcode = data[pos + 1];
        std::size_t at = pos;
        pos += 2;
        switch (opcode) {
            case NoOp:
                if (count != 0) return Text("row %ld: a no-op record at byte %ld has count %ld instead of 0", row, long(at), count);
                break;
            case SkipRun:
                covered += count;
                break;
            case LiteralRun: {
                std::size_t bytes = count + (count & 1u);
                if (rowEnd - pos < bytes)
                    return Text("row %ld: a run of %ld pixels at byte %ld goes past the end of the row", row, count, long(at));
                pos += bytes;
                covered += count;
                break;
            }
            case RowStart:
            case EndOfSprite:
                return "row " + std::to_string(row) + ": a " + (opcode == RowStart ? "row start" : "sprite end") +
                       " record at byte " + std::to_string(at) + " lies inside the bytes the row counts";
            default:
                return Text("row %ld: unknown opcode %ld at byte %ld", row, opcode, long(at));
        }
        if (covered > width)
            return Text("row %ld: its runs cover %ld pixels, more than the width of %ld", row, covered, width);
    }
    return "";
}

}  // namespace

SpritePicture DecodeSprite(const uint8_t* data, std::size_t size, int width, int height) {
    SpritePicture sprite;
    sprite.Width = width;
    sprite.Height = height;
    sprite.Pixels.assign(static_cast<std::size_t>(width) * height, TransparentPixel);
    int row = -1;
    long column = 0;
    std::size_t pos = 0;
    // Bounded by the data and the box even though the data is well formed: a picture is cheap
    // to get right either way.
    while (pos < size && size - pos >= 2) {
        uint8_t count = data[pos], opcode = data[pos + 1];
        pos += 2;
        if (opcode == RowStart) {
            ++row;
            column = 0;
            if (row >= height) break;
        } else if (opcode == SkipRun) {
            column += count;
        } else if (opcode == LiteralRun) {
            for (int i = 0; i < count && pos < size; ++i, ++pos, ++column)
                if (row >= 0 && column < width)
                    sprite.Pixels[static_cast<std::size_t>(row) * width + column] = data[pos];
            if (count & 1u) ++pos;
        } else if (opcode != NoOp) {
            break;
        }
    }
    return sprite;
}

std::string DescribeSpriteFault(const uint8_t* data, std::size_t size, int width, int height) {
    if (IsWellFormedSprite(data, size, width, height)) return "";
    if (height < 1) return "it is 0 pixels high";
    if (width > MaxSpriteWidth || height > MaxSpriteHeight)
        return Text("it is %ld x %ld pixels, larger than any sprite the saver draws (", width, height) +
               Text("%ld x %ld at most)", MaxSpriteWidth, MaxSpriteHeight);
    std::size_t pos = 0;
    int rows = 0;
    for (;;) {
        if (size - pos < 2) {
            return pos == 0 ? std::string("it has no pixel data")
                            : Text("the data ends after %ld bytes without the sprite end record (0, 2)", long(size));
        }
        uint8_t count = data[pos];
        uint8_t opcode = data[pos + 1];
        if (opcode == EndOfSprite) {
            if (count != 0) return Text("the sprite end record at byte %ld has count %ld instead of 0", long(pos), count);
            if (rows != height) return Text("it ends after %ld rows but is %ld pixels high", rows, height);
            break;
        }
        if (opcode != RowStart) {
            if (pos == 0) return "it does not begin with a row start record";
            return Text("after row %ld, byte %ld holds opcode %ld where a row start or the sprite end belongs", rows,
                        long(pos), opcode);
        }
        if (rows == height) return Text("it has more rows than its height of %ld", height);
        if (count & 1u) return Text("row %ld: its row start counts an odd number of bytes (%ld)", rows, count);
        if (count > 253) return Text("row %ld: its row start counts %ld bytes, more than 253", rows, count);
        pos += 2;
        if (size - pos < count)
            return Text("row %ld: its row start counts %ld bytes but only %ld are left", rows, count, long(size - pos));
        std::string fault = DescribeRowFault(data, pos, pos + count, width, rows);
        if (!fault.empty()) return fault;
        pos += count;
        ++rows;
    }
    // The check and this walk follow the same rules; should they ever part, the data is still
    // refused, as the loaders refuse it.
    return "the pixel data is not well formed";
}

}  // namespace gw
