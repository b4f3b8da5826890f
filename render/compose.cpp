#include "render/compose.h"

#include "assets/sprite_table.h"
#include "render/sprite_draw.h"
#include "render/frame_buffers.h"

namespace gw {

namespace {

constexpr int FlameSpriteBase = 395;
constexpr int DeepWaterSprite = 284;
constexpr int FlatWaterSprite = 492;
constexpr int ZoneMarkingBase = 290;
constexpr int RoadOverlayBase = 399;
constexpr int8_t RoadOverlayNumbers[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 2, 1, 2};
// The highest sprite id before the offset that a cell can choose: a burning cell of tile 255.
constexpr int HighestAppearanceId = FlameSpriteBase + 255;

// The tallest and the widest sprite that a cell of this zoom can draw, so that rows and
// columns whose sprites all lie outside the clip can be passed over whole.
struct SpriteBounds {
    int Tallest;
    int Widest;
};

SpriteBounds LargestSprites() {
    SpriteBounds bounds = {0, 0};
    int last = Grid.SpriteIdOffset + HighestAppearanceId;
    if (last >= SpriteCount) last = SpriteCount - 1;
    for (int id = Grid.SpriteIdOffset; id <= last; ++id) {
        if (SpriteHeight(id) > bounds.Tallest) bounds.Tallest = SpriteHeight(id);
        if (SpriteWidth(id) > bounds.Widest) bounds.Widest = SpriteWidth(id);
    }
    return bounds;
}

int FloorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

void DrawCell(int row, int column, uint8_t flags, uint8_t tile) {
    Appearance look = CellAppearance(flags, tile);
    if (look.SpriteId < 0) return;
    int x, y;
    TileToScreen(row, column, x, y);
    int id = look.SpriteId + Grid.SpriteIdOffset;
    DrawSprite(id, x, y - SpriteHeight(id) + look.Drop);
    if (look.RoadPiece) {
        int overlay = RoadOverlayBase + RoadOverlayIndex(tile) + Grid.SpriteIdOffset;
        DrawSpriteKeyed(overlay, x, y + look.Drop - SpriteHeight(overlay), false);
    }
}

void DrawRow(int row, int firstColumn, int lastColumn) {
    const uint8_t* tiles = Grid.TilePlane + static_cast<intptr_t>(row) * Grid.Columns;
    const uint8_t* flags = Grid.FlagPlane + static_cast<intptr_t>(row) * Grid.Columns;
    for (int column = firstColumn; column <= lastColumn; ++column)
        if (flags[column]) DrawCell(row, column, flags[column], tiles[column]);
}

// Sets the draw target for this step's clip; false when the dirty area misses the ClipLimit.
bool SetPassClip(const FrameView& frame, const Rect& dirty) {
    Rect clip = ClipLimit(frame);
    bool meets = true;
    if (!IsRectEmpty(dirty)) meets = IntersectRect(&clip, dirty, ClipLimit(frame));
    SetDrawTarget(frame.PixelOrigin, frame.RowStep, clip);
    return meets;
}

bool CanCompose() { return Grid.TilePlane && Grid.FlagPlane && Sprites.Entries; }

void ComposePass(const FrameView& frame, const FrameView& background, const ChangeTracking& changes,
                 bool skipOutside) {
    if (frame.PixelOrigin) {
        const Rect area = ComposeArea(changes);
        if (changes.RestoreBackground) RestoreBackground(frame, background, area);
        if (SetPassClip(frame, area) && CanCompose()) {
            const Rect clip = DrawTarget.ClipRect;
            // A cell's sprites span rows y - tallest .. y + the largest drop and columns
            // x .. x + widest, whatever it shows; one column more on each side is kept.
            SpriteBounds bounds = LargestSprites();
            int below = Grid.FootprintDrop[4] > 0 ? Grid.FootprintDrop[4] : 0;
            for (int row = 0; row < Grid.Rows; ++row) {
                int first = 0, last = Grid.Columns - 1;
                if (skipOutside) {
                    int x, y;
                    TileToScreen(row, 0, x, y);
                    if (y - bounds.Tallest >= clip.bottom) break;
                    if (y + below <= clip.top) continue;
                    // x of column c is x0 + c * TileWidth.
                    int fromLeft = FloorDivide(clip.left - bounds.Widest - x, Grid.TileWidth);
                    int fromRight = FloorDivide(clip.right - x, Grid.TileWidth);
                    if (fromLeft > first) first = fromLeft;
                    if (fromRight + 1 < last) last = fromRight + 1;
                }
                DrawRow(row, first, last);
            }
        }
    }
    ResetClip();
}

}  // namespace

int RoadOverlayIndex(int roadPiece) {
    if (!IsRoad(roadPiece)) return 0;
    return RoadOverlayNumbers[roadPiece - 29];
}

Appearance CellAppearance(uint8_t flags, uint8_t tile) {
    if (flags & BurningMark) return {tile + FlameSpriteBase, 0, false};
    if (flags & FloodedMark) return {tile != 0 ? DeepWaterSprite : FlatWaterSprite, 0, false};
    if (flags & AnchorFlag) return {tile, Grid.FootprintDrop[FootprintClass(tile)], IsRoad(tile)};
    if ((flags & ZoneMask) != 0 && tile == 0) return {ZoneMarkingBase + (flags & ZoneMask), 0, false};
    return {-1, 0, false};
}

Rect ClipLimit(const FrameView& frame) {
    return {FrameOriginX - 1, FrameOriginY - 1, frame.Width + FrameOriginX + 1, frame.Height + FrameOriginY + 1};
}

void ComposeFrame(const FrameView& frame, const FrameView& background, const ChangeTracking& changes) {
    ComposePass(frame, background, changes, true);
}
void ComposeFrameUnskipped(const FrameView& frame, const FrameView& background, const ChangeTracking& changes) {
    ComposePass(frame, background, changes, false);
}

}  // namespace gw
