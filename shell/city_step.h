// One city step as every host runs it: the step, then the composition of what it changed into
// the frame buffer under the FrameLock.
#pragma once

namespace gw {

// CityStep, then ComposeCurrentFrame when the step changed anything on screen; the result is
// whether the grid changed.
bool RunCityStep();
// Composes the frame buffers from the changes the last step left, under the FrameLock.
void ComposeCurrentFrame();

}  // namespace gw
