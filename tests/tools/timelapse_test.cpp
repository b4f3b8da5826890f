// Time-lapses: the frames, what each stores, the colours cycling between them as in the saver,
// the city grown over a picture, and the command line.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "shell/city_step.h"
#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "growth/scheduler.h"
#include "gif_reader.h"
#include "run_program.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"
#include "tools/sim/sim.h"
#include "tools/sim/timelapse.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using test::GifMovie;
using test::ReadGifMovie;

uint32_t Rgb(const ColourQuad& q) { return (uint32_t{q.Red} << 16) | (uint32_t{q.Green} << 8) | q.Blue; }

// What the saver's window shows now: the visible frame in the current colours.
std::vector<uint32_t> ScreenNow() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < Buffers.H; ++y) {
        const uint8_t* row = BufferPixel(Buffers.Frame, FrameOriginX, FrameOriginY + y);
        for (int x = 0; x < Buffers.W; ++x) pixels.push_back(Rgb(ColourTable[row[x]]));
    }
    return pixels;
}

// The bounding box of the pixels that differ between two screens; all 0 when none do.
Rect Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height) {
    Rect r = {width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a[static_cast<std::size_t>(y) * width + x] != b[static_cast<std::size_t>(y) * width + x]) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    return r.right > r.left ? r : Rect{0, 0, 0, 0};
}

class TimelapseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = test::TempPath("timelapse_test.gif");
        std::remove(path.c_str());
    }
    void TearDown() override {
        AbandonTimelapse();
        TearDownSimulation();
        std::remove(path.c_str());
    }
    void Start(int width, int height, int zoom = 1, uint32_t seed = 1) {
        SimOptions options;
        options.Width = width;
        options.Height = height;
        options.Zoom = zoom;
        options.Seed = seed;
        std::string error;
        ASSERT_TRUE(SetUpSimulation(options, error)) << error;
    }
    // Runs a time-lapse in this process; the screens the saver showed when each frame was taken.
    std::vector<std::vector<uint32_t>> Record(long long steps, long long every, int interval = 25) {
        std::vector<std::vector<uint32_t>> screens;
        EXPECT_TRUE(BeginTimelapse(path, every, steps, interval, false));
        screens.push_back(ScreenNow());
        for (long long step = 1; step <= steps; ++step) {
            RunCityStep();
            long long before = Timelapse.Frames;
            EXPECT_TRUE(TimelapseAfterStep(step));
            if (Timelapse.Frames != before) screens.push_back(ScreenNow());
        }
        EXPECT_TRUE(FinishTimelapse());
        return screens;
    }
    // Files other than the finished GIF that a time-lapse left beside it.
    int LeftoversBeside() {
        int count = 0;
        std::string stem = fs::path(path).filename().string();
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
            if (entry.path().filename().string().rfind(stem + ".tmp", 0) == 0) ++count;
        return count;
    }
    std::string path;
};

TEST_F(TimelapseTest, FrameCountAndSize) {
    struct Case {
        long long steps, every;
        std::size_t frames;  // the first, one every K steps and one at the last step
    };
    const Case cases[] = {{0, 4, 1}, {12, 4, 4}, {13, 4, 5}, {10, 1, 11}, {3, 10, 2}, {40, 8, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, every " << c.every);
        Start(200, 120);
        Record(c.steps, c.every);
        TearDownSimulation();
        GifMovie movie = ReadGifMovie(path);
        ASSERT_TRUE(movie.Read);
        EXPECT_EQ(movie.Width, 200);
        EXPECT_EQ(movie.Height, 120);
        EXPECT_EQ(movie.Frames.size(), c.frames);
        for (const auto& frame : movie.Frames) {
            EXPECT_EQ(frame.Delay, TimelapseFrameDelay);
            EXPECT_EQ(frame.Disposal, DISPOSE_DO_NOT);
        }
    }
}

// Played back, every frame shows exactly what the saver showed at that step, and each stores
// only the rectangle in which the picture changed.
TEST_F(TimelapseTest, PlaysBackWhatTheSaverShowedStoringOnlyTheChangedRectangle) {
    Start(240, 160);
    std::vector<std::vector<uint32_t>> screens = Record(600, 3);
    GifMovie movie = ReadGifMovie(path);
    ASSERT_TRUE(movie.Read);
    ASSERT_EQ(movie.Frames.size(), screens.size());
    int smaller = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        ASSERT_EQ(movie.Canvases[i], screens[i]);
        const test::GifFrame& frame = movie.Frames[i];
        if (i == 0) {
            EXPECT_EQ(frame.Width * frame.Height, 240 * 160);
            continue;
        }
        Rect changed = Difference(screens[i - 1], screens[i], 240, 160);
        if (IsRectEmpty(changed)) {
            EXPECT_EQ(frame.Width * frame.Height, 1);
        } else {
            EXPECT_EQ(frame.Left, changed.left);
            EXPECT_EQ(frame.Top, changed.top);
            EXPECT_EQ(frame.Width, changed.right - changed.left);
            EXPECT_EQ(frame.Height, changed.bottom - changed.top);
        }
        smaller += frame.Width * frame.Height < 240 * 160;
    }
    // Most steps change a few tiles only, and three steps in four cycle no colour.
    EXPECT_GT(smaller, static_cast<int>(screens.size()) / 2);
}

