// Shared by the fuzz targets: draws every sprite the table holds into a small frame, on the
// fast and the clipped paths, opaque and keyed, so that a sprite that got past the loaders'
// checks but can make a draw leave its box shows up under AddressSanitizer.
#pragma once
#include <initializer_list>

#include "assets/sprite_table.h"
#include "render/sprite_draw.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

namespace gw {

inline void DrawEveryLoadedSprite() {
    ActiveSettings.HideDesktop = true;
    if (!CreateFrameBuffers(96, 64, !ActiveSettings.HideDesktop)) return;
    ClearToBackground({0, 0, 0, 0});
    const Rect limit = {3, 1, 96 + 5, 64 + 3};
    const Rect inner = {20, 10, 50, 40};
    for (int id = 0; id < SpriteCount; ++id) {
        if (!Sprites.Entries || !Sprites.Entries[id].Pixels) continue;
        for (const Rect& clip : {limit, inner}) {
            SetDrawTarget(Buffers.Frame.PixelOrigin, Buffers.Frame.RowStep, clip);
            const int w = SpriteWidth(id), h = SpriteHeight(id);
            const int spots[][2] = {{10, 10}, {-w / 2, -h / 2}, {90, 60}, {clip.left, clip.top}, {clip.right - w, clip.bottom - h}};
            for (const auto& p : spots) {
                DrawSprite(id, p[0], p[1]);
                DrawSpriteKeyed(id, p[0], p[1], false);
                DrawSpriteKeyed(id, p[0], p[1], true);
            }
        }
    }
    ResetClip();
    FreeFrameBuffers();
}

}  // namespace gw
