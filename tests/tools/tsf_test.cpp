// gridwitch-tsf unpack and pack: the built-in sprites through pictures and back, colours
// matched from pictures of any kind, pictures that cannot be sprites, and the command line.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "assets/byte_order.h"
#include "assets/palette.h"
#include "assets/sprite_table.h"
#include "assets/tileset_file.h"
#include "run_program.h"
#include "settings/settings.h"
#include "tools/tsf/tsf.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// A plain copy of one table entry, which stays valid after the table is released. Present tells an
// id without a sprite from one whose picture is merely empty.
struct StoredSprite {
    bool Present = false;
    int Width = 0, Height = 0;
    std::vector<int16_t> Pixels;
};

// Every sprite of the table as the draws would see it.
std::vector<StoredSprite> TableSprites() {
    // The result is indexed by sprite id, with gaps left as entries that are not Present, so two
    // tables can be compared id by id.
    std::vector<StoredSprite> all(SpriteCount);
    for (int id = 0; id < SpriteCount; ++id) {
        const SpriteEntry& e = Sprites.Entries[id];
        if (!e.Pixels) continue;
        // The byte length is worked out again by walking the records. With SIZE_MAX as the limit
        // only the sprite's own end record stops the walk, so this must be used on well-formed
        // sprites alone.
        std::size_t length = WellFormedSpriteLength(e.Pixels, SIZE_MAX, e.Width, e.Height);
        SpritePicture picture = DecodeSprite(e.Pixels, length, e.Width, e.Height);
        all[id] = {true, e.Width, e.Height, picture.Pixels};
    }
    return all;
}

// The three sets go into one table, so the result is their union. The pixels are decoded into
// vectors before ReleaseSprites, since the entries point into storage that the table owns.
std::vector<StoredSprite> BuiltinSprites() {
    EXPECT_TRUE(InitSpriteTable());
    for (int set = 0; set < 3; ++set) LoadSpriteSet(set);
    std::vector<StoredSprite> all = TableSprites();
    ReleaseSprites();
    return all;
}

// Starts from a fresh table, so whatever is found afterwards came from the file. A load that fails
// shows up as absent sprites in the caller's comparison.
std::vector<StoredSprite> TileSetSprites(const std::string& file) {
    EXPECT_TRUE(InitSpriteTable());
    LoadTileSetFile(file.c_str());
    std::vector<StoredSprite> all = TableSprites();
    ReleaseSprites();
    return all;
}

// Gives a test an empty folder named after it, temporary streams for the tools' messages, and the
// program colours, which must be set up before ColourTable is read or pictures are matched.
class TsfTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test::TempPath("tsf_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        out = std::tmpfile();
        err = std::tmpfile();
        SetUpProgramColours();
    }
    // Closing a stream from tmpfile also deletes its file. A test that replaces err must therefore
    // leave an open stream behind.
    void TearDown() override {
        ReleasePalettes();
        ReleaseSprites();
        std::fclose(out);
        std::fclose(err);
        fs::remove_all(folder);
    }
    // Returns everything written to err so far and can be called repeatedly, since it rewinds
    // first. Reading up to the end of the file also lets later writes carry on after the old text.
    // Lines longer than the buffer arrive in pieces that join up again.
    std::string Errors() {
        std::fflush(err);
        std::rewind(err);
        std::string text;
        char line[512];
        while (std::fgets(line, sizeof line, err)) text += line;
        return text;
    }
    std::string Path(const std::string& name) { return folder + "/" + name; }
    std::string folder;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
};

