// The one start-up order that the saver, the simulator, the benchmarks and the tests share:
// the generator and growth state, the settings, the palettes, the frame buffers, the sprites and
// last the grid, each built from what the one before it left.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace gw {

// The bytes of the three sprite containers, kept alive by the caller until the sprites are
// released (the table points into them).
struct SpriteContainerSet {
    const uint8_t* Bytes[3];
    std::size_t Sizes[3];
};

struct StartUpPlan {
    uint32_t Seed = 0;
    bool NewCity = false;  // a program start: no crawler yet and the demand at its first values
    const DialogSettingsState* Settings = nullptr;  // nullptr: the platform's stored settings
    int Width = 0;   // the frame the city covers: the screen's size divided by the pixel size, as the
    int Height = 0;  // host computes it
    bool Palettes = false;      // set up the SystemPaletteCopy, the ProgramPalette and the ColourTable
    bool FrameBuffers = false;  // both buffers of Width x Height (only the FrameBuffer with `Hide Desktop`)
    bool Sprites = false;       // a new SpriteTable: the containers (built-in when nullptr), then the
                                // tile-set file that `Tileset Name` names
    const SpriteContainerSet* Containers = nullptr;
};

// Builds what the plan asks for, in the fixed order, and sizes the grid for the `Zoom` setting;
// reports nothing (each part can be asked whether it exists).
void StartUp(const StartUpPlan& plan);

}  // namespace gw
