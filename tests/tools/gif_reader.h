// Time-lapse GIFs read back with giflib and played onto a canvas as a viewer plays them.
#pragma once
#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gw::test {

// Describes one image of the file as stored; Left and Top place it on the canvas, which may be
// larger than the image.
struct GifFrame {
    int Left, Top, Width, Height;
    bool LocalColours;
    std::vector<uint32_t> Colours;  // the colours this frame's pixels are drawn in, 0xRRGGBB
    int Transparent;                // NO_TRANSPARENT_COLOR when none
    int Delay;                      // hundredths of a second
    int Disposal;
};

// When Read is false the rest keeps its empty defaults. Otherwise Frames and Canvases have the
// same length, and an index means the same moment in both.
struct GifMovie {
    bool Read = false;
    int Width = 0, Height = 0;
    std::vector<GifFrame> Frames;
    std::vector<std::vector<uint32_t>> Canvases;  // the whole picture after each frame
};

inline std::vector<uint32_t> MapColours(const ColorMapObject* map) {
    std::vector<uint32_t> colours;
    // A file may have no colour table at this place; the empty list then makes ReadGifMovie skip
    // the pixels, as no index lies within it.
    if (!map) return colours;
    for (int i = 0; i < map->ColorCount; ++i)
        colours.push_back((uint32_t{map->Colors[i].Red} << 16) | (uint32_t{map->Colors[i].Green} << 8) |
                          map->Colors[i].Blue);
    return colours;
}

// Loads the whole file at once, then draws the images one over another on a single canvas, copying
// it after each. The canvas is not cleared between frames, and Disposal is only passed on for the
// caller to check.
inline GifMovie ReadGifMovie(const std::string& path) {
    GifMovie movie;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return movie;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return movie;
    }
    movie.Read = true;
    movie.Width = gif->SWidth;
    movie.Height = gif->SHeight;
    // The colours from MapColours leave the top byte at zero, so a pixel that was never drawn
    // stays distinct from a black one, which is 0x000000.
    std::vector<uint32_t> canvas(static_cast<std::size_t>(movie.Width) * movie.Height, 0xff000000u);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GifFrame frame;
        frame.Left = image.ImageDesc.Left;
        frame.Top = image.ImageDesc.Top;
        frame.Width = image.ImageDesc.Width;
        frame.Height = image.ImageDesc.Height;
        frame.LocalColours = image.ImageDesc.ColorMap != nullptr;
        // A frame's own table takes the place of the shared one; the two are not merged.
        frame.Colours = MapColours(frame.LocalColours ? image.ImageDesc.ColorMap : gif->SColorMap);
        // These defaults remain when the frame has no graphics control extension, because the call
        // below then fails without filling the block.
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &control);
        frame.Transparent = control.TransparentColor;
        frame.Delay = control.DelayTime;
        frame.Disposal = control.DisposalMode;
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x) {
                int index = image.RasterBits[static_cast<std::size_t>(y) * frame.Width + x];
                // Whatever earlier frames drew here stays visible.
                if (index == frame.Transparent) continue;
                int cx = frame.Left + x, cy = frame.Top + y;
                // A damaged or odd file may place pixels outside the canvas or use an index past
                // its table, and either would reach beyond a vector.
                if (cx >= movie.Width || cy >= movie.Height || index >= static_cast<int>(frame.Colours.size())) continue;
                canvas[static_cast<std::size_t>(cy) * movie.Width + cx] = frame.Colours[index];
            }
        movie.Frames.push_back(frame);
        movie.Canvases.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return movie;
}

}  // namespace gw::test
