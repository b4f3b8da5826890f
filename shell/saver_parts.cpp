/*
 * Answers questions about the shared Buffers and Palettes state and passes their memory on to the
 * colour code, keeping no state of its own.
 */
#include "shell/saver_parts.h"

#include <cstring>

#include "assets/palette.h"
#include "render/frame_buffers.h"

namespace gw {

bool FrameBufferExists() { return Buffers.Frame.PixelOrigin != nullptr; }
bool BackgroundBufferExists() { return Buffers.Background.PixelOrigin != nullptr; }
bool PalettesExist() { return Palettes.SystemPaletteCopy.Object && Palettes.ProgramPalette.Object; }
int ScreenWidth() { return Buffers.W; }
int ScreenHeight() { return Buffers.H; }

void CopyColourTable(PresentColours& colours) {
    // The copy below is raw bytes, so a size mismatch must stop the build.
    static_assert(sizeof colours.Quads == sizeof Palettes.ColourTable, "one colour table layout");
    std::memcpy(colours.Quads, Palettes.ColourTable, sizeof colours.Quads);
}

void FitCapturedDesktop() {
    PixelBuffer& background = Buffers.Background;
    // The negative RowStep leads from the top visible row down through the bottom-up memory.
    FitDesktopColours(background.PixelOrigin, Buffers.W, Buffers.H, background.RowStep);
}

}  // namespace gw
