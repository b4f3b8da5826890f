// How far the desktop copy is from the desktop: a PNG is captured as the saver captures a
// full-colour screen (reduced to the capture colours, then fitted into the program's palette),
// and the mean colour distance (Euclidean, over red, green and blue) is printed for both stages.
// Usage: remap_distance PICTURE.png...
#include <cstdio>
#include <cstring>

#include "assets/palette.h"
#include "platform/x11/desktop_picture.h"
#include "settings/settings.h"
#include "shell/frame_buffers.h"
#include "shell/saver_parts.h"

int main(int argc, char** argv) {
    using namespace gw;
    if (argc < 2) {
        std::fprintf(stderr, "usage: remap_distance PICTURE.png...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (!ReadDesktopPng(argv[i])) {
            std::fprintf(stderr, "remap_distance: cannot read %s\n", argv[i]);
            return 1;
        }
        SetDefaultSettings(DialogSettings);
        ActivateSettings();
        SetUpPalettes();
        CreateFrameBuffers(DesktopPicture.Width, DesktopPicture.Height);
        ReduceDesktopIntoBackground();
        // The capture colours, shown as a colour table, before the fitting.
        for (int c = 0; c < 256; ++c) {
            const PaletteEntry& e = Palettes.SystemPaletteCopy.Entries[c];
            ColourTable[c] = ColourQuad{e.Blue, e.Green, e.Red, 0};
        }
        double captured = MeanRemapDistance();
        FitCapturedDesktop();
        double fitted = MeanRemapDistance();
        std::printf("%s (%dx%d): mean distance %.2f after capture, %.2f in the program's colours\n", argv[i],
                    DesktopPicture.Width, DesktopPicture.Height, captured, fitted);
        FreeFrameBuffers();
        ReleasePalettes();
    }
    return 0;
}
