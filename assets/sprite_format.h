// The run-length sprite format and its one walker.
//
// A sprite's pixel data is a list of two-byte records (count, opcode). Each row opens with a
// RowStart whose count is the number of bytes of the row's records that follow it; inside a
// row, SkipRun leaves count pixels alone, LiteralRun is followed by count pixel bytes (padded
// to an even number) and NoOp, count 0, does nothing. The data ends with the record 0,
// EndOfSprite after the last row.
#pragma once
#include <cstddef>
#include <cstdint>

namespace gw {

// Record opcodes of the sprite pixel format.
enum SpriteOpcode : uint8_t { NoOp = 0, RowStart = 1, EndOfSprite = 2, SkipRun = 3, LiteralRun = 4 };

// The longest row a RowStart can count: the stored format keeps rows within 253 bytes.
constexpr unsigned LongestSpriteRow = 253;

// What the walker hands out. NoOp records are taken in stride and never handed out.
enum class SpriteStep : uint8_t { Row, Skip, Literal, End, Fault };

// The rule a record breaks, when the step is a Fault.
enum class SpriteFault : uint8_t {
    NoFault,
    Unreadable,         // no data or a negative width
    NoHeight,           // the sprite is 0 pixels high
    NoData,             // not even one record
    NoEnd,              // the data ends without the sprite end record
    EndCount,           // the sprite end record's count is not 0
    EndRows,            // the sprite ends before or after its height
    FirstNotRow,        // the first record is not a RowStart
    NotRowOrEnd,        // a record between rows is neither a RowStart nor the sprite end
    TooManyRows,        // a RowStart after the last row
    OddRowCount,        // a RowStart counts an odd number of bytes
    RowTooLong,         // a RowStart counts more than LongestSpriteRow bytes
    RowPastData,        // a RowStart counts more bytes than are left
    RecordCutOff,       // a row's last record is cut off by the row's byte count
    NoOpCount,          // a NoOp with a count
    RunPastRow,         // a literal run's pixels go past the end of the row
    RowStartInRow,      // a RowStart inside the bytes a row counts
    EndInRow,           // the sprite end inside the bytes a row counts
    UnknownOpcode,      // an opcode the format does not have, inside a row
    RowTooWide,         // a row's runs cover more pixels than the width
};

// A place in a sprite's records. A checking walk holds every record to the format as it is
// read; a trusted walk, over data that has passed the check, reads the records in order as the
// draws always have: a RowStart begins the next row wherever it stands and any record that is
// no run ends the sprite.
struct SpriteCursor {
    const uint8_t* Data;  // the sprite's first byte
    std::size_t Size;     // bytes the walk may read
    std::size_t Pos;      // offset of the next record
    std::size_t RowEnd;   // offset where the current row's bytes end; Pos == RowEnd between rows
    int Width;
    int Height;
    int Row;     // the current row, -1 before the first RowStart
    int Column;  // pixels of the current row covered so far: where the next run starts
    bool Checking;
};

// One step of the walk.
struct SpriteRecord {
    SpriteStep Step;
    SpriteFault Fault;      // with Step == Fault, else None
    unsigned Count;         // pixels of a run, bytes of a row, or the offending count
    uint8_t Opcode;         // the record's opcode
    int Column;             // first column of a run
    std::size_t At;         // offset of the record
    const uint8_t* Pixels;  // a literal run's pixel bytes
};

// A checking walk over size bytes of a width x height sprite, before its first record.
SpriteCursor StartSpriteWalk(const uint8_t* pixels, std::size_t size, int width, int height);
// A trusted walk over data that passed the check; it never hands out a Fault.
inline SpriteCursor StartTrustedSpriteWalk(const uint8_t* pixels, int width, int height) {
    return {pixels, SIZE_MAX, 0, 0, width, height, -1, 0, false};
}

// The next record of a checking walk, held to every rule of the format.
SpriteRecord NextCheckedRecord(SpriteCursor& cursor);

// The next record of checked data, read in order without bounds. The clipped draws follow it
// for every record, so it is here to be inlined.
inline SpriteRecord NextTrustedRecord(SpriteCursor& c) {
    for (;;) {
        const std::size_t at = c.Pos;
        const uint8_t count = c.Data[at];
        const uint8_t opcode = c.Data[at + 1];
        const int column = c.Column;
        c.Pos = at + 2;
        switch (opcode) {
            case NoOp:
                continue;
            case SkipRun:
                c.Column = column + count;
                return {SpriteStep::Skip, SpriteFault::NoFault, count, opcode, column, at, nullptr};
            case LiteralRun:
                c.Pos += count + (count & 1u);
                c.Column = column + count;
                return {SpriteStep::Literal, SpriteFault::NoFault, count, opcode, column, at, c.Data + at + 2};
            case RowStart:
                ++c.Row;
                c.Column = 0;
                c.RowEnd = c.Pos + count;
                return {SpriteStep::Row, SpriteFault::NoFault, count, opcode, 0, at, nullptr};
            default:
                c.Pos = at;
                return {SpriteStep::End, SpriteFault::NoFault, 0, opcode, 0, at, nullptr};
        }
    }
}

// Reads the next record; the walk is over at an End or a Fault.
inline SpriteRecord NextSpriteRecord(SpriteCursor& cursor) {
    return cursor.Checking ? NextCheckedRecord(cursor) : NextTrustedRecord(cursor);
}

// Leaves the rest of the current row, if any, and moves past the next rows by their RowStart
// counts without reading their runs, as a draw does above its clip; the cursor is then between
// rows. False, with the cursor unchanged, when the data does not hold that many rows.
inline bool SkipSpriteRows(SpriteCursor& c, int rows) {
    std::size_t pos = c.RowEnd;
    for (int i = 0; i < rows; ++i) {
        if (c.Size - pos < 2 || c.Data[pos + 1] != RowStart || c.Size - (pos + 2) < c.Data[pos]) return false;
        pos += 2 + c.Data[pos];
    }
    c.Pos = c.RowEnd = pos;
    c.Row += rows;
    c.Column = 0;
    return true;
}

}  // namespace gw