// The expected pixels come straight from the built-in sets and the actual ones from the packed
// file, so a loss in decoding, the picture files, encoding or loading shows as a difference at
// some id.
TEST_F(TsfTest, BuiltinSetsUnpackedAndPackedAgainLoadToTheSamePixels) {
    const std::string pictures = Path("builtin"), file = Path("builtin.tsf");
    ASSERT_EQ(UnpackBuiltinSets(pictures, out, err), 0) << Errors();
    ASSERT_EQ(PackPictures(pictures, file, out, err), 0) << Errors();
    std::vector<StoredSprite> builtin = BuiltinSprites();
    std::vector<StoredSprite> packed = TileSetSprites(file);
    int present = 0;
    for (int id = 0; id < SpriteCount; ++id) {
        SCOPED_TRACE(testing::Message() << "sprite " << id);
        ASSERT_EQ(packed[id].Present, builtin[id].Present);
        // Absence has already been compared, so ids missing on both sides are done. Counting the
        // others keeps the test from passing on two empty tables, and the count is used again for
        // the report.
        if (!builtin[id].Present) continue;
        ++present;
        EXPECT_EQ(packed[id].Width, builtin[id].Width);
        EXPECT_EQ(packed[id].Height, builtin[id].Height);
        EXPECT_EQ(packed[id].Pixels, builtin[id].Pixels);
        EXPECT_TRUE(fs::exists(pictures + "/" + SpritePictureName(id)));
    }
    EXPECT_GT(present, 1000);

    // Every sub-chunk has an even length, so readers that pad them read the file the same.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileWhole(file, bytes));
    TileSetReport report = CheckTileSet(bytes);
    EXPECT_EQ(report.Sprites, present);
    EXPECT_EQ(report.BadSprites, 0);
    EXPECT_EQ(report.FileProblems, 0);
    // Walks the file by hand: the TILE chunk's length is at byte 16, its data starts at 20 with
    // the 2-byte count, and the first sub-chunk is at 22. This holds because the TILE chunk is the
    // first in the file.
    std::size_t cursor = 22, end = 20 + ReadBigU32(&bytes[16]);
    for (unsigned i = 0; i < ReadBigU16(&bytes[20]); ++i) {
        // Keeps the 8-byte sub-chunk header inside the chunk before its length is read; a wrong
        // count would otherwise lead the walk past the data.
        ASSERT_LE(cursor + 8, end);
        uint32_t length = ReadBigU32(&bytes[cursor + 4]);
        EXPECT_EQ(length % 2, 0u) << "sub-chunk " << i;
        cursor += 8 + length;
    }
    // Ending exactly here shows that the count and the lengths together account for the whole
    // chunk, with no bytes left over.
    EXPECT_EQ(cursor, end);
}

