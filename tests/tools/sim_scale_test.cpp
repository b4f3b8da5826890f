// gridwitch-sim's pictures at other sizes, read back from the files the program writes:
// --scale enlarges the time-lapse and the PNG frame pixel by pixel, --fit makes a desktop
// picture of another size cover the frame.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gif_reader.h"
#include "tools/run_program.h"

namespace gw {
namespace {

// Pixels are packed three bytes each, rows top to bottom with no padding; a picture that could not
// be read has width and height 0.
struct RgbPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
    uint32_t At(int x, int y) const {
        // The caller keeps x and y inside the picture. In a picture 120 wide, pixel (2, 1) starts
        // at byte (120 + 2) * 3 = 366.
        const uint8_t* p = &Rgb[(static_cast<std::size_t>(y) * Width + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

// Returns a picture of size 0 when the file cannot be opened or decoded, because the size is
// filled in only after the pixels are read; the callers' size checks then fail before any pixel is
// looked at.
RgbPicture ReadPngPicture(const std::string& path) {
    RgbPicture picture;
    png_image image;
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: 120 x
    // 72 gives 25920 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.Rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr)) return {};
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    return picture;
}

// Returns void because ASSERT_TRUE needs it; a failed write ends only this helper, and the calling
// test goes on.
void WritePngPicture(const std::string& path, const RgbPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.Width;
    image.height = picture.Height;
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, picture.Rgb.data(), 0, nullptr));
}

// Runs the simulator on one small city (with a picture under it) and reads both outputs back.
struct Outputs {
    test::GifMovie Movie;
    RgbPicture Frame;
};

// The tag keeps the files of different runs apart. A bad exit status is only recorded here, as a
// function returning a value cannot use ASSERT, so callers check what was read before using it.
Outputs RunCity(const std::vector<std::string>& extra, const std::string& tag) {
    const std::string gif = test::TempPath("scale_" + tag + ".gif");
    const std::string png = test::TempPath("scale_" + tag + ".png");
    // 300 steps with a frame every 25 make 13 frames, counting the one taken before the first
    // step.
    std::vector<std::string> arguments = {"--width", "120", "--height", "72", "--zoom", "1", "--steps", "300",
                                          "--every", "25", "--gif", gif, "--frame", png};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    test::ProgramRun run = test::RunProgram(GRIDWITCH_SIM, arguments);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    Outputs outputs = {test::ReadGifMovie(gif), ReadPngPicture(png)};
    std::remove(gif.c_str());
    std::remove(png.c_str());
    return outputs;
}

// Every pixel of `large` is the pixel of `small` it stands over.
bool IsEnlarged(const std::vector<uint32_t>& small, int width, const std::vector<uint32_t>& large, int scale) {
    // The size check comes first because it also keeps every index into the small picture in
    // range.
    if (large.size() != small.size() * scale * scale) return false;
    for (std::size_t i = 0; i < large.size(); ++i) {
        // With width 120 and scale 3, index 725 is x = 5, y = 2 in the large picture and so must
        // equal pixel (1, 0) of the small one.
        std::size_t x = i % (width * scale), y = i / (width * scale);
        if (large[i] != small[(y / scale) * width + x / scale]) return false;
    }
    return true;
}

// Unpacks row by row into one value per pixel, the layout of the movie's canvases, so that
// IsEnlarged serves both.
std::vector<uint32_t> Pixels(const RgbPicture& picture) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) pixels.push_back(picture.At(x, y));
    return pixels;
}

TEST(SimScaleTest, TheTimelapseAndTheFrameAreTheCityEnlargedPixelByPixel) {
    Outputs plain = RunCity({}, "plain");
    ASSERT_TRUE(plain.Movie.Read);
    ASSERT_EQ(plain.Frame.Width, 120);
    for (int scale : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "--scale " << scale);
        Outputs scaled = RunCity({"--scale", std::to_string(scale)}, "x" + std::to_string(scale));
        ASSERT_TRUE(scaled.Movie.Read);
        EXPECT_EQ(scaled.Movie.Width, 120 * scale);
        EXPECT_EQ(scaled.Movie.Height, 72 * scale);
        // Both lists are indexed together below, so a different count has to stop the test here.
        ASSERT_EQ(scaled.Movie.Canvases.size(), plain.Movie.Canvases.size());
        for (std::size_t i = 0; i < plain.Movie.Canvases.size(); ++i)
            EXPECT_TRUE(IsEnlarged(plain.Movie.Canvases[i], 120, scaled.Movie.Canvases[i], scale)) << "frame " << i;
        // Each frame still holds only what changed, now scale times as far from the corner.
        for (std::size_t i = 0; i < plain.Movie.Frames.size(); ++i) {
            EXPECT_EQ(scaled.Movie.Frames[i].Left, plain.Movie.Frames[i].Left * scale);
            EXPECT_EQ(scaled.Movie.Frames[i].Width, plain.Movie.Frames[i].Width * scale);
        }
        EXPECT_EQ(scaled.Frame.Width, 120 * scale);
        EXPECT_EQ(scaled.Frame.Height, 72 * scale);
        EXPECT_TRUE(IsEnlarged(Pixels(plain.Frame), 120, Pixels(scaled.Frame), scale));
    }
}

