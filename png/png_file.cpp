/*
 * Reads PNG files into a PngPicture and writes 8-bit pictures to an open file, both through
 * libpng. ReadPng opens the file, checks its signature and hands it to one of two readers:
 * ReadSamples drives the row interface and keeps an indexed file's indices, while ReadRgb leaves
 * the conversion to libpng's simplified interface. Both refuse a picture by its header before
 * making room for pixels. The two writers share WriteRows. Small owner structs release libpng's
 * state on each way out, and failures come back as false with the reason in error.
 */
#include "png/png_file.h"

#include <png.h>

#include <cstring>

namespace gw {

namespace {

// libpng reports through longjmp; its words are kept, per call, for the one line a user sees.
struct PngMessage {
    char Text[200];
};

// libpng requires that an error handler does not return, so this one jumps to the setjmp of
// ReadSamples or WriteRows. The message is copied first, cut to 199 characters, into the
// PngMessage that the caller registered as the error pointer.
void KeepPngError(png_structp png, png_const_charp message) {
    auto* kept = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(kept->Text, sizeof kept->Text, "%s", message);
    png_longjmp(png, 1);
}
void IgnorePngWarning(png_structp, png_const_charp) {}

// Owns the file for both readers, and the libpng structs for ReadSamples. Png stays null when
// ReadRgb is used, so only the file is closed then.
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

// The zeroed struct matters twice: libpng expects opaque to be null before a read begins, and
// png_image_free does nothing while it is null, so the destructor may run at any point.
struct SimpleImage {
    png_image Image;
    SimpleImage() {
        std::memset(&Image, 0, sizeof Image);
        Image.version = PNG_IMAGE_VERSION;
    }
    ~SimpleImage() { png_image_free(&Image); }
};

std::string SizeText(unsigned long width, unsigned long height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The picture's size against the caller's limits; empty when it is taken.
std::string SizeFault(png_uint_32 width, png_uint_32 height, unsigned bytesPerPixel, const PngLimits& limits) {
    if (width == 0 || height == 0) return "it is " + SizeText(width, height) + " pixels";
    if (width > limits.Width || height > limits.Height)
        return "it is " + SizeText(width, height) + " pixels, more than the " + SizeText(limits.Width, limits.Height) +
               " taken";
    // Computed in double because the product can wrap in 32 bits: 65536 x 65536 x 4 is 2^34, which
    // would come out as 0 and pass the limit.
    if (static_cast<double>(width) * height * bytesPerPixel > static_cast<double>(limits.Bytes))
        return "its " + SizeText(width, height) + " pixels take more than the " + std::to_string(limits.Bytes) +
               " bytes allowed";
    return "";
}

// Opens the file and checks that it begins as a PNG does; the file is then back at its start.
bool OpenPng(const std::string& path, std::FILE*& file, std::string& error) {
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open it";
        return false;
    }
    uint8_t signature[8];
    // A file shorter than 8 bytes fails here too. It stays open in the caller's PngReader, whose
    // destructor closes it.
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = "it is not a PNG picture";
        return false;
    }
    // Both readers expect to meet the signature themselves, so the 8 bytes read here must be given
    // back.
    std::rewind(file);
    return true;
}

bool ReadSamples(PngReader& reader, const PngLimits& limits, PngPicture& picture, std::string& error) {
    PngMessage message = {};
    reader.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, KeepPngError, IgnorePngWarning);
    if (!reader.Png || !(reader.Info = png_create_info_struct(reader.Png))) {
        error = "not enough memory";
        return false;
    }
    // Declared before setjmp so that a jump back does not skip its destructor; a vector created
    // between setjmp and a failing libpng call would not be released properly.
    std::vector<png_bytep> rows;
    // setjmp returns 0 on the first pass. An error in a later libpng call arrives here with a
    // non-zero value and message.Text filled in.
    if (setjmp(png_jmpbuf(reader.Png))) {
        error = std::string("it cannot be read: ") + message.Text;
        return false;
    }
    png_init_io(reader.Png, reader.File);
    png_read_info(reader.Png, reader.Info);
    const png_uint_32 width = png_get_image_width(reader.Png, reader.Info);
    const png_uint_32 height = png_get_image_height(reader.Png, reader.Info);
    const bool indexed = png_get_color_type(reader.Png, reader.Info) == PNG_COLOR_TYPE_PALETTE;
    const unsigned bytesPerPixel = indexed ? 1 : 4;
    error = SizeFault(width, height, bytesPerPixel, limits);
    if (!error.empty()) return false;
    if (indexed) {
        // Spreads 1, 2 and 4-bit indices to one a byte: a row of 10 pixels at 4 bits takes 5 bytes
        // in the file and 10 in Pixels.
        png_set_packing(reader.Png);
    } else {
        // Together these turn greys and colours of any depth into four bytes a pixel; a file
        // without transparency gets alpha 0xff, fully opaque.
        png_set_expand(reader.Png);
        png_set_strip_16(reader.Png);
        png_set_gray_to_rgb(reader.Png);
        png_set_add_alpha(reader.Png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(reader.Png);
    // Applies the transformations chosen above to Info, so it must follow them and precede
    // png_get_rowbytes. The check below then proves that the rows fit the buffer about to be
    // sized.
    png_read_update_info(reader.Png, reader.Info);
    const std::size_t rowBytes = png_get_rowbytes(reader.Png, reader.Info);
    if (rowBytes != width * bytesPerPixel) {
        error = "its pixel layout is not supported";
        return false;
    }
    picture.Pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = &picture.Pixels[y * rowBytes];
    png_read_image(reader.Png, rows.data());
    png_read_end(reader.Png, nullptr);
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Indexed = indexed;
    if (!indexed) return true;
    png_colorp palette = nullptr;
    int paletteSize = 0;
    png_get_PLTE(reader.Png, reader.Info, &palette, &paletteSize);
    for (int i = 0; i < paletteSize; ++i) picture.Palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    png_bytep alpha = nullptr;
    int alphaSize = 0;
    // Without see-through entries alpha stays null and alphaSize 0, and the empty range leaves
    // PaletteAlpha empty.
    if (png_get_valid(reader.Png, reader.Info, PNG_INFO_tRNS)) png_get_tRNS(reader.Png, reader.Info, &alpha, &alphaSize, nullptr);
    picture.PaletteAlpha.assign(alpha, alpha + alphaSize);
    return true;
}

// The simplified interface catches its own errors and returns 0 with image.message set, so no
// setjmp is needed. The file remains the caller's to close.
bool ReadRgb(std::FILE* file, const PngLimits& limits, bool onBlack, PngPicture& picture, std::string& error) {
    SimpleImage simple;
    png_image& image = simple.Image;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        error = std::string("it cannot be read: ") + image.message;
        return false;
    }
    error = SizeFault(image.width, image.height, 3, limits);
    if (!error.empty()) return false;
    image.format = PNG_FORMAT_RGB;
    // The zero fill is part of the result: given no background colour, libpng composes see-through
    // pixels over what the buffer already holds, here black.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_color black = {0, 0, 0};
    if (!png_image_finish_read(&image, onBlack ? &black : nullptr, rgb.data(), 0, nullptr)) {
        error = std::string("it cannot be read: ") + image.message;
        return false;
    }
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Pixels = std::move(rgb);
    return true;
}

// Writes rows of the given colour type and 8-bit samples; palette only for indexed pictures.
bool WriteRows(std::FILE* file, int width, int height, int colourType, const std::vector<const uint8_t*>& rows,
               const std::vector<PngColour>* palette, const std::vector<uint8_t>* alpha, std::string& error) {
    // The row count must match height, since the write loop indexes rows by y.
    if (width <= 0 || height <= 0 || rows.size() != static_cast<std::size_t>(height)) {
        error = "cannot write a picture of " + SizeText(width, height) + " pixels";
        return false;
    }
    PngMessage message = {};
    PngWriter writer;
    writer.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, KeepPngError, IgnorePngWarning);
    if (!writer.Png || !(writer.Info = png_create_info_struct(writer.Png))) {
        error = "not enough memory";
        return false;
    }
    // Filled before setjmp for the same reason as rows in ReadSamples. It must live until
    // png_set_PLTE has copied it.
    std::vector<png_color> colours;
    if (palette)
        for (const PngColour& c : *palette) colours.push_back({c.Red, c.Green, c.Blue});
    if (setjmp(png_jmpbuf(writer.Png))) {
        error = std::string("cannot write the picture: ") + message.Text;
        return false;
    }
    png_init_io(writer.Png, file);
    png_set_IHDR(writer.Png, writer.Info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_set_PLTE(writer.Png, writer.Info, colours.data(), static_cast<int>(colours.size()));
        // alpha is only looked at with a palette, so WriteRgbPng can pass null for both.
        if (!alpha->empty())
            png_set_tRNS(writer.Png, writer.Info, alpha->data(), static_cast<int>(alpha->size()), nullptr);
    }
    png_write_info(writer.Png, writer.Info);
    for (int y = 0; y < height; ++y) png_write_row(writer.Png, rows[y]);
    png_write_end(writer.Png, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, const PngLimits& limits, PngLayout layout, PngPicture& picture,
             std::string& error) {
    picture = PngPicture();
    PngReader reader;
    if (!OpenPng(path, reader.File, error)) return false;
    bool read = layout == PngLayout::Samples ? ReadSamples(reader, limits, picture, error)
                                             : ReadRgb(reader.File, limits, layout == PngLayout::RgbOnBlack, picture, error);
    // A failure midway can leave pixels already sized or partly decoded; they are dropped here.
    if (!read) picture = PngPicture();
    return read;
}

bool WriteIndexedPng(std::FILE* file, int width, int height, const std::vector<const uint8_t*>& rows,
                     const std::vector<PngColour>& palette, const std::vector<uint8_t>& alpha, std::string& error) {
    return WriteRows(file, width, height, PNG_COLOR_TYPE_PALETTE, rows, &palette, &alpha, error);
}

bool WriteRgbPng(std::FILE* file, int width, int height, const std::vector<const uint8_t*>& rows, std::string& error) {
    return WriteRows(file, width, height, PNG_COLOR_TYPE_RGB, rows, nullptr, nullptr, error);
}

}  // namespace gw
