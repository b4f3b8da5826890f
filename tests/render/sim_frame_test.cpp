// gridwitch-sim's --frame, --tileset and --cycle, run as a program and checked against the
// same city composed in this process.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/city_step.h"
#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "assets/tileset_builder.h"
#include "city/crawler.h"
#include "growth/scheduler.h"
#include "growth/development.h"
#include "render/frame_buffers.h"
#include "test_art.h"
#include "tools/sim/sim.h"

namespace gw {
namespace {

// A path that cannot be opened yields an empty vector rather than an error, so callers check the
// size before they compare contents.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Goes through the shell, which splits the arguments at spaces, so the paths passed in must not
// contain any. The result is the exit status, or -1 when the command did not end by exiting; the
// program's own output is thrown away.
int RunSim(const std::string& arguments) {
    std::string command = std::string(GRIDWITCH_SIM) + " " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The defaults match no picture the tests expect (width 0, colour type -1), so a picture that
// could not be read fails the comparisons instead of slipping through.
struct PngPicture {
    int Width = 0, Height = 0, ColourType = -1, BitDepth = 0;
    std::vector<png_color> Palette;
    std::vector<uint8_t> Pixels;
};

PngPicture ReadPng(const std::string& path) {
    PngPicture picture;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point. A fresh PngPicture is returned then, so
    // a file that breaks off halfway never gives a half-filled picture.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        return PngPicture{};
    }
    png_init_io(png, in);
    png_read_info(png, info);
    picture.Width = static_cast<int>(png_get_image_width(png, info));
    picture.Height = static_cast<int>(png_get_image_height(png, info));
    picture.ColourType = png_get_color_type(png, info);
    picture.BitDepth = png_get_bit_depth(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count)) picture.Palette.assign(colours, colours + count);
    // One byte per pixel, which is what 8-bit palette rows take: 200 x 120 gives 24000 bytes, with
    // row y starting at y * 200.
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) png_read_row(png, picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return picture;
}

class SimFrame : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. It fills the sprite folder that both the
    // launched program and FrameInProcess load from, so both sides see the same art.
    static void SetUpTestSuite() {
        // CTest runs each test as a process of its own, side by side: one folder per process.
        Dir = ::testing::TempDir() + "sim_frame_sprites_" + std::to_string(getpid());
        std::system(("mkdir -p " + Dir).c_str());
        // All of the stand-in art in set 0; sets 1 and 2 hold only their closing entries.
        std::vector<test::ContainerSprite> sprites;
        const int tileWidths[3] = {8, 16, 32};
        for (int id = 0; id < SpriteCount; ++id) {
            // The id splits into a picture number and a size class: 1029 gives base 29 and tile
            // width 32, with a tile height of 16. The three widths cover ids below 1500.
            int base = id % 500, tw = tileWidths[id / 500];
            test::ArtSize size = test::TestArtSize(base, tw, tw / 2);
            // A width of 0 means there is no art for this number, and the id gets no entry in the
            // container.
            if (size.Width == 0) continue;
            sprites.push_back({static_cast<unsigned>(id), static_cast<unsigned>(size.Height),
                               static_cast<unsigned>(size.Width), test::EncodeSprite(test::TestArtPixels(base, size))});
        }
        WriteAll(Dir + "/spriteset0.bin", test::BuildContainer(sprites));
        WriteAll(Dir + "/spriteset1.bin", test::BuildContainer({}, 999));
        WriteAll(Dir + "/spriteset2.bin", test::BuildContainer({}, 1499));
    }
    // Must describe the same run as FrameInProcess: size, zoom, seed, sprite folder and the 1500
    // steps. A change on one side alone makes the comparisons fail.
    static std::string Common() { return "--width 200 --height 120 --zoom 2 --seed 9 --steps 1500 --sprites " + Dir; }
    // The visible frame and the colours that the same run leaves in this process.
    static std::vector<uint8_t> FrameInProcess(int cycles, std::vector<ColourQuad>* colours) {
        SimOptions options;
        options.Width = 200;
        options.Height = 120;
        options.Zoom = 2;
        options.Seed = 9;
        options.SpriteDir = Dir;
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a frame.
        EXPECT_TRUE(SetUpSimulation(options, error)) << error;
        for (int step = 0; step < 1500; ++step) RunCityStep();
        for (int i = 0; i < cycles; ++i) CycleColours();
        std::vector<uint8_t> frame;
        // Copies row by row from the frame origin and leaves out the margins, giving 24000 bytes
        // without padding, the layout expected of the raw file.
        for (int y = 0; y < Buffers.H; ++y)
            for (int x = 0; x < Buffers.W; ++x) frame.push_back(*BufferPixel(Buffers.Frame, FrameOriginX + x, FrameOriginY + y));
        // Taken before TearDownSimulation, so the result does not depend on what the teardown
        // leaves in the table.
        if (colours) colours->assign(ColourTable, ColourTable + 256);
        TearDownSimulation();
        return frame;
    }
    static std::string Dir;
};