// With the city standing still, the colours still move from frame to frame: each frame carries
// the colours of its moment.
TEST_F(TimelapseTest, ColoursMoveBetweenFramesWhereTheCityDidNotChange) {
    Start(240, 160);
    for (int step = 0; step < 1500; ++step) RunCityStep();
    ASSERT_TRUE(BeginTimelapse(path, 4, 32, 25, false));
    std::vector<std::vector<uint32_t>> screens = {ScreenNow()};
    for (long long step = 1; step <= 32; ++step) {
        ASSERT_TRUE(TimelapseAfterStep(step));  // no city step: nothing is drawn
        if (step % 4 == 0) screens.push_back(ScreenNow());
    }
    ASSERT_TRUE(FinishTimelapse());
    GifMovie movie = ReadGifMovie(path);
    ASSERT_EQ(movie.Frames.size(), 9u);
    for (std::size_t i = 1; i < movie.Frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_NE(movie.Frames[i].Colours, movie.Frames[i - 1].Colours);
        EXPECT_NE(movie.Canvases[i], movie.Canvases[i - 1]);
        EXPECT_EQ(movie.Canvases[i], screens[i]);
        // Only the animated colours moved, so most of the picture is not stored again.
        EXPECT_NE(movie.Frames[i].Transparent, NO_TRANSPARENT_COLOR);
    }
    // Eight cycles bring every colour back: the last frame is drawn in the global colours.
    EXPECT_FALSE(movie.Frames[8].LocalColours);
    EXPECT_EQ(movie.Frames[8].Colours, movie.Frames[0].Colours);
}