// What the saver shows of a tile-set file is what unpack writes: later sprites of an id win,
// bad ones are left out.
TEST_F(TsfTest, UnpacksWhatTheSaverLoadsFromAFile) {
    // Makes a sprite 3 wide and 2 high whose first pixel tells the copies apart. Mind the order:
    // ContainerSprite takes the height before the width, while EncodeSprite takes the width first.
    auto sprite = [](int id, int colour) {
        std::vector<int16_t> pixels = {static_cast<int16_t>(colour), TransparentPixel, 60, 61, 62, 63};
        return ContainerSprite{static_cast<uint16_t>(id), 2, 3, EncodeSprite(pixels.data(), 3, 2)};
    };
    std::vector<ContainerSprite> sprites = {sprite(7, 40), sprite(1180, 41), sprite(7, 42),
                                            // Two empty rows: a sprite the saver takes, a picture cannot be.
                                            {9, 2, 0, {0, 1, 0, 1, 0, 2}}};
    sprites[1].Data[0] = 3;  // an odd row start count: the saver refuses this sprite
    const std::string file = Path("three.tsf"), pictures = Path("three");
    ASSERT_TRUE(WriteFileWhole(file, BuildTileSetFile(sprites)));
    // Leaving sprites out is no failure: the status stays 0 and the omissions are only told on the
    // error stream.
    EXPECT_EQ(UnpackTileSetFile(file, pictures, out, err), 0) << Errors();
    EXPECT_NE(Errors().find("1 bad sprite of"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("was left out"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("sprite 9 is 0 pixels wide; no picture of it"), std::string::npos) << Errors();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, but with a single expected name the lists can be compared
    // directly. Sprite 1180 was refused and sprite 9 has no width, which leaves only 7.
    EXPECT_EQ(names, std::vector<std::string>{"0007.png"});
    SpritePicture picture;
    std::string error;
    ASSERT_TRUE(ReadSpritePng(pictures + "/0007.png", picture, error)) << error;
    EXPECT_EQ(picture.Width, 3);
    EXPECT_EQ(picture.Height, 2);
    // The first pixel is 42 and not 40, since the later of the two sprites with id 7 replaces the
    // earlier one.
    EXPECT_EQ(picture.Pixels, (std::vector<int16_t>{42, TransparentPixel, 60, 61, 62, 63}));
}

// Uses libpng's simplified interface, which wants the structure zeroed and its version set first.
// A row stride of 0 means tightly packed rows, so rgba must hold width * height * 4 bytes.
// Returning the path lets the call stand inside ReadSpritePng's arguments.
std::string WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
    return path;
}

// An indexed PNG with its own palette and, optionally, see-through entries.
std::string WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                            const std::vector<png_color>& palette, const std::vector<png_byte>& alpha) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back to this point, where setjmp then returns
    // non-zero. Both ways go on to the clean-up below, so the structures and the file are released
    // after an error too.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "cannot write " << path;
    } else {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // A tRNS chunk may list fewer entries than the palette has; colours beyond its end count
        // as opaque. An empty list writes no such chunk at all.
        if (!alpha.empty()) png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, &indices[static_cast<std::size_t>(y) * width]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

bool SameColourAtIndex(const png_color& c, int i) {
    return c.red == ColourTable[i].Red && c.green == ColourTable[i].Green && c.blue == ColourTable[i].Blue;
}

// The nearest program colour found the slow way: every entry 10..245 but the animated ones.
int NearestBySearch(int red, int green, int blue) {
    // The strict comparison below makes the lowest index win when two colours are equally near.
    // The reader under test has to settle ties the same way for the expected values to match.
    int best = -1;
    uint32_t bestDistance = UINT32_MAX;
    for (int i = FirstProgramColour; i <= LastProgramColour; ++i) {
        if (IsAnimatedIndex(i)) continue;
        uint32_t d = ColourDistance(red, green, blue, ColourTable[i]);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

TEST_F(TsfTest, FullColourPicturesTakeTheNearestProgramColours) {
    // Entry 180 is animated, so even its exact colour must be matched to another, still entry when
    // it comes from a full-colour picture.
    const ColourQuad brown = ColourTable[124], animated = ColourTable[180];
    const struct {
        uint8_t r, g, b, a;
        int expected;  // -2: found by search
    } pixels[] = {
        {brown.Red, brown.Green, brown.Blue, 255, 124},
        {static_cast<uint8_t>(brown.Red + 3), brown.Green, static_cast<uint8_t>(brown.Blue + 2), 255, -2},
        {animated.Red, animated.Green, animated.Blue, 200, -2},
        {10, 200, 250, 255, -2},
        {255, 255, 255, 127, TransparentPixel},
        {0, 0, 0, 0, TransparentPixel},
        {250, 20, 20, 128, -2},
        {1, 2, 3, 255, -2},
    };
    // The eight pixels become a 4 x 2 picture. The alpha values 127 and 128 stand on either side
    // of the limit: 127 makes even plain white see-through, while 128 counts as fully drawn.
    std::vector<uint8_t> rgba;
    for (const auto& p : pixels) rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    SpritePicture picture;
    std::string error;
    ASSERT_TRUE(ReadSpritePng(WriteRgbaPng(Path("colour.png"), 4, 2, rgba), picture, error)) << error;
    ASSERT_EQ(picture.Pixels.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "pixel " << i);
        int expected = pixels[i].expected == -2 ? NearestBySearch(pixels[i].r, pixels[i].g, pixels[i].b)
                                                : pixels[i].expected;
        EXPECT_EQ(picture.Pixels[i], expected);
        if (picture.Pixels[i] >= 0) EXPECT_FALSE(IsAnimatedIndex(picture.Pixels[i]));
    }
}

// A picture in the program palette keeps its indices, animated ones too; one with a palette of
// its own is matched colour by colour.
TEST_F(TsfTest, IndexedPicturesKeepProgramIndicesAndMatchOtherPalettes) {
    // The second palette holds the same colours backwards, so an index carried over unmatched
    // would nearly always mean another colour: index 7 there has the colour of entry 248.
    std::vector<png_color> program(256), reversed(256);
    for (int i = 0; i < 256; ++i) {
        program[i] = {ColourTable[i].Red, ColourTable[i].Green, ColourTable[i].Blue};
        reversed[255 - i] = program[i];
    }
    // 201 entries reach exactly as far as index 200, the only clear one. Index 230 lies past the
    // list and so must stay opaque.
    std::vector<png_byte> clearAt200(201, 255);
    clearAt200[200] = 0;
    const std::vector<uint8_t> indices = {180, 124, 7, 200, 230, 131};
    SpritePicture own, foreign;
    std::string error;
    ASSERT_TRUE(ReadSpritePng(WriteIndexedPng(Path("own.png"), 3, 2, indices, program, clearAt200), own, error)) << error;
    // Index 7 is kept although it lies below FirstProgramColour: the range and the bar on animated
    // entries apply to matching, not to pictures that already use the program palette.
    EXPECT_EQ(own.Pixels, (std::vector<int16_t>{180, 124, 7, TransparentPixel, 230, 131}));

    ASSERT_TRUE(ReadSpritePng(WriteIndexedPng(Path("foreign.png"), 3, 2, indices, reversed, {}), foreign, error))
        << error;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "index " << int(indices[i]));
        const png_color& c = reversed[indices[i]];
        // A colour that happens to sit at the same index in both palettes is expected to keep that
        // index, without a search, even where it is an animated one.
        int expected = SameColourAtIndex(c, indices[i]) ? indices[i] : NearestBySearch(c.red, c.green, c.blue);
        EXPECT_EQ(foreign.Pixels[i], expected);
    }
    // Brown sits at 255 - 124 in the reversed palette and comes back as 124.
    EXPECT_EQ(foreign.Pixels[5], 124);

    // An index past a short palette has no colour at all.
    SpritePicture past;
    // The palette has the colours 0 to 3 only, and the second pixel asks for 9. The reader must
    // refuse the picture, not read beyond the palette.
    EXPECT_FALSE(ReadSpritePng(WriteIndexedPng(Path("short.png"), 2, 2, {0, 9, 1, 2}, {program.begin(), program.begin() + 4}, {}),
                               past, error));
    EXPECT_EQ(error, "a pixel has colour index 9, past the 4 colours of its palette");
}

