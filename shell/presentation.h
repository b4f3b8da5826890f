// Getting the desktop into the BackgroundBuffer and the frame onto the window.
#pragma once
#include <atomic>
#include <cstdint>

#include "frame/rect.h"
#include "platform/window.h"

namespace gw {

// The least time between two presentations, about one display refresh: a city stepping faster
// than that is shown at this pace, and no refresh sees two pictures.
constexpr uint32_t PresentationSpacing = 16;  // ms

// What may have changed in the FrameBuffer since the last presentation that the platform took,
// under the FrameLock. Outside it the window still shows the right indices, if perhaps in older
// colours.
struct PresentationState {
    bool PendingWhole;
    Rect PendingArea;      // frame-buffer coordinates; empty: nothing beyond PendingWhole
    uint32_t ShownColours;  // the ColourMoves count of the colours last handed over
    bool Presented;         // LastPresented holds the tick of a presentation
    uint32_t LastPresented;
};
extern PresentationState Presentation;
// How often the colours moved, counted under the PaletteLock.
extern std::atomic<uint32_t> ColourMoves;

// Reads the desktop into the BackgroundBuffer, has it fitted into the program's colours, clears
// the frame to the background and presents it. Once per start-up, before the workers exist.
void CaptureDesktop(WindowHandle window);
// Copies the visible area of the FrameBuffer to the window, in the ColourTable's colours as they
// are at this moment, now.
void PresentFrame(WindowHandle window);
// Records that a city step changed the given area of the frame (empty: any of it).
void NoteChangedArea(const Rect& area);
// Records that a colour cycle moved the colours; call under the PaletteLock, with the cycle.
void NoteNewColours();
// Presents what was recorded once PresentationSpacing has passed since the last presentation.
// 0 when that was done or nothing waits; else the milliseconds until it can be.
uint32_t PresentWhenDue(WindowHandle window);

}  // namespace gw