// One cycle per 100 ms of step time, as the palette thread runs beside the city thread.
TEST_F(TimelapseTest, CyclesTheColoursAsOftenAsTheSaver) {
    struct Case {
        int interval;
        long long steps;
        int cycles;
    };
    const Case cases[] = {{25, 4, 1}, {25, 11, 2}, {25, 40, 10}, {50, 6, 3}, {75, 4, 3}, {75, 5, 3}, {0, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps of " << c.interval << " ms");
        Start(64, 48);
        ColourQuad expected[256];
        for (int i = 0; i < c.cycles; ++i) CycleColours();
        std::memcpy(expected, ColourTable, sizeof expected);
        TearDownSimulation();
        Start(64, 48);
        ASSERT_TRUE(BeginTimelapse(path, 1000, c.steps, c.interval, false));
        for (long long step = 1; step <= c.steps; ++step) ASSERT_TRUE(TimelapseAfterStep(step));
        ASSERT_TRUE(FinishTimelapse());
        EXPECT_EQ(0, std::memcmp(expected, ColourTable, sizeof expected));
        TearDownSimulation();
    }
}

TEST(ChangedAreaTest, FindsThePixelsThatLookDifferent) {
    ColourQuad colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), 0, 0, 0};
    colours[7] = colours[9];  // two indices of one colour
    ColourQuad moved[256];
    std::memcpy(moved, colours, sizeof moved);
    moved[200] = {1, 2, 3, 0};
    const int w = 6, h = 4;
    std::vector<uint8_t> before(w * h, 5);
    before[2 * w + 1] = 200;
    before[3 * w + 5] = 200;
    before[0] = 7;
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint8_t>> changes;  // pixel, new index
        bool coloursMoved;
        Rect area;
    };
    const Case cases[] = {
        {"nothing", {}, false, {0, 0, 0, 0}},
        {"one pixel", {{1 * w + 3, 6}}, false, {3, 1, 4, 2}},
        {"two far pixels", {{0 * w + 4, 6}, {3 * w + 1, 8}}, false, {1, 0, 5, 4}},
        {"another index of the same colour", {{0, 9}}, false, {0, 0, 0, 0}},
        {"a colour moved under two pixels", {}, true, {1, 2, 6, 4}},
        {"a moved colour drawn over", {{2 * w + 1, 5}, {3 * w + 5, 5}}, true, {1, 2, 6, 4}},
        {"a pixel takes on the colour that moved", {{0 * w + 2, 200}}, true, {1, 0, 6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> after = before;
        for (auto [pixel, index] : c.changes) after[pixel] = index;
        Rect r = ChangedArea(before.data(), colours, after.data(), c.coloursMoved ? moved : colours, w, h);
        EXPECT_EQ(r.left, c.area.left);
        EXPECT_EQ(r.top, c.area.top);
        EXPECT_EQ(r.right, c.area.right);
        EXPECT_EQ(r.bottom, c.area.bottom);
    }
}

TEST(ProgressLineTest, FillsInProportion) {
    struct Case {
        long long done, total;
        const char* line;
    };
    const Case cases[] = {
        {0, 100, "gridwitch-sim: [..........]   0%  step 0 of 100"},
        {50, 100, "gridwitch-sim: [#####.....]  50%  step 50 of 100"},
        {7199, 7200, "gridwitch-sim: [#########.]  99%  step 7199 of 7200"},
        {100, 100, "gridwitch-sim: [##########] 100%  step 100 of 100"},
        {120, 100, "gridwitch-sim: [##########] 100%  step 100 of 100"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.done, c.total, 10), c.line);
}

TEST_F(TimelapseTest, AFileThatCannotBeMadeLeavesNothing) {
    Start(64, 48);
    const std::string folder = test::TempPath("timelapse_folder");
    fs::create_directories(folder);
    for (const std::string& target : {test::TempPath("no/such/folder/a.gif"), folder}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(BeginTimelapse(target, 4, 10, 25, false));
        EXPECT_FALSE(TimelapseAfterStep(1));
        EXPECT_FALSE(FinishTimelapse());
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove(folder);
}

// A disk that fills up half way: the old file at the path stays as it was, and nothing of the
// new one is left.
TEST_F(TimelapseTest, AWriteThatFailsHalfWayLeavesNoPartialFile) {
    Start(320, 200);
    {
        std::FILE* old = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(old);
        std::fputs("the previous time-lapse", old);
        std::fclose(old);
    }
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool began = BeginTimelapse(path, 1, 400, 25, false);
    bool wrote = began;
    for (long long step = 1; wrote && step <= 400; ++step) {
        RunCityStep();
        wrote = TimelapseAfterStep(step);
    }
    bool finished = began && FinishTimelapse();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(finished);
    EXPECT_EQ(test::ReadText(path), "the previous time-lapse");
    EXPECT_EQ(LeftoversBeside(), 0);
}

std::string WritePicture(const std::string& name, int width, int height, uint32_t leftColour, uint32_t rightColour) {
    std::string file = test::TempPath(name);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = x < width / 2 ? leftColour : rightColour;
            rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr));
    return file;
}

// A full-colour desktop is captured in a 6 x 6 x 6 cube of colours: up to 25 off in each channel.
constexpr uint32_t CubeError = 25 * 25 * (1 + 4 + 2);

uint32_t Distance(uint32_t a, const ColourQuad& q) {
    return ColourDistance(static_cast<int>(a >> 16), static_cast<int>((a >> 8) & 255), static_cast<int>(a & 255), q);
}

