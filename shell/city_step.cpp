/*
 * Grows the city without holding the FrameLock and takes that lock only to compose, so other users
 * of the buffers wait for the drawing alone.
 */
#include "shell/city_step.h"

#include "city/grid.h"
#include "render/frame_buffers.h"
#include "growth/scheduler.h"
#include "render/compose.h"
#include "shell/locks.h"

namespace gw {

void ComposeCurrentFrame() {
    FrameLockHolder hold;
    ComposeFrame(FrameViewOf(Buffers), BackgroundViewOf(Buffers), Changes);
}

bool RunCityStep() {
    bool changed = CityStep();
    if (StepNeedsComposition(Changes)) ComposeCurrentFrame();
    return changed;
}

}  // namespace gw