TEST_F(TsfTest, PicturesThatCannotBeSpritesStopThePackAndWriteNothing) {
    auto opaque = [](int width, int height) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < width * height; ++i)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11), 90, 255});
        return rgba;
    };
    // Alternating see-through and drawn pixels make the most runs a row can have.
    auto striped = [](int width) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < width * 2; ++i) rgba.insert(rgba.end(), {200, 30, 30, static_cast<uint8_t>(i % 2 ? 255 : 0)});
        return rgba;
    };
    // A width of 0 marks a case whose bytes are written to the file as they are; otherwise they
    // are encoded as RGBA of the given size. Where a case has several pictures, they share that
    // size.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;  // name, 4x2 RGBA or other bytes
        int width, height;
        const char* says;
    } cases[] = {
        {"a name that is no sprite id", {{"0005.png", opaque(4, 2)}, {"tower.png", opaque(4, 2)}}, 4, 2,
         "tower.png: the name is not a sprite id 0..1499"},
        {"an id past the table", {{"1500.png", opaque(4, 2)}}, 4, 2, "1500.png: the name is not a sprite id"},
        {"two pictures of one sprite", {{"0005.png", opaque(4, 2)}, {"5.png", opaque(4, 2)}}, 4, 2, "both sprite 5"},
        {"one row high", {{"0005.png", opaque(4, 1)}}, 4, 1, "0005.png: it is 1 pixel high"},
        {"a row with too many runs", {{"0005.png", striped(200)}}, 200, 2, "0005.png: row 0 needs more than the 253"},
        {"no PNG", {{"0005.png", {'n', 'o', 'p', 'e'}}}, 0, 0, "0005.png: it is not a PNG picture"},
        {"no pictures at all", {}, 0, 0, "holds no sprite pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's position in the array names its folder, so pictures of an earlier case cannot
        // turn up in a later one.
        const std::string pictures = Path(std::string("case_") + std::to_string(&c - cases));
        fs::create_directories(pictures);
        for (const auto& [name, bytes] : c.pictures) {
            std::string path = pictures + "/" + name;
            if (c.width) {
                WriteRgbaPng(path, c.width, c.height, bytes);
            } else {
                ASSERT_TRUE(WriteFileWhole(path, bytes));
            }
        }
        const std::string file = Path("out.tsf");
        // Something must be at the target beforehand, for otherwise a pack that empties or
        // replaces the file before it finds the fault would go unnoticed.
        ASSERT_TRUE(WriteFileWhole(file, {'o', 'l', 'd'}));
        std::rewind(err);
        EXPECT_EQ(PackPictures(pictures, file, out, err), 1);
        EXPECT_NE(Errors().find(c.says), std::string::npos) << Errors();
        std::vector<uint8_t> left;
        ASSERT_TRUE(ReadFileWhole(file, left));
        EXPECT_EQ(left, (std::vector<uint8_t>{'o', 'l', 'd'}));
        // A fresh stream for the next case, so that its search cannot succeed on a message left by
        // this one. The last stream is closed by TearDown.
        std::fclose(err);
        err = std::tmpfile();
    }
}