// The picture is captured and fitted as a desktop: its colours, rare in the program palette,
// take desktop slots and show as near as the capture colours allow; the screen beyond a small
// picture is black.
TEST_F(TimelapseTest, GrowsTheCityOverAPictureFittedAsADesktop) {
    const uint32_t teal = 0x2a9d8f, plum = 0x8e4585;
    SimOptions options;
    options.Width = 160;
    options.Height = 100;
    options.DesktopFile = WritePicture("desktop_test.png", 120, 80, teal, plum);
    std::string error;
    ASSERT_TRUE(SetUpSimulation(options, error)) << error;
    ASSERT_NE(Buffers.Background.PixelOrigin, nullptr);
    const struct {
        int x, y;
        uint32_t colour;
        uint32_t within;
    } probes[] = {{10, 10, teal, CubeError}, {100, 70, plum, CubeError}, {150, 50, 0x000000, 0}, {20, 90, 0x000000, 0}};
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        uint8_t background = *BufferPixel(Buffers.Background, FrameOriginX + p.x, FrameOriginY + p.y);
        uint8_t shown = *BufferPixel(Buffers.Frame, FrameOriginX + p.x, FrameOriginY + p.y);
        EXPECT_EQ(shown, background);
        EXPECT_FALSE(IsAnimatedIndex(background));
        EXPECT_LE(Distance(p.colour, ColourTable[background]), p.within);
    }
    EXPECT_FALSE(ActiveSettings.HideDesktop);
}

TEST(SimTimelapseCommandTest, BadArgumentsGiveOneLineAndStatus2AndNoFile) {
    const std::string gif = test::TempPath("never.gif");
    std::remove(gif.c_str());
    const struct {
        std::vector<std::string> arguments;
        const char* names;
    } cases[] = {
        {{"--gif"}, "--gif"},
        {{"--gif", ""}, "--gif"},
        {{"--gif", gif, "--every", "0"}, "--every"},
        {{"--gif", gif, "--every", "x"}, "--every"},
        {{"--gif", gif, "--every"}, "--every"},
        {{"--every", "3"}, "--every"},
        {{"--gif", gif, "--desktop"}, "--desktop"},
        {{"--gif", gif, "--desktop", test::TempPath("no_such_picture.png")}, "--desktop"},
        {{"--gif", test::TempPath("no/such/folder/a.gif"), "--steps", "4"}, "--gif"},
    };
    for (const auto& c : cases) {
        test::ProgramRun run = test::RunProgram(GRIDWITCH_SIM, c.arguments);
        SCOPED_TRACE(run.Stderr);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(test::CountLines(run.Stderr), 1);
        EXPECT_NE(run.Stderr.find(c.names), std::string::npos);
        EXPECT_FALSE(test::FileExists(gif));
    }
}

// Stopped half way (^C, kill, a closed terminal, an abort), the program leaves nothing in the
// folder and ends by that signal, so that a shell sees 130, 143, 129 or 134.
TEST(SimTimelapseCommandTest, AnInterruptedTimelapseLeavesNothing) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
        SCOPED_TRACE(signal);
        const std::string folder = test::TempPath("interrupted");
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string gif = folder + "/city.gif";
        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execl(GRIDWITCH_SIM, GRIDWITCH_SIM, "--width", "320", "--height", "200", "--steps", "100000000",
                  "--every", "1", "--gif", gif.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until the temporary is there and growing.
        bool writing = false;
        for (int wait = 0; wait < 2000 && !writing; ++wait) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                std::error_code ec;
                writing = writing || fs::file_size(entry.path(), ec) > 2000;
            }
            if (!writing) usleep(5000);
        }
        EXPECT_TRUE(writing);
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(fs::is_empty(folder));
        fs::remove_all(folder);
    }
}

// The program's GIF is the same as the one made in process, and ends on the picture that
// --frame writes after as many colour cycles.
TEST(SimTimelapseCommandTest, TheProgramWritesTheTimelapse) {
    const std::string gif = test::TempPath("program.gif");
    const std::string last = test::TempPath("program_last.png");
    test::ProgramRun run = test::RunProgram(
        GRIDWITCH_SIM, {"--width", "200", "--height", "120", "--zoom", "1", "--steps", "400", "--every", "16",
                        "--gif", gif});
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");  // no progress bar when stderr is no terminal
    GifMovie movie = ReadGifMovie(gif);
    ASSERT_TRUE(movie.Read);
    EXPECT_EQ(movie.Frames.size(), 26u);

    SimOptions options;
    options.Width = 200;
    options.Height = 120;
    options.Zoom = 1;
    std::string error;
    ASSERT_TRUE(SetUpSimulation(options, error)) << error;
    for (int step = 0; step < 400; ++step) RunCityStep();
    for (int cycle = 0; cycle < 100; ++cycle) CycleColours();
    EXPECT_EQ(movie.Canvases.back(), ScreenNow());
    TearDownSimulation();
    std::remove(gif.c_str());
}

}  // namespace
}  // namespace gw
