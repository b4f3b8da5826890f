// The PNG module: what it reads back of what it writes, pictures of other kinds, damaged files
// and the callers' limits.
#include "png/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gw {
namespace {

// Width, height and bytes, in that order. The byte limit is the full 1000 x 1000 at four bytes a
// pixel, the larger of the two pixel sizes counted here, so no small test picture meets a limit by
// accident.
constexpr PngLimits Roomy = {1000, 1000, 1000 * 1000 * 4};

// The process id in the name keeps test processes that run side by side from writing over each
// other's files. Within one process the same name gives the same path, so each test picks its own
// names and removes its files at the end.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("gridwitch-png-" + std::to_string(getpid()) + "-" + name)).string();
}

// The pointers lead into pixels, which must outlive them and not be resized meanwhile. Row y
// starts at byte y * width * bytesPerPixel: for a 7 x 4 picture of three bytes a pixel, row 2
// starts at byte 42. Height must not exceed the rows that pixels really holds.
std::vector<const uint8_t*> RowsOf(const std::vector<uint8_t>& pixels, int width, int height, int bytesPerPixel) {
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < height; ++y) rows.push_back(&pixels[static_cast<std::size_t>(y) * width * bytesPerPixel]);
    return rows;
}

// A 5 x 3 indexed picture of four colours, index 1 see-through.
const std::vector<PngColour> Palette = {{10, 20, 30}, {200, 0, 0}, {0, 255, 0}, {40, 50, 250}};
// Shorter than the palette on purpose: indices 2 and 3 have no entry here and must read back as
// opaque.
const std::vector<uint8_t> Alpha = {255, 0};
// Three rows of five, top row first. Index 1, the see-through one, stands at positions 1, 8 and 9.
const std::vector<uint8_t> Indices = {0, 1, 2, 3, 0, 3, 3, 2, 1, 1, 2, 0, 0, 0, 3};

// Writes the picture above and returns its path; the caller removes the file. The check is an
// EXPECT because an ASSERT can't be used in a function that returns a value. The writer works on
// an open file and leaves closing it to the caller; the close must come before any read, since it
// flushes what is still buffered.
std::string WriteIndexed(const std::string& name) {
    std::string path = TempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string error;
    EXPECT_TRUE(WriteIndexedPng(file, 5, 3, RowsOf(Indices, 5, 3, 1), Palette, Alpha, error)) << error;
    std::fclose(file);
    return path;
}

// Fills the caller's rgb with the pattern it writes, so that the test can compare what it reads
// back. The resize comes before RowsOf, whose pointers a later resize could leave dangling.
std::string WriteRgb(const std::string& name, int width, int height, std::vector<uint8_t>& rgb) {
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    // The cast keeps the low eight bits: k = 7 gives 270, stored as 14. As 37 is odd, 256 bytes in
    // a row are all different, so swapped channels or shifted rows show up.
    for (std::size_t k = 0; k < rgb.size(); ++k) rgb[k] = static_cast<uint8_t>(k * 37 + 11);
    std::string path = TempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string error;
    EXPECT_TRUE(WriteRgbPng(file, width, height, RowsOf(rgb, width, height, 3), error)) << error;
    std::fclose(file);
    return path;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before the function returns. Opening it also empties an earlier file of that name.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(PngFile, IndexedPicturesReadBackAsIndicesWithTheirPaletteOrAsColours) {
    std::string path = WriteIndexed("indexed.png");
    PngPicture picture;
    std::string error;
    // ASSERT, because the checks below index into the picture and mean nothing after a failed
    // read.
    ASSERT_TRUE(ReadPng(path, Roomy, PngLayout::Samples, picture, error)) << error;
    EXPECT_TRUE(picture.Indexed);
    EXPECT_EQ(picture.Width, 5);
    EXPECT_EQ(picture.Height, 3);
    EXPECT_EQ(picture.Pixels, Indices);
    ASSERT_EQ(picture.Palette.size(), Palette.size());
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        EXPECT_EQ(picture.Palette[i].Red, Palette[i].Red) << i;
        EXPECT_EQ(picture.Palette[i].Green, Palette[i].Green) << i;
        EXPECT_EQ(picture.Palette[i].Blue, Palette[i].Blue) << i;
    }
    // The alpha list comes back with its two entries, not padded out to the four of the palette.
    EXPECT_EQ(picture.PaletteAlpha, Alpha);

    // As colours: each opaque pixel its palette colour, the see-through one over black.
    for (PngLayout layout : {PngLayout::Rgb, PngLayout::RgbOnBlack}) {
        // The same picture object is used for each read, so what the Samples read left in Indexed
        // and Palette must be cleared by the next one.
        ASSERT_TRUE(ReadPng(path, Roomy, layout, picture, error)) << error;
        EXPECT_FALSE(picture.Indexed);
        EXPECT_TRUE(picture.Palette.empty());
        ASSERT_EQ(picture.Pixels.size(), Indices.size() * 3);
        for (std::size_t k = 0; k < Indices.size(); ++k) {
            // Palette entry 1 is red (200, 0, 0), yet black is wanted: with alpha 0 nothing of the
            // red may shine through, in either colour layout.
            PngColour want = Indices[k] == 1 ? PngColour{0, 0, 0} : Palette[Indices[k]];
            EXPECT_EQ(picture.Pixels[k * 3], want.Red) << k;
            EXPECT_EQ(picture.Pixels[k * 3 + 1], want.Green) << k;
            EXPECT_EQ(picture.Pixels[k * 3 + 2], want.Blue) << k;
        }
    }
    std::remove(path.c_str());
}

