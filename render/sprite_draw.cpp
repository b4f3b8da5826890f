#include "render/sprite_draw.h"

#include <cstring>

#include "assets/sprite_format.h"
#include "assets/sprite_table.h"

namespace gw {

DrawTargetState DrawTarget = {nullptr, 0, {0, 0, 0, 0}};

void SetDrawTarget(uint8_t* pixelOrigin, int32_t rowStep, const Rect& clip) {
    DrawTarget.PixelOrigin = pixelOrigin;
    DrawTarget.RowStep = rowStep;
    DrawTarget.ClipRect = clip;
}

void ResetClip() { DrawTarget.ClipRect = {0, 0, 0, 0}; }

namespace {

enum class DrawPath { Rejected, Fast, Clipped };

// The clipped decoders address a row from its column 0, which lies in the buffer even when
// the sprite starts left of it (cells of the first column do).
inline uint8_t* PixelAddress(int x, int y) {
    return DrawTarget.PixelOrigin + static_cast<intptr_t>(y - FrameOriginY) * DrawTarget.RowStep +
           (x - FrameOriginX);
}

DrawPath ChoosePath(const SpriteEntry& sprite, int x, int y) {
    if (!sprite.Pixels) return DrawPath::Rejected;
    const Rect& clip = DrawTarget.ClipRect;
    int right = x + sprite.Width;
    int bottom = y + sprite.Height;
    if (clip.right <= x || clip.left >= right || clip.bottom <= y || clip.top >= bottom) return DrawPath::Rejected;
    if (clip.top < y && clip.left < x && clip.bottom > bottom && clip.right > right) return DrawPath::Fast;
    return DrawPath::Clipped;
}

const SpriteEntry* LookUp(int id) {
    if (!Sprites.Entries || id < 0 || id >= SpriteCount) return nullptr;
    return &Sprites.Entries[id];
}

// Literal runs are copied in a few blocks whose number depends only on the run's size class:
// blocks from the start and blocks ending at the run's end, overlapping in the middle, so
// that no byte past the run is written or read and few branches are taken per run.
inline void Copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Copies 16 x n bytes from the start and the same from the end of a run of at least 16 x n.
template <unsigned Blocks>
inline void CopyEnds(uint8_t* to, const uint8_t* from, unsigned count) {
    for (unsigned k = 0; k < Blocks; ++k) Copy16(to + 16 * k, from + 16 * k);
    for (unsigned k = 1; k <= Blocks; ++k) Copy16(to + count - 16 * k, from + count - 16 * k);
}

inline void CopyRun(uint8_t* to, const uint8_t* from, unsigned count) {
    if (count >= 16) {
        if (count <= 32) return CopyEnds<1>(to, from, count);
        if (count <= 64) return CopyEnds<2>(to, from, count);
        if (count <= 128) return CopyEnds<4>(to, from, count);
        for (unsigned done = 0; done + 64 < count; done += 64) CopyEnds<2>(to + done, from + done, 64);
        return CopyEnds<2>(to + count - 64, from + count - 64, 64);
    }
    // Shorter runs: two copies of the largest size that fits, overlapping in the middle.
    if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else if (count >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + count - 2, from + count - 2, 2);
    } else if (count) {
        *to = *from;
    }
}

// Moves to the next row at a RowStart, taking in stride the skip that most rows begin with
// and the NoOp that stored sprites put after every skip.
inline const uint8_t* EnterRow(const uint8_t* data, uint8_t*& row, uint8_t*& at, int32_t step) {
    row += step;
    at = row;
    if (data[1] != SkipRun) return data;
    at += data[0];
    data += 2;
    return data[1] == NoOp ? data + 2 : data;
}

void DrawOpaqueFast(const uint8_t* data, int x, int y) {
    const int32_t step = DrawTarget.RowStep;
    uint8_t* row = PixelAddress(x, y) - step;
    uint8_t* at = row;
    for (;;) {
        const unsigned count = data[0];
        const uint8_t opcode = data[1];
        data += 2;
        if (opcode == LiteralRun) {
            CopyRun(at, data, count);
            at += count;
            data += count + (count & 1u);
            // A row's last run is followed by the next RowStart.
            if (data[1] == RowStart) data = EnterRow(data + 2, row, at, step);
        } else if (opcode == RowStart) {
            data = EnterRow(data, row, at, step);
        } else if (opcode == SkipRun) {
            at += count;
            if (data[1] == NoOp) data += 2;
        } else if (opcode != NoOp) {
            return;
        }
    }
}

// The clipped draws follow the format's walker: they are not the hot path, and the rows above
// the clip are passed by their RowStart counts.
SpriteCursor StartClippedWalk(const SpriteEntry& sprite, int y) {
    SpriteCursor cursor = StartTrustedSpriteWalk(sprite.Pixels, sprite.Width, sprite.Height);
    int topSkip = DrawTarget.ClipRect.top - y;
    if (topSkip > 0) SkipSpriteRows(cursor, topSkip);
    return cursor;
}

void DrawOpaqueClipped(const SpriteEntry& sprite, int x, int y) {
    const Rect& clip = DrawTarget.ClipRect;
    SpriteCursor cursor = StartClippedWalk(sprite, y);
    uint8_t* rowStart = nullptr;
    for (;;) {
        const SpriteRecord r = NextTrustedRecord(cursor);
        if (r.Step == SpriteStep::Literal) {
            int column = x + r.Column;
            int first = column < clip.left ? clip.left : column;
            int end = column + static_cast<int>(r.Count);
            if (end > clip.right) end = clip.right;
            if (first < end) std::memcpy(rowStart + first, r.Pixels + (first - column), end - first);
        } else if (r.Step == SpriteStep::Row) {
            if (y + cursor.Row >= clip.bottom) return;
            rowStart = PixelAddress(0, y + cursor.Row);
        } else if (r.Step != SpriteStep::Skip) {
            return;
        }
    }
}

// Each literal pixel is written only over the KeyColour and only inside the clip; mirrored,
// a sprite's column c lands at x + width - 1 - c.
template <bool Mirrored>
void DrawKeyedClipped(const SpriteEntry& sprite, int x, int y) {
    const Rect& clip = DrawTarget.ClipRect;
    SpriteCursor cursor = StartClippedWalk(sprite, y);
    uint8_t* rowStart = nullptr;
    for (;;) {
        const SpriteRecord r = NextTrustedRecord(cursor);
        if (r.Step == SpriteStep::Literal) {
            for (unsigned i = 0; i < r.Count; ++i) {
                int spriteColumn = r.Column + static_cast<int>(i);
                int c = Mirrored ? x + sprite.Width - 1 - spriteColumn : x + spriteColumn;
                if (c < clip.left || c >= clip.right) continue;
                uint8_t* at = rowStart + c;
                if (*at == KeyColour) *at = r.Pixels[i];
            }
        } else if (r.Step == SpriteStep::Row) {
            if (y + cursor.Row >= clip.bottom) return;
            rowStart = PixelAddress(0, y + cursor.Row);
        } else if (r.Step != SpriteStep::Skip) {
            return;
        }
    }
}

// The keyed draw of a sprite wholly inside the clip: the column advances left to right, or
// right to left from x + width when mirrored, and each literal pixel is written only over the
// KeyColour.
template <bool Mirrored>
void DrawKeyedFast(const uint8_t* data, int x, int y, int width) {
    int row = y - 1;
    const int startColumn = Mirrored ? x + width : x;
    uint8_t* rowStart = nullptr;
    int column = startColumn;
    for (;;) {
        unsigned count = data[0];
        uint8_t opcode = data[1];
        data += 2;
        if (opcode == LiteralRun) {
            for (unsigned i = 0; i < count; ++i) {
                int c = Mirrored ? column - 1 - static_cast<int>(i) : column + static_cast<int>(i);
                uint8_t* at = rowStart + c;
                if (*at == KeyColour) *at = data[i];
            }
            column += Mirrored ? -static_cast<int>(count) : static_cast<int>(count);
            data += count + (count & 1u);
        } else if (opcode == SkipRun) {
            column += Mirrored ? -static_cast<int>(count) : static_cast<int>(count);
        } else if (opcode == RowStart) {
            ++row;
            rowStart = PixelAddress(0, row);
            column = startColumn;
        } else if (opcode != NoOp) {
            return;
        }
    }
}

}  // namespace

int DrawSprite(int id, int x, int y) {
    const SpriteEntry* sprite = LookUp(id);
    if (!sprite) return 0;
    DrawPath path = ChoosePath(*sprite, x, y);
    if (path == DrawPath::Rejected) return 0;
    if (path == DrawPath::Fast)
        DrawOpaqueFast(sprite->Pixels, x, y);
    else
        DrawOpaqueClipped(*sprite, x, y);
    return 1;
}

void DrawSpriteKeyed(int id, int x, int y, bool mirrored) {
    const SpriteEntry* sprite = LookUp(id);
    if (!sprite) return;
    DrawPath path = ChoosePath(*sprite, x, y);
    if (path == DrawPath::Rejected) return;
    if (path == DrawPath::Fast)
        mirrored ? DrawKeyedFast<true>(sprite->Pixels, x, y, sprite->Width)
                 : DrawKeyedFast<false>(sprite->Pixels, x, y, sprite->Width);
    else
        mirrored ? DrawKeyedClipped<true>(*sprite, x, y) : DrawKeyedClipped<false>(*sprite, x, y);
}

}  // namespace gw
