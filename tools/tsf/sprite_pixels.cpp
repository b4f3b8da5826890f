// Sprite pixel data read the way the draws read it, and the reasons data may not be drawn.
#include <string>

#include "assets/sprite_check.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

// Formats may use only %ld, at most three times; arguments a format does not use are ignored. Text
// beyond 199 characters is cut off.
std::string Text(const char* format, long a, long b = 0, long c = 0) {
    char line[200];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// The fault in words; row is the row being read, or the next one between rows.
std::string DescribeFault(const SpriteRecord& r, const SpriteCursor& c) {
    // Between rows c.Row is still the last row read, so next is both the number of the row about
    // to start and the count of rows done: after row 9, a bad row start is reported for row 10 and
    // an early end as "after 10 rows".
    const long at = static_cast<long>(r.At), count = r.Count, row = c.Row, next = c.Row + 1;
    switch (r.Fault) {
        case SpriteFault::NoFault: return "";
        case SpriteFault::NoHeight: return "it is 0 pixels high";
        case SpriteFault::NoData: return "it has no pixel data";
        case SpriteFault::NoEnd:
            return Text("the data ends after %ld bytes without the sprite end record (0, 2)", long(c.Size));
        case SpriteFault::EndCount: return Text("the sprite end record at byte %ld has count %ld instead of 0", at, count);
        case SpriteFault::EndRows: return Text("it ends after %ld rows but is %ld pixels high", next, c.Height);
        case SpriteFault::FirstNotRow: return "it does not begin with a row start record";
        case SpriteFault::NotRowOrEnd:
            return Text("after row %ld, byte %ld holds opcode %ld where a row start or the sprite end belongs", next, at,
                        r.Opcode);
        case SpriteFault::TooManyRows: return Text("it has more rows than its height of %ld", c.Height);
        case SpriteFault::OddRowCount: return Text("row %ld: its row start counts an odd number of bytes (%ld)", next, count);
        case SpriteFault::RowTooLong: return Text("row %ld: its row start counts %ld bytes, more than 253", next, count);
        // The 2 bytes of the row start itself are not counted as left: with 100 bytes of data and
        // the record at byte 90, 100 - 92 = 8 remain.
        case SpriteFault::RowPastData:
            return Text("row %ld: its row start counts %ld bytes but only %ld are left", next, count,
                        long(c.Size - (r.At + 2)));
        case SpriteFault::RecordCutOff: return Text("row %ld: its last record is cut off by the row's byte count", row);
        case SpriteFault::NoOpCount:
            return Text("row %ld: a no-op record at byte %ld has count %ld instead of 0", row, at, count);
        case SpriteFault::RunPastRow:
            return Text("row %ld: a run of %ld pixels at byte %ld goes past the end of the row", row, count, at);
        case SpriteFault::RowStartInRow:
        case SpriteFault::EndInRow:
            // Joined by hand because Text takes numbers only, and the two faults differ in a word.
            return "row " + std::to_string(row) + ": a " + (r.Fault == SpriteFault::RowStartInRow ? "row start" : "sprite end") +
                   " record at byte " + std::to_string(at) + " lies inside the bytes the row counts";
        case SpriteFault::UnknownOpcode: return Text("row %ld: unknown opcode %ld at byte %ld", row, r.Opcode, at);
        case SpriteFault::RowTooWide:
            return Text("row %ld: its runs cover %ld pixels, more than the width of %ld", row, count, c.Width);
        // Leaves the switch for the general sentence below, which also serves any value without a
        // case.
        case SpriteFault::Unreadable: break;
    }
    return "the pixel data is not well formed";
}

}  // namespace

// Every pixel starts out transparent, so only literal runs have to be copied; whatever the data
// skips or never reaches stays transparent.
SpritePicture DecodeSprite(const uint8_t* data, std::size_t size, int width, int height) {
    SpritePicture sprite;
    sprite.Width = width;
    sprite.Height = height;
    sprite.Pixels.assign(static_cast<std::size_t>(width) * height, TransparentPixel);
    SpriteCursor cursor = StartSpriteWalk(data, size, width, height);
    for (;;) {
        SpriteRecord r = NextSpriteRecord(cursor);
        // A fault ends the walk just as the end record does, and the pixels decoded so far are
        // returned without an error. Callers that need the reason use DescribeSpriteFault.
        if (r.Step == SpriteStep::End || r.Step == SpriteStep::Fault) break;
        if (r.Step != SpriteStep::Literal) continue;
        // The cursor is read after the step, when it stands on the record's row. In a sprite 10
        // pixels wide, row 2 and column 3 give index 23.
        int16_t* to = &sprite.Pixels[static_cast<std::size_t>(cursor.Row) * width + r.Column];
        for (unsigned i = 0; i < r.Count; ++i) to[i] = r.Pixels[i];
    }
    return sprite;
}

// An empty string means that no fault was found. The size limits are tested before any data is
// walked, and a sprite of exactly the largest size passes. That message is joined from two parts
// because it holds four numbers and Text takes three.
std::string DescribeSpriteFault(const uint8_t* data, std::size_t size, int width, int height) {
    if (width > MaxSpriteWidth || height > MaxSpriteHeight)
        return Text("it is %ld x %ld pixels, larger than any sprite the saver draws (", width, height) +
               Text("%ld x %ld at most)", MaxSpriteWidth, MaxSpriteHeight);
    SpriteCursor cursor = StartSpriteWalk(data, size, width, height);
    SpriteRecord r = FindSpriteFault(cursor);
    // DescribeFault gets the same cursor as the search, since it takes the row number, the data
    // size and the sprite's measures from there.
    return r.Step == SpriteStep::End ? "" : DescribeFault(r, cursor);
}

}  // namespace gw
