// Sprites as PNG pictures in the program palette.
#include <png.h>
#include <unistd.h>

#include <cstring>

#include "assets/palette.h"
#include "files/atomic_write.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

// Pictures larger than this are no sprite: a row of a sprite holds at most 253 bytes of runs.
constexpr png_uint_32 LargestSpriteSide = 4096;

bool SameColour(const png_color& c, const ColourQuad& q) {
    return c.red == q.Red && c.green == q.Green && c.blue == q.Blue;
}

struct PngReader {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::FILE* File = nullptr;
    ~PngReader() {
        if (Png) png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
        if (File) std::fclose(File);
    }
};

struct PngWriter {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~PngWriter() {
        if (Png) png_destroy_write_struct(&Png, Info ? &Info : nullptr);
    }
};

// libpng reports through longjmp; its messages are kept for the one line the user sees.
char LastPngMessage[200];
void KeepPngError(png_structp png, png_const_charp message) {
    std::snprintf(LastPngMessage, sizeof LastPngMessage, "%s", message);
    png_longjmp(png, 1);
}
void IgnorePngWarning(png_structp, png_const_charp) {}

// The decoded rows into sprite pixels: indices kept where their palette colour is the
// program's, everything else matched by colour.
// An index past the palette has no colour: false with the first such index.
bool IndexedToSprite(const std::vector<uint8_t>& rows, png_colorp palette, int paletteSize, png_bytep alpha,
                     int alphaSize, SpritePicture& sprite, int& badIndex) {
    int16_t mapped[256];
    for (int i = 0; i < 256; ++i) {
        if (i >= paletteSize) {
            mapped[i] = -2;
            continue;
        }
        if (i < alphaSize && alpha[i] < 128) {
            mapped[i] = TransparentPixel;
            continue;
        }
        const png_color& c = palette[i];
        mapped[i] = SameColour(c, ColourTable[i]) ? static_cast<int16_t>(i)
                                                   : static_cast<int16_t>(NearestProgramColour(c.red, c.green, c.blue));
    }
    for (std::size_t k = 0; k < sprite.Pixels.size(); ++k) {
        sprite.Pixels[k] = mapped[rows[k]];
        if (sprite.Pixels[k] == -2) {
            badIndex = rows[k];
            return false;
        }
    }
    return true;
}

void ColourToSprite(const std::vector<uint8_t>& rgba, SpritePicture& sprite) {
    for (std::size_t k = 0; k < sprite.Pixels.size(); ++k) {
        const uint8_t* p = &rgba[k * 4];
        sprite.Pixels[k] = p[3] < 128 ? TransparentPixel : NearestProgramColour(p[0], p[1], p[2]);
    }
}

// Writes the indexed rows with the program palette; `clear` is the see-through index or -1.
bool EncodeIndexedPng(std::FILE* file, const std::vector<uint8_t>& pixels, int width, int height, int clear,
                      std::string& error) {
    PngWriter writer;
    writer.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, KeepPngError, IgnorePngWarning);
    if (!writer.Png || !(writer.Info = png_create_info_struct(writer.Png))) {
        error = "not enough memory";
        return false;
    }
    if (setjmp(png_jmpbuf(writer.Png))) {
        error = std::string("cannot write the picture: ") + LastPngMessage;
        return false;
    }
    png_init_io(writer.Png, file);
    png_set_IHDR(writer.Png, writer.Info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {ColourTable[i].Red, ColourTable[i].Green, ColourTable[i].Blue};
    png_set_PLTE(writer.Png, writer.Info, colours, 256);
    png_byte alpha[256];
    std::memset(alpha, 255, sizeof alpha);
    if (clear >= 0) {
        alpha[clear] = 0;
        png_set_tRNS(writer.Png, writer.Info, alpha, clear + 1, nullptr);
    }
    png_write_info(writer.Png, writer.Info);
    for (int y = 0; y < height; ++y)
        png_write_row(writer.Png, &pixels[static_cast<std::size_t>(y) * width]);
    png_write_end(writer.Png, nullptr);
    return true;
}

}  // namespace

void SetUpProgramColours() {
    SetUpPalettes();
    FitDesktopColours(nullptr, 0, 0, 0);
}

uint8_t NearestProgramColour(uint8_t red, uint8_t green, uint8_t blue) {
    ColourQuad colour = {blue, green, red, 0};
    return NearestColour(colour, FirstProgramColour, LastProgramColour - FirstProgramColour + 1);
}

bool ReadSpritePng(const std::string& path, SpritePicture& sprite, std::string& error) {
    PngReader reader;
    reader.File = std::fopen(path.c_str(), "rb");
    if (!reader.File) {
        error = "cannot open it";
        return false;
    }
    uint8_t signature[8];
    if (std::fread(signature, 1, 8, reader.File) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = "it is not a PNG picture";
        return false;
    }
    reader.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, KeepPngError, IgnorePngWarning);
    if (!reader.Png || !(reader.Info = png_create_info_struct(reader.Png))) {
        error = "not enough memory";
        return false;
    }
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader.Png))) {
        error = std::string("it cannot be read: ") + LastPngMessage;
        return false;
    }
    png_init_io(reader.Png, reader.File);
    png_set_sig_bytes(reader.Png, 8);
    png_set_user_limits(reader.Png, LargestSpriteSide, LargestSpriteSide);
    png_read_info(reader.Png, reader.Info);
    png_uint_32 width = png_get_image_width(reader.Png, reader.Info);
    png_uint_32 height = png_get_image_height(reader.Png, reader.Info);
    int colourType = png_get_color_type(reader.Png, reader.Info);
    bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        png_set_packing(reader.Png);
    } else {
        png_set_expand(reader.Png);
        png_set_strip_16(reader.Png);
        png_set_gray_to_rgb(reader.Png);
        png_set_add_alpha(reader.Png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(reader.Png);
    png_read_update_info(reader.Png, reader.Info);
    std::size_t rowBytes = png_get_rowbytes(reader.Png, reader.Info);
    if (rowBytes != width * (indexed ? 1u : 4u)) {
        error = "its pixel layout is not supported";
        return false;
    }
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = &pixels[y * rowBytes];
    png_read_image(reader.Png, rows.data());
    png_read_end(reader.Png, nullptr);

    sprite.Width = static_cast<int>(width);
    sprite.Height = static_cast<int>(height);
    sprite.Pixels.assign(static_cast<std::size_t>(width) * height, TransparentPixel);
    if (!indexed) {
        ColourToSprite(pixels, sprite);
        return true;
    }
    png_colorp palette = nullptr;
    int paletteSize = 0;
    png_get_PLTE(reader.Png, reader.Info, &palette, &paletteSize);
    png_bytep alpha = nullptr;
    int alphaSize = 0;
    if (png_get_valid(reader.Png, reader.Info, PNG_INFO_tRNS))
        png_get_tRNS(reader.Png, reader.Info, &alpha, &alphaSize, nullptr);
    int badIndex = 0;
    if (!IndexedToSprite(pixels, palette, paletteSize, alpha, alphaSize, sprite, badIndex)) {
        error = "a pixel has colour index " + std::to_string(badIndex) + ", past the " + std::to_string(paletteSize) +
                " colours of its palette";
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
    AtomicWrite write;
    if (!BeginAtomicWrite(write, path, 0666, error)) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    if (!EncodeIndexedPng(write.File, pixels, sprite.Width, sprite.Height, anyClear ? clear : -1, error)) {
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
