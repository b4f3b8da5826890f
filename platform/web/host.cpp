// The page's host: it starts a city on the canvas and runs it on the browser's animation
// frames, one thread for everything. City steps keep to the `Speed` interval against the
// clock and the colours cycle every 100 ms, as the saver's two workers do; what they change
// reaches the canvas through the presentation, and the page draws the undrawn area.
#include <emscripten.h>

#include <cmath>
#include <cstring>

#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "assets/sprite_table.h"
#include "city/grid.h"
#include "growth/scheduler.h"
#include "render/frame_buffers.h"
#include "render/sprite_draw.h"
#include "settings/pixel_size.h"
#include "settings/settings.h"
#include "shell/city_step.h"
#include "shell/locks.h"
#include "shell/presentation.h"
#include "shell/saver_parts.h"
#include "shell/startup.h"
#include "platform/notice.h"
#include "platform/web/web_screen.h"

namespace gw {

namespace {

constexpr double CycleIntervalMs = 100;
// A tab that was hidden gets no animation frames; when it shows again the city makes up at most
// this much of the time it missed, not every step of it.
constexpr double CatchUpMs = 500;
// At the fastest speed the steps have no interval; they take this much of each frame.
constexpr double FastStepsMs = 8;

struct WebLoopState {
    bool Running;  // a city exists and runs
    bool Timed;    // the clock has been read since the start
    double NextStep;
    double NextCycle;
    double StepsRun;
    double CyclesRun;
};

WebLoopState Loop = {};

WindowHandle Canvas() { return &WebScreen; }

void ReleaseCity() {
    if (!Loop.Running) return;
    Loop.Running = false;
    ReleaseSprites();
    ResetClip();  // no sprite draw may follow the release
    FreeFrameBuffers();
    ReleasePalettes();
    FreeGrid();
}

bool CityReady() {
    return PalettesExist() && FrameBufferExists() && (ActiveSettings.HideDesktop || BackgroundBufferExists()) &&
           Grid.TilePlane && Grid.FlagPlane && Sprites.Entries;
}

void RunOneStep() {
    bool changed = RunCityStep();
    Loop.StepsRun += 1;
    // Every pixel that the step changed lies in its ComposeArea (an empty one: anywhere); the
    // steps of one animation frame are shown together at its end.
    if (changed) NoteChangedArea(ComposeArea(Changes));
}

void RunOneCycle() {
    {
        PaletteLockHolder hold;
        CycleColours();
        NoteNewColours();
    }
    Loop.CyclesRun += 1;
}

}  // namespace

}  // namespace gw

using namespace gw;

