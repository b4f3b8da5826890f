// gridwitch-sim's time-lapses: an animated GIF of the growing city, one frame every few city
// steps, with the colours cycled between frames as the running saver cycles them, and the city
// grown over a picture captured and fitted as the saver does a desktop.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/desktop_capture.h"
#include "city/grid.h"
#include "files/atomic_write.h"
#include "platform/display.h"

struct GifFileType;

namespace gw {

// The saver's palette thread cycles the colours once per this much time.
constexpr int CycleIntervalMs = 100;
// How long each GIF frame shows, in hundredths of a second.
constexpr int TimelapseFrameDelay = 5;

struct TimelapseState {
    GifFileType* Gif;  // nullptr while no time-lapse is open
    AtomicWrite Output;         // the GIF being written, renamed into place when finished
    std::string Path;           // where the finished GIF goes
    std::string Error;          // why the time-lapse could not be written
    int Width;
    int Height;
    int Scale;           // each frame pixel is Scale x Scale pixels of the GIF
    long long Every;     // a frame every this many city steps
    long long LastStep;  // the step of the last frame
    int StepInterval;    // milliseconds of saver time per city step
    int CycleClock;      // saver time since the last colour cycle, in milliseconds
    long long Frames;    // frames written so far
    std::vector<uint8_t> Shown;   // what a viewer shows now: W x H indices, rows from the top,
    ColourQuad ShownColours[256];  // in these colours
    ColourQuad GlobalColours[256];  // the file's global colour map
    std::vector<uint8_t> Now;       // the frame being written, as Shown
    std::vector<uint8_t> Marks;     // 1 where it looks different from Shown
    std::vector<uint8_t> Rows;      // one row of the rectangle being written
    bool WriteFailed;
    bool Progress;       // a progress bar on stderr
    int ProgressShown;   // the per-mille last drawn, -1 before the first
};

extern TimelapseState Timelapse;

// Opens a time-lapse of the visible frame as it is now (its first frame): frames every `every`
// steps up to and including lastStep, each city step worth stepInterval ms of colour cycling,
// each frame pixel scale x scale pixels of the GIF. False, with nothing left on disk, when the
// file cannot be made.
bool BeginTimelapse(const std::string& path, long long every, long long lastStep, int stepInterval,
                    bool progress, int scale = 1);
// What follows city step `step` (counted from 1): the colour cycles that the saver's palette
// thread makes meanwhile and, on every K-th and on the last step, a frame. False once writing
// has failed.
bool TimelapseAfterStep(long long step);
// Writes one frame of the visible FrameBuffer in the current ColourTable: only the rectangle
// whose colours changed, with the unchanged pixels inside it transparent, and a local colour
// map whenever the colours differ from the global map.
bool AddTimelapseFrame();
// Closes the GIF and moves it into place; false (and no file) when anything failed.
bool FinishTimelapse();
// Forgets an unfinished time-lapse and removes what it wrote.
void AbandonTimelapse();

// The smallest rectangle (visible-area coordinates, rows from the top) holding every pixel whose
// shown colour differs between the indices `before` in colours `beforeColours` and `after` in
// `afterColours`; empty when none does.
Rect ChangedArea(const uint8_t* before, const ColourQuad* beforeColours, const uint8_t* after,
                 const ColourQuad* afterColours, int width, int height);

// The progress bar line for `done` of `total`, without a carriage return.
std::string ProgressLine(long long done, long long total, int width);

// The desktop a city can grow over instead of the plain background.
extern DesktopRgbPicture SimDesktop;

// Reads a PNG picture; false (and no picture) when it cannot.
bool ReadDesktopPicture(const std::string& path);
// Makes the display report the colours a full-colour display captures the picture in (see
// BuildCaptureColours) as its palette, or, with `on` false, no palette at all. Called after the
// picture is read and before the palettes are set up.
void UseCaptureDisplayPalette(bool on);
// Captures the picture into the BackgroundBuffer as the saver captures a desktop: its top-left
// part reduced to the nearest colours of the SystemPaletteCopy, black beyond it. Then the
// colours are fitted as after any capture.
void CaptureDesktopPicture();

}  // namespace gw