TEST(PngFile, FullColourPicturesReadBackAsRgbOrOpaqueRgba) {
    std::vector<uint8_t> rgb;
    std::string path = WriteRgb("rgb.png", 7, 4, rgb);
    PngPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(path, Roomy, PngLayout::Rgb, picture, error)) << error;
    EXPECT_EQ(picture.Pixels, rgb);
    ASSERT_TRUE(ReadPng(path, Roomy, PngLayout::Samples, picture, error)) << error;
    EXPECT_FALSE(picture.Indexed);
    // Samples of an unindexed picture take four bytes a pixel, so the 84 bytes written come back
    // as 112, with an alpha of 255 put after each three.
    ASSERT_EQ(picture.Pixels.size(), 7u * 4 * 4);
    for (std::size_t k = 0; k < 28; ++k) {
        EXPECT_EQ(picture.Pixels[k * 4], rgb[k * 3]);
        EXPECT_EQ(picture.Pixels[k * 4 + 1], rgb[k * 3 + 1]);
        EXPECT_EQ(picture.Pixels[k * 4 + 2], rgb[k * 3 + 2]);
        EXPECT_EQ(picture.Pixels[k * 4 + 3], 255);
    }
    std::remove(path.c_str());
}

// An interlaced 16-bit grey picture with alpha, made by libpng itself.
TEST(PngFile, SamplesOfOtherKindsOfPictureComeOutAsEightBitRgba) {
    std::string path = TempPath("grey16.png");
    const int width = 9, height = 5;
    std::vector<uint8_t> samples;  // grey, alpha: 16 bits each, high byte first
    // With k at most 44, grey reaches 220 and alpha goes down to 211, so neither high byte wraps.
    // The low bytes 0x77 and 0x10 must not show in the result.
    for (int k = 0; k < width * height; ++k) samples.insert(samples.end(), {uint8_t(k * 5), 0x77, uint8_t(255 - k), 0x10});
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a value other than 0, which then fails the
    // test. The jump target has to be set before the calls below that can fail.
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 16, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(&samples[static_cast<std::size_t>(y) * width * 4]);
    // Writes the passes of the interlaced picture by itself, which is why it needs all the rows at
    // once and not one by one.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);

    PngPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(path, Roomy, PngLayout::Samples, picture, error)) << error;
    ASSERT_EQ(picture.Pixels.size(), static_cast<std::size_t>(width) * height * 4);
    for (int k = 0; k < width * height; ++k) {
        const uint8_t* p = &picture.Pixels[static_cast<std::size_t>(k) * 4];
        EXPECT_EQ(p[0], uint8_t(k * 5)) << k;
        EXPECT_EQ(p[1], uint8_t(k * 5)) << k;
        EXPECT_EQ(p[2], uint8_t(k * 5)) << k;
        // Only the high byte counts. For k = 0 the alpha is 0xFF10 and must give 255, where
        // rounding to the nearest eight-bit value would give 254.
        EXPECT_EQ(p[3], uint8_t(255 - k)) << k;
    }
    std::remove(path.c_str());
}