// A disk that fills up half way: what was at the path stays, and nothing new is left beside it.
TEST_F(TsfTest, WritesThatFailHalfWayLeaveNoPartialFile) {
    // 40,000 noisy pixels keep the PNG far above the 4096-byte limit set below; an even picture
    // would compress to less and the write would succeed.
    SpritePicture big;
    big.Width = 200;
    big.Height = 200;
    uint32_t noise = 1;  // pixels that do not compress
    for (int i = 0; i < 200 * 200; ++i) {
        noise = noise * 214013 + 2531011;
        // Takes the upper bits of the generator and maps them to 10..245, the range of the program
        // colours, so no pixel is see-through.
        big.Pixels.push_back(static_cast<int16_t>((noise >> 16) % 236 + 10));
    }
    std::vector<uint8_t> bytes(100000, 7);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {{"a tile-set file", Path("full.tsf")}, {"a picture", Path("full.png")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileWhole(c.path, {'o', 'l', 'd'}));
        rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Passing the file size limit raises SIGXFSZ, which ends the process by default. Once
        // ignored, the write fails with an error instead, much as on a full disk.
        auto previous = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string error;
        bool written = &c == cases ? WriteFileWhole(c.path, bytes) : WriteSpritePng(c.path, big, error);
        // The limit and the signal handler go back before anything is checked, so a failed check
        // cannot leave the later tests under the small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
        EXPECT_FALSE(written);
        std::vector<uint8_t> left;
        ASSERT_TRUE(ReadFileWhole(c.path, left));
        EXPECT_EQ(left, (std::vector<uint8_t>{'o', 'l', 'd'}));
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
        // The first case leaves only full.tsf in the folder and the second adds full.png; one file
        // more would be a temporary one left behind.
        EXPECT_EQ(files, &c == cases ? 1 : 2);
    }
}