TEST(SimScaleTest, ScaleNeedsAPictureToEnlargeAndStaysWithinOneToFour) {
    const std::string raw = test::TempPath("scale_raw.bin");
    // The option at fault stands first in each list, because the check on stderr looks for
    // arguments[0].
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--scale", "2"}, {"--scale", "2", "--frame", raw}, {"--scale", "0", "--gif", raw},
          {"--scale", "5", "--gif", raw}, {"--fit"}, {"--fit", "--gif", raw}}) {
        test::ProgramRun run = test::RunProgram(GRIDWITCH_SIM, arguments);
        SCOPED_TRACE(run.Stderr);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(test::CountLines(run.Stderr), 1);
        EXPECT_NE(run.Stderr.find(arguments[0]), std::string::npos);
        EXPECT_FALSE(test::FileExists(raw));
    }
}

constexpr uint32_t Blue = 0x0000ff, Yellow = 0xffff00, Red = 0xff0000;

// The used part has the frame's 2:1 shape and is centred: a 640 x 160 picture gives 320 x 160
// starting at (640 - 320) / 2 = 160 from the left.
struct FitCase {
    const char* name;
    int width, height;            // the picture's size, for a 160 x 80 frame
    int usedLeft, usedTop, used;  // the part that covers the frame: used x used / 2 pixels
};

class SimFitTest : public ::testing::TestWithParam<FitCase> {};

// Inside the part that should cover the frame the picture is blue above its middle and yellow
// below; all around it, red. A frame that shows any red took the wrong part.
RgbPicture MakeFitPicture(const FitCase& c) {
    RgbPicture picture{c.width, c.height, std::vector<uint8_t>(static_cast<std::size_t>(c.width) * c.height * 3)};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // The bounds are half open. For the 160 x 400 picture, rows 160 to 199 are blue, 200
            // to 239 yellow and the rest red.
            bool inside = x >= c.usedLeft && x < c.usedLeft + c.used && y >= c.usedTop && y < c.usedTop + c.used / 2;
            uint32_t colour = !inside ? Red : y < c.usedTop + c.used / 4 ? Blue : Yellow;
            uint8_t* p = &picture.Rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
            p[0] = static_cast<uint8_t>(colour >> 16), p[1] = static_cast<uint8_t>(colour >> 8),
            p[2] = static_cast<uint8_t>(colour);
        }
    return picture;
}

// Sum of the three channel differences, from 0 to 765. The channels are made signed before
// subtracting, so that a smaller minus a larger one does not wrap.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
}

TEST_P(SimFitTest, ThePictureCoversTheFrameCentred) {
    const FitCase& c = GetParam();
    const std::string desktop = test::TempPath(std::string("fit_") + c.name + ".png");
    const std::string frame = test::TempPath(std::string("fit_") + c.name + "_frame.png");
    WritePngPicture(desktop, MakeFitPicture(c));
    test::ProgramRun run = test::RunProgram(
        GRIDWITCH_SIM, {"--width", "160", "--height", "80", "--desktop", desktop, "--fit", "--frame", frame});
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    RgbPicture shown = ReadPngPicture(frame);
    ASSERT_EQ(shown.Width, 160);
    ASSERT_EQ(shown.Height, 80);
    int wrong = 0;
    for (int y = 0; y < 80; ++y) {
        // The frame's middle is row 40. In the 40 x 20 picture one pixel becomes four rows, so a
        // blend can reach that far to either side.
        if (y >= 36 && y < 44) continue;  // where blue meets yellow a pixel may be a blend
        // The tolerance of 60 allows for slight colour shifts yet stays far below the closest
        // pair, yellow and red, which are 255 apart. Counting gives one failure message instead of
        // thousands.
        for (int x = 0; x < 160; ++x) wrong += Distance(shown.At(x, y), y < 40 ? Blue : Yellow) > 60;
    }
    EXPECT_EQ(wrong, 0);
    std::remove(desktop.c_str());
    std::remove(frame.c_str());
}

// The names become part of the test names and of the temporary file names, so they hold letters
// only and must differ.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SimFitTest,
    ::testing::Values(FitCase{"WiderThanTheFrameShowsItsMiddle", 640, 160, 160, 0, 320},
                      FitCase{"TallerThanTheFrameShowsItsMiddle", 160, 400, 0, 160, 160},
                      FitCase{"SmallerIsEnlarged", 40, 20, 0, 0, 40},
                      FitCase{"LargerOfTheSameShapeIsShrunkWhole", 1600, 800, 0, 0, 1600}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// Without --fit the frame takes the picture's top-left part, as the saver takes a desktop.
TEST(SimWithoutFitTest, TheTopLeftPartIsTaken) {
    const FitCase wide = {"wide", 640, 160, 160, 0, 320};
    const std::string desktop = test::TempPath("nofit.png");
    const std::string frame = test::TempPath("nofit_frame.png");
    WritePngPicture(desktop, MakeFitPicture(wide));
    ASSERT_EQ(test::RunProgram(GRIDWITCH_SIM, {"--width", "160", "--height", "80", "--desktop", desktop, "--frame", frame})
                  .Status,
              0);
    RgbPicture shown = ReadPngPicture(frame);
    ASSERT_EQ(shown.Width, 160);
    // Unscaled, this is the picture's own pixel (80, 20), left of the used part and so red.
    // Fitted, it would come from around (320, 40), which is blue.
    EXPECT_LE(Distance(shown.At(80, 20), Red), 60);
    std::remove(desktop.c_str());
    std::remove(frame.c_str());
}

}  // namespace
}  // namespace gw
