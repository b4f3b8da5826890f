// Small files that claim to be huge, and files that are no files: each is refused by name in one
// line, and none makes a program take memory it does not need.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "assets/tileset_builder.h"
#include "run_program.h"
#include "tools/tsf/tsf.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The program run with its address space capped, as `ulimit -v` does.
test::ProgramRun RunLimited(const char* program, const std::vector<std::string>& args, long kilobytes) {
    // The limit is set in the shell and exec then puts the program in the shell's place, so the
    // program inherits the cap and its exit status is the one returned. The arguments are quoted
    // because they pass through the shell as text.
    std::string command = "ulimit -v " + std::to_string(kilobytes) + "; exec " + test::QuoteArgument(program);
    for (const std::string& arg : args) command += " " + test::QuoteArgument(arg);
    return test::RunProgram("/bin/sh", {"-c", command});
}

// 65535 x 32767 pixels in 64 KB: every row an empty row start.
std::vector<uint8_t> HugeSpriteFile() {
    std::vector<uint8_t> pixels;
    // 32767 pairs and the closing pair make 65536 bytes, while the claimed size is 2147385345
    // pixels, about 2 GB even at one byte each.
    for (int row = 0; row < 32767; ++row) pixels.insert(pixels.end(), {0, 1});
    pixels.insert(pixels.end(), {0, 2});
    // The small second sprite is sound, so the tests can see that one bad sprite does not cost the
    // others.
    return test::TileSetFile({test::Chunk(
        "TILE", test::TileChunkData({test::SubChunk("SHAP", test::ShapData(1010, 65535, 32767, pixels)),
                                     test::Shap(1011, 8, 4, 30)}))});
}

TEST(HostileInputTest, ASpriteLargerThanAnyDrawIsReportedAndNeverDecoded) {
    const std::string file = test::WriteTempFile(HugeSpriteFile(), "huge_sprite.tsf");
    test::ProgramRun check = test::RunProgram(GRIDWITCH_TSF, {"check", file});
    EXPECT_EQ(check.Status, 1);
    EXPECT_NE(check.Stdout.find("65535 x 32767 pixels, larger than any sprite the saver draws"), std::string::npos)
        << check.Stdout;
    const std::string dir = test::TempPath("huge_sprite_pictures");
    // A picture left by an earlier run would satisfy or spoil the checks for existing files.
    fs::remove_all(dir);
    // 1 << 20 kilobytes is 1 GB, about half of what the decoded sprite would take, so a try at
    // decoding it would run out of memory.
    test::ProgramRun unpack = RunLimited(GRIDWITCH_TSF, {"unpack", file, dir}, 1 << 20);
    // A sprite left out is a warning for unpack and the status stays 0, whereas check reports the
    // same file with status 1.
    EXPECT_EQ(unpack.Status, 0) << unpack.Stderr;
    EXPECT_NE(unpack.Stderr.find("1 bad sprite of '" + file + "' was left out"), std::string::npos) << unpack.Stderr;
    EXPECT_TRUE(fs::exists(dir + "/1011.png"));
    EXPECT_FALSE(fs::exists(dir + "/1010.png"));
    fs::remove_all(dir);
    std::remove(file.c_str());
}

// A TILE chunk is read whole: one that says it is 2 GB is refused before any of it is read.
TEST(HostileInputTest, ATileChunkOfGigabytesIsRefused) {
    const std::string file = test::TempPath("huge_chunk.tsf");
    std::vector<uint8_t> head = test::TileSetFile({});
    const uint32_t length = 0x7ffff000u;
    // The chunk header is written by hand, as there is no data behind the length it claims.
    head.insert(head.end(), {'T', 'I', 'L', 'E'});
    test::PutBig32(head, length);
    // check reads a file of a tile set's size only; past the TILE header it sees the claim.
    ASSERT_TRUE(WriteFileWhole(file, head));
    test::ProgramRun check = test::RunProgram(GRIDWITCH_TSF, {"check", file});
    EXPECT_EQ(check.Status, 1);
    EXPECT_NE(check.Stdout.find("more than any tile set holds"), std::string::npos) << check.Stdout;
    // Extends the file to the claimed length without storing data, so the chunk is not cut short
    // and its size alone is the reason to refuse it. Reading it whole would not fit under the 1 GB
    // cap.
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(head.size()) + length), 0);  // sparse
    test::ProgramRun sim = RunLimited(GRIDWITCH_SIM, {"--width", "64", "--height", "48", "--tileset", file}, 1 << 20);
    EXPECT_EQ(sim.Status, 0) << sim.Stderr;
    EXPECT_EQ(sim.Stderr, "gridwitch-sim: --tileset: '" + file +
                              "' has a TILE chunk larger than any tile set; the built-in tiles are used\n");
    std::remove(file.c_str());
}