TEST(SpritePictureNameTest, NamesAndIds) {
    EXPECT_EQ(SpritePictureName(7), "0007.png");
    EXPECT_EQ(SpritePictureName(1180), "1180.png");
    // Leading zeros are optional and the extension may be in capitals, so 0007.png and 7.png name
    // the same sprite. Zeros do not go on without end: 0000000001.png is refused although its
    // number would be in range.
    const struct {
        const char* name;
        int id;
    } cases[] = {{"0007.png", 7}, {"7.png", 7},     {"1499.PNG", 1499}, {"1500.png", -1}, {"0007.png.bak", -1},
                 {".png", -1},    {"x7.png", -1},   {"7x.png", -1},     {"0000000001.png", -1}, {"12", -1}};
    for (const auto& c : cases) EXPECT_EQ(SpriteIdFromName(c.name), c.id) << c.name;
}

// Covers unusable command lines as well as files and folders that cannot be opened or made. These
// give status 2, which keeps them apart from the status 1 for a file that was read and found bad.
TEST(TsfCommandTest, BadArgumentsGiveOneLineAndStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"unpack"},
        {"unpack", "file.tsf"},
        {"unpack", "--builtin"},
        {"unpack", "a", "b", "c"},
        {"pack", "folder"},
        {"pack", "", "out.tsf"},
        {"check"},
        {"check", "a.tsf", "b.tsf"},
        {"check", test::TempPath("no_such_file.tsf")},
        {"unpack", test::TempPath("no_such_file.tsf"), test::TempPath("never")},
        {"pack", test::TempPath("no_such_folder"), test::TempPath("never.tsf")},
        {"unpack", "--builtin", "/proc/no_such_folder/tiles"},
    };
    for (const auto& arguments : cases) {
        test::ProgramRun run = test::RunProgram(GRIDWITCH_TSF, arguments);
        SCOPED_TRACE(run.Stderr);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(test::CountLines(run.Stderr), 1);
        EXPECT_EQ(run.Stderr.rfind("gridwitch-tsf: ", 0), 0u);
    }
    // The input must be opened before the output is made, so a missing source leaves no empty
    // folder or file at the target.
    EXPECT_FALSE(fs::exists(test::TempPath("never")));
    EXPECT_FALSE(fs::exists(test::TempPath("never.tsf")));
}