extern "C" {

// The pixel size for the Pixel Size setting on a screen of width x height device pixels at
// this device pixel ratio (the art is drawn for a ratio of 1, 96 dots per inch).
EMSCRIPTEN_KEEPALIVE int gw_web_pixel_size(int setting, double ratio, int width, int height) {
    return ChoosePixelSize(setting, static_cast<int>(std::lround(ratio * ArtDotsPerInch)), width, height);
}

// The stored settings, read by the start-up as the saver reads its store.
EMSCRIPTEN_KEEPALIVE void gw_web_settings(int speed, int zoom, int disasters, int hide, int pixelSize,
                                          const char* tileset) {
    DialogSettingsState& s = WebScreen.Stored;
    SetDefaultSettings(s);
    s.Speed = speed;
    s.Zoom = zoom;
    s.Disaster = disasters;
    s.HideDesktop = hide;
    s.PixelSize = pixelSize;
    std::strncpy(s.TilesetName, tileset ? tileset : "", TilesetNameSize - 1);
    s.TilesetName[TilesetNameSize - 1] = 0;
}

// Room for a desktop picture of width x height red, green, blue pixels, which the page fills
// before the next start; 0 x 0 gives the picture up.
EMSCRIPTEN_KEEPALIVE uint8_t* gw_web_picture(int width, int height) {
    if (width <= 0 || height <= 0) {
        WebScreen.Picture = {0, 0, {}};
        return nullptr;
    }
    WebScreen.Picture.Width = width;
    WebScreen.Picture.Height = height;
    WebScreen.Picture.Rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    return WebScreen.Picture.Rgb.data();
}

// A new city on a frame of width x height, each pixel pixelSize device pixels wide; with
// newCity a program start (the seed's own city), else the crawler and the demand carry over as
// on a resized window. 1 when it runs.
EMSCRIPTEN_KEEPALIVE int gw_web_start(int width, int height, int pixelSize, int renderer, double seed, int newCity) {
    ReleaseCity();
    ResetWebScreen(width, height);
    WebScreen.PixelSize = pixelSize < 1 ? 1 : pixelSize;
    WebScreen.Renderer = renderer == WebGlPalette ? WebGlPalette : WebCanvas2d;
    StartUp({.Seed = static_cast<uint32_t>(seed), .NewCity = newCity != 0, .Settings = nullptr,
             .Width = width, .Height = height, .Palettes = true, .FrameBuffers = true, .Sprites = true});
    Loop = {};
    Loop.Running = true;
    if (!CityReady()) {
        ReleaseCity();
        PlatformShowNotice("Gridwitch", "There was not enough memory for a city of this size.");
        return 0;
    }
    CaptureDesktop(Canvas());
    return 1;
}

// One animation frame at time now (ms): the steps and colour cycles that are due. 1 when the
// canvas has something new to draw.
EMSCRIPTEN_KEEPALIVE int gw_web_frame(double now) {
    if (!Loop.Running) return 0;
    if (!Loop.Timed) {
        Loop.Timed = true;
        Loop.NextStep = now;
        Loop.NextCycle = now + CycleIntervalMs;
    }
    const int interval = ActiveSettings.StepInterval;
    if (interval > 0) {
        if (now - Loop.NextStep > CatchUpMs) Loop.NextStep = now - CatchUpMs;
        // The next deadline moves on from the last one, so a late frame is made up by its steps.
        while (Loop.NextStep <= now) {
            RunOneStep();
            Loop.NextStep += interval;
        }
    } else {
        const double until = emscripten_get_now() + FastStepsMs;
        do RunOneStep();
        while (emscripten_get_now() < until);
    }
    // The palette worker waits a whole interval after each cycle; missed cycles are not made up.
    if (now - Loop.NextCycle > CycleIntervalMs) Loop.NextCycle = now;
    while (Loop.NextCycle <= now) {
        RunOneCycle();
        Loop.NextCycle += CycleIntervalMs;
    }
    // The animation frames come at the display's refresh, the pace presentations keep anyway.
    PresentWhenDue(Canvas());
    return !IsRectEmpty(WebScreen.Undrawn) || (WebScreen.Renderer == WebGlPalette && WebScreen.ColoursChanged);
}

// Steps and cycles run at once, whatever the clock says, and not yet presented (the page's
// test hook).
EMSCRIPTEN_KEEPALIVE void gw_web_steps(int count) {
    for (int i = 0; Loop.Running && i < count; ++i) RunOneStep();
}
EMSCRIPTEN_KEEPALIVE void gw_web_cycles(int count) {
    for (int i = 0; Loop.Running && i < count; ++i) RunOneCycle();
}

// What they changed, presented as at the end of an animation frame (when the spacing allows).
EMSCRIPTEN_KEEPALIVE void gw_web_present() { PresentWhenDue(Canvas()); }

EMSCRIPTEN_KEEPALIVE double gw_web_steps_run() { return Loop.StepsRun; }
EMSCRIPTEN_KEEPALIVE double gw_web_cycles_run() { return Loop.CyclesRun; }

// What the page draws from: the RGBA copy, the undrawn rectangle (0 left, 1 top, 2 right,
// 3 bottom), and for WebGL the indices and the colours (red, green, blue, 255 each).
EMSCRIPTEN_KEEPALIVE uint32_t* gw_web_rgba() { return WebScreen.Rgba.data(); }
EMSCRIPTEN_KEEPALIVE int gw_web_undrawn(int side) {
    const Rect& r = WebScreen.Undrawn;
    return side == 0 ? r.left : side == 1 ? r.top : side == 2 ? r.right : r.bottom;
}
// The undrawn part of band (BlockSide rows from band x BlockSide), the sides as above.
EMSCRIPTEN_KEEPALIVE int gw_web_bands() { return static_cast<int>(WebScreen.UndrawnBands.size()); }
EMSCRIPTEN_KEEPALIVE int gw_web_band(int band, int side) {
    const Rect& r = WebScreen.UndrawnBands[band];
    return side == 0 ? r.left : side == 1 ? r.top : side == 2 ? r.right : r.bottom;
}
EMSCRIPTEN_KEEPALIVE void gw_web_drawn() { ForgetUndrawn(); }
EMSCRIPTEN_KEEPALIVE int gw_web_colours_changed() { return WebScreen.ColoursChanged ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE uint8_t* gw_web_colours() { return &WebScreen.Colours[0][0]; }
// The visible area's top row, and the step to the row below it: negative, as the rows are kept
// bottom-up.
EMSCRIPTEN_KEEPALIVE uint8_t* gw_web_indices() { return Buffers.Frame.PixelOrigin; }
EMSCRIPTEN_KEEPALIVE int gw_web_row_step() { return Buffers.Frame.RowStep; }

}  // extern "C"
