/*
 * Steps through coded sprite data one record at a time and checks each record before the cursor
 * moves past it. StartSpriteWalk sets the cursor before the first row; NextCheckedRecord hands out
 * the records within a row and turns to NextRowOrEnd once Pos reaches RowEnd. A fault leaves the
 * cursor at the faulty record. Callers must stop at the End record, as a further call would read
 * the bytes behind it.
 */
#include "assets/sprite_format.h"

namespace gw {

namespace {

SpriteRecord Fault(SpriteFault fault, std::size_t at, unsigned count = 0, uint8_t opcode = 0) {
    return {SpriteStep::Fault, fault, count, opcode, 0, at, nullptr};
}

// The record between two rows: a RowStart or the sprite end.
SpriteRecord NextRowOrEnd(SpriteCursor& c) {
    const std::size_t at = c.Pos;
    // Pos does not pass Size, so the subtraction cannot wrap round, whereas a sum could overflow.
    if (c.Size - at < 2) return Fault(at == 0 ? SpriteFault::NoData : SpriteFault::NoEnd, at);
    const uint8_t count = c.Data[at];
    const uint8_t opcode = c.Data[at + 1];
    if (opcode == EndOfSprite) {
        if (count != 0) return Fault(SpriteFault::EndCount, at, count, opcode);
        // Row is the index of the current row, so Row + 1 rows have started: a height of 3 needs
        // Row to be 2 here.
        if (c.Row + 1 != c.Height) return Fault(SpriteFault::EndRows, at, count, opcode);
        c.Pos = c.RowEnd = at + 2;
        return {SpriteStep::End, SpriteFault::NoFault, 0, opcode, 0, at, nullptr};
    }
    if (opcode != RowStart) return Fault(at == 0 ? SpriteFault::FirstNotRow : SpriteFault::NotRowOrEnd, at, count, opcode);
    if (c.Row + 1 == c.Height) return Fault(SpriteFault::TooManyRows, at, count, opcode);
    if (count & 1u) return Fault(SpriteFault::OddRowCount, at, count, opcode);
    if (count > LongestSpriteRow) return Fault(SpriteFault::RowTooLong, at, count, opcode);
    if (c.Size - (at + 2) < count) return Fault(SpriteFault::RowPastData, at, count, opcode);
    c.Pos = at + 2;
    c.RowEnd = c.Pos + count;
    ++c.Row;
    c.Column = 0;
    return {SpriteStep::Row, SpriteFault::NoFault, count, opcode, 0, at, nullptr};
}

}  // namespace

SpriteCursor StartSpriteWalk(const uint8_t* pixels, std::size_t size, int width, int height) {
    // Row starts at -1, and Pos equals RowEnd, so the first call goes straight to NextRowOrEnd.
    return {pixels, size, 0, 0, width, height, -1, 0, true};
}

SpriteRecord NextCheckedRecord(SpriteCursor& c) {
    if (c.Height < 1) return Fault(SpriteFault::NoHeight, c.Pos);
    if (!c.Data || c.Width < 0) return Fault(SpriteFault::Unreadable, c.Pos);
    // NoOps are read past here; any other record is handed out.
    while (c.Pos != c.RowEnd) {
        const std::size_t at = c.Pos;
        if (c.RowEnd - at < 2) return Fault(SpriteFault::RecordCutOff, at);
        const uint8_t count = c.Data[at];
        const uint8_t opcode = c.Data[at + 1];
        const int column = c.Column;
        switch (opcode) {
            case NoOp:
                if (count != 0) return Fault(SpriteFault::NoOpCount, at, count, opcode);
                c.Pos = at + 2;
                continue;
            case SkipRun:
                // The fault reports the column the run would reach, not the count byte: a skip of
                // 5 from column 8 in a width of 10 reports 13.
                if (column + count > c.Width) return Fault(SpriteFault::RowTooWide, at, column + count, opcode);
                c.Pos = at + 2;
                c.Column = column + count;
                return {SpriteStep::Skip, SpriteFault::NoFault, count, opcode, column, at, nullptr};
            case LiteralRun: {
                // An odd run is followed by a padding byte: a count of 3 takes 4 bytes but moves
                // the column by 3.
                const std::size_t bytes = count + (count & 1u);
                if (c.RowEnd - (at + 2) < bytes) return Fault(SpriteFault::RunPastRow, at, count, opcode);
                if (column + count > c.Width) return Fault(SpriteFault::RowTooWide, at, column + count, opcode);
                c.Pos = at + 2 + bytes;
                c.Column = column + count;
                // The record points into the caller's data without copying it, so that buffer must
                // outlive the record.
                return {SpriteStep::Literal, SpriteFault::NoFault, count, opcode, column, at, c.Data + at + 2};
            }
            case RowStart:
                return Fault(SpriteFault::RowStartInRow, at, count, opcode);
            case EndOfSprite:
                return Fault(SpriteFault::EndInRow, at, count, opcode);
            default:
                return Fault(SpriteFault::UnknownOpcode, at, count, opcode);
        }
    }
    return NextRowOrEnd(c);
}

}  // namespace gw
