// Every file the tools write goes through one atomic writer: a link planted at the name the
// temporary once had (the target's name, ".tmp" and the process id) is never written through,
// and what is no regular file is refused with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "run_program.h"
#include "tools/sim/frame_file.h"
#include "tools/sim/sim.h"
#include "tools/sim/timelapse.h"
#include "tools/tsf/tsf.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and a small simulation, which the frame, grid and time-lapse
// writers take their content from.
class FileWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // six X characters.
        char name[] = "/tmp/gridwitch-writers-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        SimOptions options;
        options.Width = 64;
        options.Height = 48;
        options.Zoom = 1;
        std::string error;
        ASSERT_TRUE(SetUpSimulation(options, error)) << error;
    }
    void TearDown() override {
        // Comes before the simulation is taken down, for a test that ended between BeginTimelapse
        // and FinishTimelapse.
        AbandonTimelapse();
        TearDownSimulation();
        fs::remove_all(folder);
    }
    std::string folder;
};

TEST_F(FileWritersTest, NoWriterFollowsALinkPlantedBesideItsTarget) {
    const struct {
        const char* what;
        const char* name;
        // One shape for writers with different parameters. The error text is dropped, as the test
        // looks only at success and at the files left behind.
        std::function<bool(const std::string&)> write;
    } cases[] = {
        {"a frame", "frame.png", [](const std::string& p) { std::string e; return WriteFrameFile(p, e); }},
        {"a raw frame", "frame.raw", [](const std::string& p) { std::string e; return WriteFrameFile(p, e); }},
        {"a grid dump", "grid.txt",
         [](const std::string& p) { std::string e; return WriteGridDumpFile(p, SimOptions{}, e); }},
        {"a tile-set file", "set.tsf", [](const std::string& p) { return WriteFileWhole(p, {'n', 'e', 'w'}); }},
        {"a sprite picture", "0007.png",
         [](const std::string& p) {
             SpritePicture sprite;
             sprite.Width = 4;
             sprite.Height = 2;
             // 4 x 2 pixels need exactly 8 entries.
             sprite.Pixels.assign(8, 20);
             std::string e;
             return WriteSpritePng(p, sprite, e);
         }},
        {"a time-lapse", "city.gif",
         [](const std::string& p) { return BeginTimelapse(p, 1, 1, 25, false) && FinishTimelapse(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder + "/" + c.name, victim = folder + "/victim";
        std::FILE* file = std::fopen(victim.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fputs("not yours", file);
        std::fclose(file);
        // The writers run inside this process, so getpid gives the number such a temporary would
        // carry: for frame.png in process 4242 the link is frame.png.tmp4242. A writer that opened
        // that name would follow the link and overwrite the victim.
        fs::create_symlink(victim, target + ".tmp" + std::to_string(getpid()));
        EXPECT_TRUE(c.write(target));
        EXPECT_EQ(test::ReadText(victim), "not yours");
        // symlink_status does not follow links, so a target that had itself become a link would
        // fail here even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_GT(fs::file_size(target), 0u);
        int names = 0;
        // A path from the iterator is not empty, so each entry adds one.
        for (const auto& entry : fs::directory_iterator(folder)) names += !entry.path().empty();
        EXPECT_EQ(names, 3);  // the target, the victim and the link, nothing more
        // The next case counts from an empty folder, and would otherwise find the names of this
        // one.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    }
}

// Runs the simulator as a program, since the exit status and the text on stderr are part of what
// is checked. Each kind of object is put where an output file should go.
TEST(ToolWritesTest, AFolderOrAFifoInTheWayIsRefusedWithTheReason) {
    const std::string fifo = test::TempPath("in_the_way.fifo"), dir = test::TempPath("in_the_way.dir");
    // Leftovers of an interrupted run would make mkfifo fail, because it does not replace an
    // existing name.
    fs::remove_all(dir);
    fs::remove(fifo);
    // Opening a FIFO for writing normally waits for a reader, so a writer that did not look first
    // would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir);
    // A device node of its own, so that a writer gone wrong replaces nothing of the system's.
    const std::string device = test::TempPath("in_the_way.device");
    fs::remove(device);
    // Making a device node needs privileges that an ordinary user lacks. A failure is therefore no
    // error, and the device case is skipped.
    bool haveDevice = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--width", "64", "--height", "48", "--steps", "2", "--frame", fifo}, "--frame: cannot write '" + fifo + "': is a FIFO"},
        {{"--width", "64", "--height", "48", "--steps", "2", "--dump", dir}, "--dump: cannot write '" + dir + "': is a directory"},
        {{"--width", "64", "--height", "48", "--steps", "2", "--gif", device}, "--gif: cannot write '" + device + "': is a device"},
    };
    for (const auto& c : cases) {
        // The output path is the last argument in each row, which is how the device row is
        // recognised.
        if (!haveDevice && c.args.back() == device) continue;
        test::ProgramRun run = test::RunProgram(GRIDWITCH_SIM, c.args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Stderr.find(c.says), std::string::npos) << run.Stderr;
        EXPECT_EQ(test::CountLines(run.Stderr), 1) << run.Stderr;
    }
    // A refusal must also leave the object alone: a writer that renamed its temporary over the
    // name would have turned the FIFO or the device into a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(dir));
    if (haveDevice) EXPECT_FALSE(fs::is_regular_file(device));
    fs::remove(fifo);
    fs::remove(device);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gw
