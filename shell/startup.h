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
    uint32_t Seed;
    bool NewCity;  // a program start: no crawler yet and the demand at its first values
    const DialogSettingsState* Settings;  // nullptr: the platform's stored settings
    int Width;   // the frame the city covers: the screen's size divided by the pixel size, as the
    int Height;  // host computes it
    bool Palettes;      // set up the SystemPaletteCopy, the ProgramPalette and the ColourTable
    bool FrameBuffers;  // both buffers of Width x Height (only the FrameBuffer with `Hide Desktop`)
    bool Sprites;       // a new SpriteTable: the containers (built-in when nullptr), then the
                        // tile-set file that `Tileset Name` names
    const SpriteContainerSet* Containers;
};

// Builds what the plan asks for, in the fixed order, and sizes the grid for the `Zoom` setting;
// reports nothing (each part can be asked whether it exists).
void StartUp(const StartUpPlan& plan);

}  // namespace gw