std::string SimFrame::Dir;

TEST_F(SimFrame, RawFrameIsTheVisibleAreaFromTheTop) {
    std::string path = Dir + "/frame.raw";
    ASSERT_EQ(RunSim(Common() + " --frame " + path), 0);
    std::vector<uint8_t> raw = ReadAll(path);
    ASSERT_EQ(raw.size(), 200u * 120u);
    std::vector<uint8_t> expected = FrameInProcess(0, nullptr);
    EXPECT_EQ(raw, expected);
    // Equality alone would also hold for two blank frames. Requiring some background pixels, but
    // not all 24000, shows that the city was drawn and did not fill the picture.
    int background = 0;
    for (uint8_t p : raw) background += p == BackgroundColour;
    EXPECT_GT(background, 0);
    EXPECT_LT(background, static_cast<int>(raw.size())) << "the city must have drawn something";
}

TEST_F(SimFrame, PngFrameHoldsTheSameIndicesWithTheCycledColourTable) {
    for (int cycles : {0, 3}) {
        // The two runs differ only in the file name, so its ending has to select the format: .png
        // for a picture, another ending for bare indices.
        std::string png = Dir + "/frame" + std::to_string(cycles) + ".png";
        std::string raw = Dir + "/frame" + std::to_string(cycles) + ".bytes";
        ASSERT_EQ(RunSim(Common() + " --cycle " + std::to_string(cycles) + " --frame " + png), 0);
        ASSERT_EQ(RunSim(Common() + " --cycle " + std::to_string(cycles) + " --frame " + raw), 0);
        PngPicture picture = ReadPng(png);
        EXPECT_EQ(picture.Width, 200);
        EXPECT_EQ(picture.Height, 120);
        EXPECT_EQ(picture.ColourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(picture.BitDepth, 8);
        EXPECT_EQ(picture.Pixels, ReadAll(raw)) << "colour cycling changes colours, never indices";
        std::vector<ColourQuad> colours;
        // Only the colours are wanted here; the returned frame is dropped, since the indices are
        // compared with the raw file above.
        FrameInProcess(cycles, &colours);
        // Has to stop the test on failure, because the loop below reads 256 entries.
        ASSERT_EQ(picture.Palette.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(picture.Palette[i].red, colours[i].Red) << cycles << " " << i;
            EXPECT_EQ(picture.Palette[i].green, colours[i].Green) << cycles << " " << i;
            EXPECT_EQ(picture.Palette[i].blue, colours[i].Blue) << cycles << " " << i;
        }
    }
}

TEST_F(SimFrame, TileSetReplacesSpritesAndAMissingFileChangesNothing) {
    std::string plain = Dir + "/plain.raw", missing = Dir + "/missing.raw", replaced = Dir + "/replaced.raw";
    // Every large road piece becomes a solid block of index 50.
    std::vector<std::vector<uint8_t>> shapes;
    for (unsigned id = 1029; id <= 1043; ++id) shapes.push_back(test::Shap(id, 32, 16, 50));
    std::string tileset = Dir + "/roads.tsf";
    WriteAll(tileset, test::TileSetFile({test::Chunk("TILE", test::TileChunkData(shapes))}));
    ASSERT_EQ(RunSim(Common() + " --frame " + plain), 0);
    // none.tsf is never written. The run must still succeed with status 0 and draw from the sprite
    // folder.
    ASSERT_EQ(RunSim(Common() + " --tileset " + Dir + "/none.tsf --frame " + missing), 0);
    ASSERT_EQ(RunSim(Common() + " --tileset " + tileset + " --frame " + replaced), 0);
    std::vector<uint8_t> a = ReadAll(plain), b = ReadAll(missing), c = ReadAll(replaced);
    // Two unreadable files would both come back empty and compare equal, so the size is settled
    // first.
    ASSERT_EQ(a.size(), 200u * 120u);
    EXPECT_EQ(a, b) << "copy mode draws exactly what pointer mode draws";
    int fifty = 0;
    for (uint8_t p : c) fifty += p == 50;
    EXPECT_GT(fifty, 0);
}

TEST_F(SimFrame, BadOptionsAreRefused) {
    EXPECT_EQ(RunSim("--frame"), 2);
    EXPECT_EQ(RunSim("--tileset"), 2);
    EXPECT_EQ(RunSim("--cycle -1"), 2);
    EXPECT_EQ(RunSim("--cycle x"), 2);
    // A name of 300 characters is refused outright, whereas a short name of a missing file is
    // accepted in the test above.
    EXPECT_EQ(RunSim("--tileset " + std::string(300, 'a')), 2);
    // Every option is well formed here; it is the frame file that cannot be created, and that ends
    // with the same status 2.
    EXPECT_EQ(RunSim(Common() + " --frame /nonexistent/dir/frame.png"), 2);
}

}  // namespace
}  // namespace gw
