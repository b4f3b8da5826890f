// The page's screen as the web layer keeps it: the desktop picture the city grows over, the
// settings the page hands in, and the canvas copy of the frame with the area still to be drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/desktop_capture.h"
#include "frame/rect.h"
#include "settings/settings.h"

namespace gw {

// How the canvas gets its pixels: the frame converted to RGBA here and put into a 2D canvas,
// or the indices and the colour table handed to WebGL, which looks the colours up itself.
enum WebRenderer : int { WebCanvas2d = 0, WebGlPalette = 1 };

constexpr int BlockSide = 32;

struct WebScreenState {
    int Width;  // the frame, in frame pixels
    int Height;
    int PixelSize;  // device pixels per frame pixel, each way
    WebRenderer Renderer;
    DesktopRgbPicture Picture;  // the desktop, at device-pixel size; empty: the plain ground
    DialogSettingsState Stored;  // what the page keeps in localStorage
    std::vector<uint32_t> Rgba;  // Width x Height canvas pixels, rows from the top (WebCanvas2d)
    uint32_t Shown[256];         // the colour of each index as Rgba holds it
    // Per block of BlockSide x BlockSide pixels (rows of blocks from the top): whether it holds
    // an index that colour cycling moves, so that a cycle looks only where it can change pixels.
    std::vector<uint8_t> Lively;
    int BlocksAcross;
    int BlocksDown;
    bool ShownValid;             // false: Rgba has never been filled for this frame size
    Rect Undrawn;            // visible-area pixels changed since the page last drew; empty: none
    std::vector<Rect> UndrawnBands;  // the same, per band of BlockSide rows (the 2D canvas puts each)
    bool ColoursChanged;     // WebGlPalette: the colour table moved since the page last drew
    uint8_t Colours[256][4];  // the colour table of the last presentation, red, green, blue, 255
};

extern WebScreenState WebScreen;

// The picture stands in for the desktop unless `Hide Desktop` asks for the plain ground.
inline bool WebPictureInUse() { return !WebScreen.Picture.Rgb.empty() && !WebScreen.Stored.HideDesktop; }

// Forgets what the canvas shows, for a new frame of the given size.
void ResetWebScreen(int width, int height);
// Notes that area (visible-area pixels) waits to be drawn; the page has drawn everything.
void MarkUndrawn(const Rect& area);
void ForgetUndrawn();

}  // namespace gw