// A tile set is optional for the simulator: whatever is wrong with the file, it warns, goes on
// with the built-in tiles and ends with status 0.
TEST(HostileInputTest, ATileSetFileThatCannotBeUsedIsOneWarningLine) {
    const std::string folder = test::TempPath("unusable_tilesets");
    fs::remove_all(folder);
    fs::create_directories(folder + "/a folder");
    // Opening a FIFO for reading normally waits for a writer, so the program has to look at the
    // kind of file before it reads, or the test hangs.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileWhole(folder + "/text", {'h', 'e', 'l', 'l', 'o'}));
    ASSERT_TRUE(WriteFileWhole(folder + "/no-tiles", test::TileSetFile({test::Chunk("INFO", {1, 2})})));
    std::vector<uint8_t> cut = test::TileSetFile({test::Chunk("TILE", test::TileChunkData({test::Shap(1011, 8, 4, 30)}))});
    // The chunk header still states the full length, so the last 10 bytes it promises are missing.
    cut.resize(cut.size() - 10);
    ASSERT_TRUE(WriteFileWhole(folder + "/cut", cut));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"missing", "cannot be found"},         {"a folder", "is not a regular file"},
        {"fifo", "is not a regular file"},      {"text", "is not a tile-set file"},
        {"no-tiles", "holds no TILE chunk"},    {"cut", "is cut short: its TILE chunk runs past the end of the file"},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/" + c.name;
        test::ProgramRun run = test::RunProgram(GRIDWITCH_SIM, {"--width", "64", "--height", "48", "--steps", "5",
                                                                "--tileset", path, "--summary"});
        EXPECT_EQ(run.Status, 0) << c.name;
        // Compared as a whole and not searched, so a second line or a different wording fails too.
        EXPECT_EQ(run.Stderr, "gridwitch-sim: --tileset: '" + path + "' " + c.says + "; the built-in tiles are used\n");
        EXPECT_FALSE(run.Stdout.empty()) << c.name;  // and it went on
    }
    fs::remove_all(folder);
}

// Unlike an unusable tile set, a sprite container that cannot be read ends the run with status 2.
TEST(HostileInputTest, SpriteContainersThatAreNoFilesAreOneLineAndStatus2) {
    const std::string folder = test::TempPath("sprite_dirs");
    fs::remove_all(folder);
    // The last part of the path is made a folder as well, so a directory stands where the
    // container should be.
    fs::create_directories(folder + "/folder/spriteset0.bin");
    fs::create_directories(folder + "/zero");
    // Reading /dev/zero never comes to an end, so a program that read it as a file would grow
    // until it met the memory cap.
    fs::create_symlink("/dev/zero", folder + "/zero/spriteset0.bin");
    const struct {
        const char* dir;
        const char* says;
    } cases[] = {{"folder", "spriteset0.bin: it is a directory"}, {"zero", "spriteset0.bin: it is not a regular file"}};
    for (const auto& c : cases) {
        test::ProgramRun run = RunLimited(GRIDWITCH_SIM, {"--sprites", folder + "/" + c.dir}, 1 << 20);
        EXPECT_EQ(run.Status, 2) << c.dir;
        EXPECT_NE(run.Stderr.find(c.says), std::string::npos) << run.Stderr;
        EXPECT_EQ(test::CountLines(run.Stderr), 1) << run.Stderr;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace gw
