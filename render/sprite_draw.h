// The sprite draws: decode run-length sprites straight into the frame buffer's memory,
// opaque or over the KeyColour only, mirrored or not, clipped to the ClipRect.
#pragma once
#include <cstdint>

#include "frame/rect.h"

namespace gw {

// The only frame colour that keyed draws overwrite.
constexpr uint8_t KeyColour = 161;

struct DrawTargetState {
    uint8_t* PixelOrigin;  // address of frame-buffer pixel (4, 2)
    int32_t RowStep;       // bytes from a row to the row below it on the screen
    Rect ClipRect;         // frame-buffer coordinates; empty rejects every draw
};

extern DrawTargetState DrawTarget;

void SetDrawTarget(uint8_t* pixelOrigin, int32_t rowStep, const Rect& clip);
// Empties the ClipRect so that no draw can follow until a new target is set.
void ResetClip();

// Draws sprite id with its top-left corner at frame pixel (x, y); 1 when it was decoded,
// 0 when it is absent or wholly outside the ClipRect.
int DrawSprite(int id, int x, int y);
// Writes the sprite's literal pixels only where the frame holds the KeyColour.
void DrawSpriteKeyed(int id, int x, int y, bool mirrored);

}  // namespace gw