// As the README has a user do it: unpack the built-in sprites, change one, pack, check, and grow
// a city with the file; the changed sprite shows, the rest look as before.
TEST(TsfCommandTest, MakeYourOwnTiles) {
    const std::string root = test::TempPath("tsf_own_tiles");
    // Clears what an interrupted earlier run may have left, since old pictures in the folder would
    // be packed along with the new ones.
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string tiles = root + "/tiles", file = root + "/mine.tsf";
    test::ProgramRun unpack = test::RunProgram(GRIDWITCH_TSF, {"unpack", "--builtin", tiles});
    ASSERT_EQ(unpack.Status, 0) << unpack.Stderr;
    test::ProgramRun pack = test::RunProgram(GRIDWITCH_TSF, {"pack", tiles, file});
    ASSERT_EQ(pack.Status, 0) << pack.Stderr;
    test::ProgramRun check = test::RunProgram(GRIDWITCH_TSF, {"check", file});
    EXPECT_EQ(check.Status, 0) << check.Stdout;
    EXPECT_NE(check.Stdout.find(", 0 problems\n"), std::string::npos);

    const std::string plain = root + "/plain.raw", same = root + "/same.raw", changed = root + "/changed.raw";
    // The same arguments are used for every frame. Comparing frames byte by byte depends on equal
    // arguments growing the same city, so that only the tiles can make a difference.
    const std::vector<std::string> city = {"--steps", "2000", "--width", "320", "--height", "200"};
    auto sim = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = city;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::RunProgram(GRIDWITCH_SIM, arguments).Status;
    };
    ASSERT_EQ(sim({"--frame", plain}), 0);
    ASSERT_EQ(sim({"--tileset", file, "--frame", same}), 0);
    EXPECT_EQ(test::ReadText(plain), test::ReadText(same));

    // Every large sprite whitewashed.
    int whitened = 0;
    // Ids from 1000 up are the large tiles: sprite 1180 is large tile 180. Ids without a picture
    // file are passed over.
    for (int id = 1000; id < SpriteCount; ++id) {
        const std::string picture = tiles + "/" + SpritePictureName(id);
        if (!fs::exists(picture)) continue;
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, picture.c_str()));
        // Setting the format between the two read calls makes libpng convert the picture to RGBA,
        // whatever its file holds. The buffer size below depends on this format, so it has to come
        // first.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
        // Steps through pixels of 4 bytes and whitens those that are not fully clear. Alpha is
        // left alone, so the sprites keep their outlines.
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i + 3]) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        // The picture is written back in full colour instead of with palette indices, so packing
        // it again also goes through the colour matching.
        ASSERT_TRUE(png_image_write_to_file(&image, picture.c_str(), 0, rgba.data(), 0, nullptr));
        ++whitened;
    }
    // Guards against a loop that found no pictures, which would leave the next comparison without
    // meaning.
    EXPECT_GT(whitened, 300);
    ASSERT_EQ(test::RunProgram(GRIDWITCH_TSF, {"pack", tiles, file}).Status, 0);
    ASSERT_EQ(sim({"--tileset", file, "--frame", changed}), 0);
    EXPECT_NE(test::ReadText(plain), test::ReadText(changed));
    fs::remove_all(root);
}

TEST(TsfCommandTest, CheckExitsWith1WhenASpriteIsBad) {
    const std::string file = test::TempPath("tsf_check_command.tsf");
    std::vector<int16_t> pixels(8, 50);
    std::vector<ContainerSprite> sprites = {{5, 2, 4, EncodeSprite(pixels.data(), 4, 2)},
                                            {6, 2, 4, EncodeSprite(pixels.data(), 4, 2)}};
    ASSERT_TRUE(WriteFileWhole(file, BuildTileSetFile(sprites)));
    test::ProgramRun good = test::RunProgram(GRIDWITCH_TSF, {"check", file});
    EXPECT_EQ(good.Status, 0);
    EXPECT_EQ(test::CountLines(good.Stdout), 4);  // the chunk, two sprites, the summary
    EXPECT_NE(good.Stdout.find(": 2 sprites, 0 problems\n"), std::string::npos) << good.Stdout;
    // Changes only the width in the header; the encoded rows still cover 4 pixels. The sprite is
    // thus bad through the mismatch alone, with each of its records well formed.
    sprites[1].Width = 3;
    ASSERT_TRUE(WriteFileWhole(file, BuildTileSetFile(sprites)));
    test::ProgramRun bad = test::RunProgram(GRIDWITCH_TSF, {"check", file});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Stdout.find("#2 SHAP at byte 58: sprite 6 (small tile 6), 3 x 2, 18 bytes: bad: row 0: its runs "
                              "cover 4 pixels, more than the width of 3"),
              std::string::npos)
        << bad.Stdout;
    // The summary uses the singular for one problem and the plural for none or two, which is why
    // all three counts are tried.
    EXPECT_NE(bad.Stdout.find(": 2 sprites, 1 problem\n"), std::string::npos) << bad.Stdout;
    sprites[0].Width = 3;
    ASSERT_TRUE(WriteFileWhole(file, BuildTileSetFile(sprites)));
    test::ProgramRun both = test::RunProgram(GRIDWITCH_TSF, {"check", file});
    EXPECT_EQ(both.Status, 1);
    EXPECT_NE(both.Stdout.find(": 2 sprites, 2 problems\n"), std::string::npos) << both.Stdout;
    std::remove(file.c_str());
}

}  // namespace
}  // namespace gw
