// Sprites as PNG pictures in the program palette.
#include <unistd.h>

#include "assets/palette.h"
#include "files/atomic_write.h"
#include "png/png_file.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

// Pictures larger than this are no sprite: a row of a sprite holds at most 253 bytes of runs.
constexpr uint32_t LargestSpriteSide = 4096;
// The third limit is 4096 x 4096 x 4 = 67,108,864, four bytes for each pixel of the largest
// full-colour picture.
constexpr PngLimits SpritePictureLimits = {LargestSpriteSide, LargestSpriteSide,
                                           std::size_t{LargestSpriteSide} * LargestSpriteSide * 4};

// Compares the three colour channels and leaves the quad's fourth member out, as PNG palette
// colours carry no counterpart for it.
bool SameColour(const PngColour& c, const ColourQuad& q) {
    return c.Red == q.Red && c.Green == q.Green && c.Blue == q.Blue;
}

// The indices into sprite pixels: kept where their palette colour is the program's, everything
// else matched by colour. An index past the palette has no colour: false with the first such index.
bool IndexedToSprite(const PngPicture& picture, SpritePicture& sprite, int& badIndex) {
    const int paletteSize = static_cast<int>(picture.Palette.size());
    const int alphaSize = static_cast<int>(picture.PaletteAlpha.size());
    // One entry for every value a byte can take, so the pixel loop looks up without a range test.
    // The entries are 16 bits wide to hold 0..255 as well as TransparentPixel and the marker -2
    // for an index past the palette.
    int16_t mapped[256];
    for (int i = 0; i < 256; ++i) {
        if (i >= paletteSize) {
            mapped[i] = -2;
            continue;
        }
        // PNG lets the alpha list be shorter than the palette; entries beyond it are opaque. This
        // test comes before the colour match, so a see-through entry stays transparent even when
        // its colour is the program's. Alpha 127 is transparent, 128 is not.
        if (i < alphaSize && picture.PaletteAlpha[i] < 128) {
            mapped[i] = TransparentPixel;
            continue;
        }
        const PngColour& c = picture.Palette[i];
        // The same-index test must come first: the nearest-colour search covers just
        // FirstProgramColour..LastProgramColour, so an index outside that range would otherwise be
        // moved into it.
        mapped[i] = SameColour(c, ColourTable[i]) ? static_cast<int16_t>(i)
                                                   : static_cast<int16_t>(NearestProgramColour(c.Red, c.Green, c.Blue));
    }
    // The caller has already sized sprite.Pixels to the picture. An unusable palette entry matters
    // here alone, when a pixel draws with it; on failure the pixels before it are already
    // converted.
    for (std::size_t k = 0; k < sprite.Pixels.size(); ++k) {
        sprite.Pixels[k] = mapped[picture.Pixels[k]];
        if (sprite.Pixels[k] == -2) {
            badIndex = picture.Pixels[k];
            return false;
        }
    }
    return true;
}

// Expects four bytes, red, green, blue and alpha, for each element already in sprite.Pixels. The
// colour under a transparent pixel is ignored.
void ColourToSprite(const std::vector<uint8_t>& rgba, SpritePicture& sprite) {
    for (std::size_t k = 0; k < sprite.Pixels.size(); ++k) {
        const uint8_t* p = &rgba[k * 4];
        sprite.Pixels[k] = p[3] < 128 ? TransparentPixel : NearestProgramColour(p[0], p[1], p[2]);
    }
}

}  // namespace

// Run this before reading or writing pictures, since both work from the colours it prepares. The
// palettes are set up first, then the desktop colours are fitted.
void SetUpProgramColours() {
    SetUpPalettes();
    FitDesktopColours(nullptr, 0, 0, 0);
}

uint8_t NearestProgramColour(uint8_t red, uint8_t green, uint8_t blue) {
    // ColourQuad stores blue first, so the arguments go in reversed.
    ColourQuad colour = {blue, green, red, 0};
    return NearestColour(colour, FirstProgramColour, LastProgramColour - FirstProgramColour + 1);
}

bool ReadSpritePng(const std::string& path, SpritePicture& sprite, std::string& error) {
    PngPicture picture;
    if (!ReadPng(path, SpritePictureLimits, PngLayout::Samples, picture, error)) return false;
    sprite.Width = picture.Width;
    sprite.Height = picture.Height;
    // Both converters loop over sprite.Pixels, so it needs its full size before either is called.
    sprite.Pixels.assign(static_cast<std::size_t>(picture.Width) * picture.Height, TransparentPixel);
    if (!picture.Indexed) {
        ColourToSprite(picture.Pixels, sprite);
        return true;
    }
    int badIndex = 0;
    if (!IndexedToSprite(picture, sprite, badIndex)) {
        error = "a pixel has colour index " + std::to_string(badIndex) + ", past the " +
                std::to_string(picture.Palette.size()) + " colours of its palette";
        return false;
    }
    return true;
}

bool WriteSpritePng(const std::string& path, const SpritePicture& sprite, std::string& error) {
    bool used[256] = {};
    bool anyClear = false;
    for (int16_t p : sprite.Pixels) {
        if (p == TransparentPixel) anyClear = true;
        else used[p & 0xff] = true;
    }
    // The see-through pixels take an index the sprite does not draw with.
    int clear = -1;
    // Takes the lowest free index: a sprite drawing with 0, 1 and 3 gets 2. With all 256 in use
    // clear stays -1, which is harmless when no pixel is transparent because it is then not used.
    for (int i = 0; i < 256 && clear < 0; ++i)
        if (!used[i]) clear = i;
    if (anyClear && clear < 0) {
        error = "it draws with all 256 colours and has see-through pixels, more than one PNG palette holds";
        return false;
    }
    std::vector<uint8_t> pixels(sprite.Pixels.size());
    for (std::size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = sprite.Pixels[k] == TransparentPixel ? static_cast<uint8_t>(clear)
                                                         : static_cast<uint8_t>(sprite.Pixels[k]);
    // The rows point into pixels, so that vector must neither be resized nor go away before the
    // PNG is written.
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < sprite.Height; ++y) rows.push_back(&pixels[static_cast<std::size_t>(y) * sprite.Width]);
    std::vector<PngColour> colours;
    // All 256 colours go out in table order, so an index in the picture is the program's own index
    // and ReadSpritePng can keep it.
    for (int i = 0; i < 256; ++i) colours.push_back({ColourTable[i].Red, ColourTable[i].Green, ColourTable[i].Blue});
    // The see-through entries run up to the clear index: all opaque but that one.
    std::vector<uint8_t> alpha;
    if (anyClear) {
        // With clear = 2 the list is 255, 255, 0; the later entries need no alpha, being opaque by
        // default.
        alpha.assign(clear + 1, 255);
        alpha[clear] = 0;
    }
    AtomicWrite write;
    if (!BeginAtomicWrite(write, path, 0666, error)) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    // A failure while encoding abandons the pending write, so a half-written picture does not
    // replace the file at path.
    if (!WriteIndexedPng(write.File, sprite.Width, sprite.Height, rows, colours, alpha, error)) {
        AbandonAtomicWrite(write);
        return false;
    }
    if (!FinishAtomicWrite(write, error)) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace gw