TEST(PngFile, DamagedFilesAreRefusedWithTheirReasonAndLeaveNoPicture) {
    std::vector<uint8_t> rgb;
    std::string good = WriteRgb("good.png", 40, 30, rgb);
    std::vector<uint8_t> bytes = FileBytes(good);
    // The first half still holds the PNG signature, so this file gets past the signature check and
    // fails later, with another reason than the last two cases.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    std::vector<uint8_t> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x5a;  // inside the compressed pixels: their checksum no longer holds
    // Ten bytes, more than the eight of a PNG signature, so it is refused for what it holds and
    // not for being short.
    std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::string Reason;  // the start of the error
    };
    const std::vector<Case> cases = {
        {"cut in half", cut, "it cannot be read: "},
        {"a byte changed", flipped, "it cannot be read: "},
        {"not a PNG", notPng, "it is not a PNG picture"},
        {"empty", {}, "it is not a PNG picture"},
    };
    for (const Case& c : cases)
        for (PngLayout layout : {PngLayout::Samples, PngLayout::Rgb, PngLayout::RgbOnBlack}) {
            std::string path = TempPath("damaged.png");
            PutFile(path, c.Bytes);
            PngPicture picture;
            // A value no read here would give: finding 0 afterwards proves that the failed read
            // cleared the picture and didn't just leave it alone.
            picture.Width = 99;
            std::string error;
            EXPECT_FALSE(ReadPng(path, Roomy, layout, picture, error)) << c.Name;
            // Only the start is compared, as the text after the colon differs with the damage. The
            // whole error is printed on a mismatch.
            EXPECT_EQ(error.substr(0, c.Reason.size()), c.Reason) << c.Name << ": " << error;
            EXPECT_EQ(picture.Width, 0) << c.Name;
            EXPECT_TRUE(picture.Pixels.empty()) << c.Name;
            std::remove(path.c_str());
        }
    PngPicture picture;
    std::string error;
    EXPECT_FALSE(ReadPng(TempPath("no-such.png"), Roomy, PngLayout::Rgb, picture, error));
    EXPECT_EQ(error, "cannot open it");
    std::remove(good.c_str());
}

TEST(PngFile, PicturesPastTheCallersLimitsAreRefusedBeforeTheirPixels) {
    std::vector<uint8_t> rgb;
    std::string path = WriteRgb("limits.png", 30, 20, rgb);
    struct Case {
        PngLimits Limits;
        PngLayout Layout;
        std::string Error;  // empty: the picture is taken
    };
    // The limits themselves are still allowed: 30 x 20 x 4 = 2400 bytes pass with a limit of 2400
    // and fail with 2399. In the two cases about a side, 1u << 20 bytes is ample, so only the side
    // can be the reason.
    const std::vector<Case> cases = {
        {{30, 20, 30 * 20 * 4}, PngLayout::Samples, ""},
        {{29, 100, 1u << 20}, PngLayout::Samples, "it is 30 x 20 pixels, more than the 29 x 100 taken"},
        {{100, 19, 1u << 20}, PngLayout::Rgb, "it is 30 x 20 pixels, more than the 100 x 19 taken"},
        // Bytes count in the layout asked for: four a pixel as samples, three as colours.
        {{100, 100, 30 * 20 * 4 - 1}, PngLayout::Samples, "its 30 x 20 pixels take more than the 2399 bytes allowed"},
        {{100, 100, 30 * 20 * 3}, PngLayout::RgbOnBlack, ""},
        {{100, 100, 30 * 20 * 3 - 1}, PngLayout::RgbOnBlack, "its 30 x 20 pixels take more than the 1799 bytes allowed"},
    };
    for (const Case& c : cases) {
        PngPicture picture;
        std::string error;
        // Checks both outcomes at once: the read must succeed exactly in the cases that expect no
        // error text.
        EXPECT_EQ(ReadPng(path, c.Limits, c.Layout, picture, error), c.Error.empty()) << c.Error;
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(picture.Width, c.Error.empty() ? 30 : 0);
    }
    std::remove(path.c_str());
}

TEST(PngFile, WritingRefusesRowsThatDoNotMatchTheSize) {
    std::string path = TempPath("rows.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string error;
    // Three row pointers against a height of 4: the count has to be checked before a fourth row is
    // fetched.
    EXPECT_FALSE(WriteIndexedPng(file, 5, 4, RowsOf(Indices, 5, 3, 1), Palette, {}, error));
    EXPECT_FALSE(error.empty());
    // A width of 0 and no rows for a height of 3. The file is still open after both refusals and
    // is closed below.
    EXPECT_FALSE(WriteRgbPng(file, 0, 3, {}, error));
    std::fclose(file);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace gw
