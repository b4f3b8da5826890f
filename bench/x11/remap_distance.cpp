// How far the desktop copy is from the desktop: a PNG is captured as the saver captures a
// full-colour screen (reduced to the capture colours, then fitted into the program's palette),
// and the mean colour distance (Euclidean, over red, green and blue) is printed for both stages.
// Each picture is measured twice, side by side: with capture colours cut from the picture itself
// (what the saver does) and with the fixed colour cube alone.
// Usage: remap_distance PICTURE.png...
#include <cstdio>
#include <cstring>

#include "assets/palette.h"
#include "platform/x11/desktop_picture.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"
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
        for (bool cube : {false, true}) {
            SetDefaultSettings(DialogSettings);
            ActivateSettings();
            // Without a picture at palette time the capture colours are the cube.
            DesktopPictureState picture = DesktopPicture;
            if (cube) DesktopPicture = {0, 0, {}};
            SetUpPalettes();
            DesktopPicture = picture;
            CreateFrameBuffers(DesktopPicture.Width, DesktopPicture.Height, !ActiveSettings.HideDesktop);
            ReduceDesktopIntoBackground(BackgroundViewOf(Buffers), 1);
            // The capture colours, shown as a colour table, before the fitting.
            for (int c = 0; c < 256; ++c) {
                const PaletteEntry& e = Palettes.SystemPaletteCopy.Entries[c];
                ColourTable[c] = ColourQuad{e.Blue, e.Green, e.Red, 0};
            }
            double captured = MeanRemapDistance(BackgroundViewOf(Buffers));
            FitCapturedDesktop();
            double fitted = MeanRemapDistance(BackgroundViewOf(Buffers));
            std::printf("%s (%dx%d), %s: mean distance %.2f after capture, %.2f in the program's colours\n",
                        argv[i], DesktopPicture.Width, DesktopPicture.Height,
                        cube ? "colour cube" : "the picture's colours", captured, fitted);
            FreeFrameBuffers();
            ReleasePalettes();
        }
    }
    return 0;
}
