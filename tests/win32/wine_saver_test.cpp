// gridwitch.scr under Wine: full screen over a known desktop, the plain background, the preview
// in a window of another program, bad settings, the command line, and starting and stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/win32/wine_session.h"

namespace gw {
namespace {

constexpr int ExitWithin = 4000;  // ms a saver may take to end after the input that ends it

// Bands of smooth gradients: a desktop with many colours that no palette holds exactly.
Picture KnownDesktop() {
    Picture picture;
    picture.Width = ScreenWidth;
    picture.Height = ScreenHeight;
    picture.Rgb.resize(static_cast<size_t>(ScreenWidth) * ScreenHeight * 3);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            uint8_t* p = &picture.Rgb[(static_cast<size_t>(y) * ScreenWidth + x) * 3];
            const int band = y * 4 / ScreenHeight;
            const int ramp = x * 255 / (ScreenWidth - 1);
            p[0] = static_cast<uint8_t>(band == 0 || band == 3 ? ramp : 40);
            p[1] = static_cast<uint8_t>(band == 1 || band == 3 ? ramp : 90);
            p[2] = static_cast<uint8_t>(band == 2 ? ramp : 160 - band * 30);
        }
    }
    return picture;
}

uint32_t SquaredDistance(uint32_t a, uint32_t b) {
    const int dr = static_cast<int>((a >> 16) & 255) - static_cast<int>((b >> 16) & 255);
    const int dg = static_cast<int>((a >> 8) & 255) - static_cast<int>((b >> 8) & 255);
    const int db = static_cast<int>(a & 255) - static_cast<int>(b & 255);
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

uint32_t NearestOf(const std::vector<uint32_t>& palette, uint32_t colour) {
    uint32_t best = palette[0];
    for (uint32_t c : palette)
        if (SquaredDistance(c, colour) < SquaredDistance(best, colour)) best = c;
    return best;
}

double FractionInPalette(const Picture& shot, const std::vector<uint32_t>& palette) {
    const std::set<uint32_t> colours(palette.begin(), palette.end());
    size_t inside = 0;
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x) inside += colours.count(shot.At(x, y));
    return static_cast<double>(inside) / (static_cast<double>(shot.Width) * shot.Height);
}

double FractionOf(const Picture& shot, uint32_t colour) {
    size_t count = 0;
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x) count += shot.At(x, y) == colour;
    return static_cast<double>(count) / (static_cast<double>(shot.Width) * shot.Height);
}

// The palette and the colours of the shot that the desktop slots can have taken: the most frequent
// ones that the palette lacks.
std::vector<uint32_t> WithDesktopSlots(const std::vector<uint32_t>& palette, const Picture& shot) {
    constexpr size_t DesktopSlots = 19;
    const std::set<uint32_t> known(palette.begin(), palette.end());
    std::map<uint32_t, size_t> counts;
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x)
            if (!known.count(shot.At(x, y))) ++counts[shot.At(x, y)];
    std::vector<std::pair<size_t, uint32_t>> byCount;
    for (const auto& [colour, count] : counts) byCount.emplace_back(count, colour);
    std::sort(byCount.rbegin(), byCount.rend());
    std::vector<uint32_t> colours = palette;
    for (size_t i = 0; i < byCount.size() && i < DesktopSlots; ++i) colours.push_back(byCount[i].second);
    return colours;
}

// Pixels that are not the desktop as the saver shows it (each desktop colour reduced to the
// nearest colour of the palette): the city.
size_t CityPixels(const Picture& shot, const Picture& desktop, const std::vector<uint32_t>& palette) {
    std::map<uint32_t, uint32_t> nearest;
    size_t city = 0;
    for (int y = 0; y < shot.Height; ++y) {
        for (int x = 0; x < shot.Width; ++x) {
            const uint32_t original = desktop.At(x, y);
            auto found = nearest.find(original);
            if (found == nearest.end()) found = nearest.emplace(original, NearestOf(palette, original)).first;
            if (SquaredDistance(shot.At(x, y), found->second) > 3 * 24 * 24) ++city;
        }
    }
    return city;
}

// Mean colour distance between two pictures over 32 x 32 blocks: small when one is the other
// in fewer colours.
double BlockDifference(const Picture& a, const Picture& b) {
    double total = 0;
    int blocks = 0;
    for (int by = 0; by + 32 <= a.Height; by += 32) {
        for (int bx = 0; bx + 32 <= a.Width; bx += 32) {
            long sum[2][3] = {};
            for (int y = by; y < by + 32; ++y)
                for (int x = bx; x < bx + 32; ++x)
                    for (int c = 0; c < 3; ++c) {
                        sum[0][c] += (a.At(x, y) >> (16 - 8 * c)) & 255;
                        sum[1][c] += (b.At(x, y) >> (16 - 8 * c)) & 255;
                    }
            double d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(sum[0][c] - sum[1][c]) / 1024.0;
            total += d / 3;
            ++blocks;
        }
    }
    return blocks ? total / blocks : 1e9;
}

class SaverUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Wine.Ready) GTEST_SKIP() << "no gridwitch.scr given (set GRIDWITCH_SCR; scripts/test-win32 does)";
        DeleteSettings();
        MovePointer(512, 384);
    }
    void TearDown() override {
        for (pid_t pid : Wine.Started) KillProcess(pid);
        Wine.Started.clear();
    }
    // Each word its own argument: one with a blank inside would reach the saver in quotes.
    pid_t StartSaver(const std::string& argument = "/s", const std::string& handle = "") {
        pid_t pid = handle.empty() ? StartWine({Wine.Scr, argument}) : StartWine({Wine.Scr, argument, handle});
        EXPECT_GT(pid, 0);
        return pid;
    }
};

TEST_F(SaverUnderWine, GrowsACityOverTheDesktopAndEndsOnARealMove) {
    const Picture desktop = KnownDesktop();
    SetRootPicture(desktop);
    const std::vector<uint32_t> palette = BuiltPalette();
    ASSERT_EQ(palette.size(), 256u);

    pid_t saver = StartSaver("/S");
    ASSERT_TRUE(WaitForWindow("Screen Saver", 15000));
    SleepMs(3000);
    ASSERT_TRUE(IsRunning(saver));
    const Picture early = Screenshot();
    ASSERT_EQ(early.Width, ScreenWidth);
    // The desktop, shown in the program's colours and in the few desktop colours that take its
    // free entries, and near the desktop throughout. Three seconds of growth already stand on it,
    // more on a slow or busy machine (the copy alone is within 5; reduced to the program's own
    // colours it was 27).
    EXPECT_GT(FractionInPalette(early, WithDesktopSlots(palette, early)), 0.97);
    EXPECT_LT(BlockDifference(early, desktop), 18.0) << BlockDifference(early, desktop);
    EXPECT_LT(FractionOf(early, 0x000000), 0.5) << "the screen is black, not the desktop";

    SleepMs(8000);
    const Picture later = Screenshot("saver-running");
    const size_t cityEarly = CityPixels(early, desktop, palette);
    const size_t cityLater = CityPixels(later, desktop, palette);
    EXPECT_GT(cityLater, cityEarly + 5000) << "the city did not grow: " << cityEarly << " then " << cityLater;

    Xdotool({"mousemove_relative", "--sync", "3", "0"});
    SleepMs(1500);
    EXPECT_TRUE(IsRunning(saver)) << "a 3-pixel move ended the saver";
    Xdotool({"mousemove_relative", "--sync", "10", "0"});
    EXPECT_EQ(WaitExit(saver, ExitWithin), 0);
}

TEST_F(SaverUnderWine, WithHideDesktopStartsOnThePlainColourAndGrowsSmallTiles) {
    SetRootPicture(KnownDesktop());
    SetSettingDword("Hide Desktop", 1);
    SetSettingDword("Zoom", 0);
    SetSettingDword("Speed", 0);  // the slowest: the first look sees little city
    const std::vector<uint32_t> palette = BuiltPalette();
    ASSERT_EQ(palette.size(), 256u);
    const uint32_t plain = palette[124];

    pid_t saver = StartSaver();
    ASSERT_TRUE(WaitForWindow("Screen Saver", 15000));
    SleepMs(1000);
    const Picture first = Screenshot();
    EXPECT_GT(FractionOf(first, plain), 0.9) << "not the plain colour of index 124";
    SleepMs(10000);
    const Picture later = Screenshot("saver-hide-desktop");
    EXPECT_LT(FractionOf(later, plain), FractionOf(first, plain) - 0.002) << "no tiles grew";

    Xdotool({"key", "x"});
    EXPECT_EQ(WaitExit(saver, ExitWithin), 0);
}

TEST_F(SaverUnderWine, EndsOnAKeyAndOnAButton) {
    for (const std::vector<std::string>& input :
         {std::vector<std::string>{"key", "space"}, std::vector<std::string>{"click", "1"},
          std::vector<std::string>{"key", "alt+Tab"}}) {
        pid_t saver = StartSaver();
        ASSERT_TRUE(WaitForWindow("Screen Saver", 15000));
        SleepMs(1500);
        Xdotool(input);
        EXPECT_EQ(WaitExit(saver, ExitWithin), 0) << input[0] << " " << input[1];
        MovePointer(512, 384);
    }
}

TEST_F(SaverUnderWine, RunsOnDefaultsWhenTheSettingsAreBad) {
    const std::string garbage = Wine.WorkDir + "/garbage.tsf";
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "TSFF\xff\xff\xff\xffTWFG";  // a good header, then nonsense
        for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) & 255));
    }
    struct BadCase {
        const char* Name;
        bool Dword;
        uint32_t Value;
        std::string Text;
    };
    const BadCase cases[] = {
        {"Speed", true, 7, ""},
        {"Speed", true, 0xFFFFFFFF, ""},
        {"Zoom", true, 9, ""},
        {"Zoom", true, 0x80000000, ""},
        {"Tileset Name", false, 0, WindowsPath(garbage)},
        {"Tileset Name", false, 0, "C:\\no\\such\\tiles.tsf"},
        {"Tileset Name", false, 0, std::string(300, 'x')},
        {"Tileset Name", false, 0, "bytes"},  // 260 bytes without a zero, below
    };
    SetRootPicture(KnownDesktop());
    for (const BadCase& c : cases) {
        DeleteSettings();
        if (c.Dword)
            SetSettingDword(c.Name, c.Value);
        else if (c.Text == "bytes")
            SetSettingBytes(c.Name, std::string(260, 'x'));
        else
            SetSettingString(c.Name, c.Text);
        pid_t saver = StartSaver();
        EXPECT_TRUE(WaitForWindow("Screen Saver", 15000)) << c.Name << " " << c.Value;
        SleepMs(2500);
        EXPECT_TRUE(IsRunning(saver)) << c.Name << " " << c.Value;
        EXPECT_TRUE(ProbeWindow("Not enough free memory for the screen saver...").empty()) << c.Name;
        const Picture shot = Screenshot();
        EXPECT_LT(FractionOf(shot, 0x000000), 0.5) << c.Name << ": nothing shown";
        Xdotool({"key", "x"});
        EXPECT_EQ(WaitExit(saver, ExitWithin), 0) << c.Name << " " << c.Value;
    }
}

TEST_F(SaverUnderWine, KeepsOneFullScreenSaver) {
    pid_t first = StartSaver();
    ASSERT_TRUE(WaitForWindow("Screen Saver", 15000));
    SleepMs(1000);
    pid_t second = StartSaver();
    EXPECT_EQ(WaitExit(second, 5000), 0) << "the second saver did not step aside";
    EXPECT_TRUE(IsRunning(first));
    Xdotool({"key", "x"});
    EXPECT_EQ(WaitExit(first, ExitWithin), 0);
}

TEST_F(SaverUnderWine, StartsFullScreenBesideARunningPreview) {
    const std::string handle = StartParentWindow(0, 0, 160, 120);
    ASSERT_FALSE(handle.empty());
    pid_t preview = StartSaver("/p", handle);
    ASSERT_TRUE(WaitForWindow("Preview", 15000));
    SleepMs(1000);
    // The preview's window has the saver's class: it is not a full-screen saver to give way to.
    pid_t saver = StartSaver();
    EXPECT_TRUE(WaitForWindow("Screen Saver", 15000)) << "the full-screen saver stepped aside for a preview";
    SleepMs(1500);
    EXPECT_TRUE(IsRunning(saver)) << "the full-screen saver stepped aside for a preview";
    Xdotool({"key", "x"});
    EXPECT_EQ(WaitExit(saver, ExitWithin), 0);
    EXPECT_TRUE(IsRunning(preview)) << "input to the full-screen saver ended the preview";
}

TEST_F(SaverUnderWine, CommandLinesWithoutASaverEndAtOnce) {
    struct LineCase {
        const char* Argument;
        int Status;
    };
    const LineCase cases[] = {
        {"/x", 255},     // anything else: -1
        {"/p", 255},     // a preview needs a window
        {"/p:1", 255},   // and one that exists
        {"/a", 0},       // no password service: nothing to change
        {"-A:1234", 0},
    };
    for (const LineCase& c : cases) {
        pid_t pid = StartSaver(c.Argument);
        EXPECT_EQ(WaitExit(pid, 10000), c.Status) << c.Argument;
    }
}

TEST_F(SaverUnderWine, PreviewGrowsInsideItsParentOnlyAndEndsWithIt) {
    SetRootPicture(KnownDesktop());
    const Picture before = Screenshot();
    const int left = 200, top = 150, width = 320, height = 240;
    // The settings page closes its window after a while, as it does when the user leaves it.
    const std::string handle = StartParentWindow(left, top, width, height, 25000);
    const pid_t parent = Wine.Started.back();
    ASSERT_FALSE(handle.empty()) << "the parent window did not come up";
    SleepMs(500);

    pid_t preview = StartSaver("/p", handle);
    // Under Wine the preview is a pop-up of its own over the parent, so the probe finds it.
    ASSERT_TRUE(WaitForWindow("Preview", 15000));
    SleepMs(2000);
    const Picture early = Screenshot();
    SleepMs(6000);
    const Picture later = Screenshot("saver-preview");

    size_t insideWhite = 0, outsideChanged = 0, insideChanged = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = x >= left && x < left + width && y >= top && y < top + height;
            if (inside) {
                insideWhite += later.At(x, y) == 0xFFFFFF;
                insideChanged += later.At(x, y) != early.At(x, y);
            } else {
                outsideChanged += later.At(x, y) != before.At(x, y);
            }
        }
    }
    const size_t area = static_cast<size_t>(width) * height;
    EXPECT_LT(insideWhite, area / 2) << "the preview does not cover its parent";
    EXPECT_GT(insideChanged, area / 200) << "nothing grew in the preview";
    EXPECT_LT(outsideChanged, 200u) << "the preview drew outside its parent";

    // The parent window goes away: the preview must not stay behind.
    EXPECT_NE(WaitExit(parent, 25000), NoExit) << "the parent window did not close itself";
    EXPECT_NE(WaitExit(preview, 5000), NoExit) << "the preview outlived its parent";
}

TEST_F(SaverUnderWine, TwentyStartsAndStopsLeaveNoProcess) {
    for (int round = 0; round < 20; ++round) {
        pid_t saver = StartSaver();
        ASSERT_TRUE(WaitForWindow("Screen Saver", 10000)) << "round " << round;
        SleepMs(300);
        Xdotool({"key", "x"});
        ASSERT_EQ(WaitExit(saver, ExitWithin), 0) << "round " << round;
    }
    std::string running;
    RunTool({"pgrep", "-f", "gridwitch.scr"}, 5000, &running);
    std::istringstream pids(running);
    std::string pid;
    while (pids >> pid) {
        // Only savers of this suite's prefix count; other sessions may run their own.
        std::ifstream environment("/proc/" + pid + "/environ", std::ios::binary);
        std::string variable;
        while (std::getline(environment, variable, '\0'))
            EXPECT_NE(variable, "WINEPREFIX=" + Wine.Prefix) << "saver process " << pid << " left behind";
    }
}

// Share of the aligned blocks of side `block` in the area whose pixels are not all one colour.
double ShareOfMixedBlocks(const Picture& shot, int block, int x0, int y0, int x1, int y1) {
    long mixed = 0, all = 0;
    for (int y = y0; y + block <= y1; y += block)
        for (int x = x0; x + block <= x1; x += block, ++all) {
            bool same = true;
            for (int dy = 0; dy < block && same; ++dy)
                for (int dx = 0; dx < block && same; ++dx) same = shot.At(x, y) == shot.At(x + dx, y + dy);
            mixed += !same;
        }
    return all ? static_cast<double>(mixed) / all : 0;
}

// A desktop of the given size: the known bands, repeated.
Picture DesktopOfSize(int width, int height) {
    const Picture known = KnownDesktop();
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(&picture.Rgb[(static_cast<size_t>(y) * width + x) * 3],
                        &known.Rgb[(static_cast<size_t>(y % known.Height) * known.Width + x % known.Width) * 3], 3);
    return picture;
}

// Pixels of the area that differ between two pictures.
size_t ChangedPixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    size_t changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) changed += a.At(x, y) != b.At(x, y);
    return changed;
}

class SaverOnOtherDisplays : public SaverUnderWine {
protected:
    void TearDown() override {
        SaverUnderWine::TearDown();
        RunWine({"reg", "delete", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/f"}, 30000);
        UseDisplay("");
        StopExtraDisplay(Extra);
    }
    ExtraDisplay Extra;
};

struct DensityCase {
    const char* Name;
    uint32_t LogPixels;
    int PixelSize;  // the setting; -1: none stored
    bool Blocks;    // every frame pixel a block of 2 x 2
};

class SaverAtADensity : public SaverOnOtherDisplays, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(SaverAtADensity, ShowsEachFramePixelAsABlockOfThePixelSize) {
    const DensityCase& c = GetParam();
    constexpr int Width = 1280, Height = 960;
    ASSERT_TRUE(StartExtraDisplay(Extra, Width, Height));
    RunWine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
             std::to_string(c.LogPixels), "/f"},
            30000);
    UseDisplay(Extra.Name);
    if (c.PixelSize >= 0) SetSettingDword("Pixel Size", static_cast<uint32_t>(c.PixelSize));
    SetSettingDword("Speed", 3);
    SetRootPicture(DesktopOfSize(Width, Height));
    MovePointer(640, 480);
    pid_t saver = StartSaver("/s");
    ASSERT_TRUE(WaitForWindow("Screen Saver", 15000));
    SleepMs(4000);
    const Picture early = Screenshot();
    SleepMs(4000);
    const Picture later = Screenshot(std::string("saver-") + c.Name);
    ASSERT_EQ(later.Width, Width);
    EXPECT_GT(ChangedPixels(early, later, 0, 0, Width, Height), 2000u) << "the city did not grow";
    const double mixed = ShareOfMixedBlocks(later, 2, 0, 0, Width, Height);
    if (c.Blocks)
        EXPECT_EQ(mixed, 0) << "blocks of 2 x 2 whose pixels differ";
    else
        EXPECT_GT(mixed, 0.01) << "single pixels show as blocks";
    Xdotool({"key", "x"});
    EXPECT_EQ(WaitExit(saver, ExitWithin), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverAtADensity,
                         ::testing::Values(DensityCase{"Automatic192Dpi", 192, -1, true},
                                           DensityCase{"Automatic96Dpi", 96, 0, false},
                                           DensityCase{"ChosenOneAt192Dpi", 192, 1, false},
                                           DensityCase{"ChosenTwoAt96Dpi", 96, 2, true}),
                         [](const ::testing::TestParamInfo<DensityCase>& info) { return info.param.Name; });

// Two monitors of different sizes side by side, as Wine reports a nested server's Xinerama
// heads: the saver's window covers both, the city grows on both, and input ends it on either.
TEST_F(SaverOnOtherDisplays, CoversTwoMonitorsAndEndsOnInputOverEither) {
    constexpr int LeftWidth = 1024, LeftHeight = 768, RightWidth = 800, RightHeight = 600;
    constexpr int Width = LeftWidth + RightWidth, Height = LeftHeight;
    ASSERT_TRUE(StartExtraDisplay(Extra, 1900, 800, {{LeftWidth, LeftHeight}, {RightWidth, RightHeight}}))
        << "Xephyr did not start";
    UseDisplay(Extra.Name);
    SetSettingDword("Speed", 3);
    SetSettingDword("Zoom", 0);
    SetRootPicture(DesktopOfSize(Width, Height));
    const struct {
        int X, Y;               // where the pointer rests
        const char* Input;      // what ends the saver
    } ends[] = {{LeftWidth + RightWidth / 2, RightHeight / 2, "move"}, {LeftWidth / 2, LeftHeight / 2, "key"}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.Input);
        MovePointer(end.X, end.Y);
        pid_t saver = StartSaver("/s");
        ASSERT_TRUE(WaitForWindow("Screen Saver", 15000));
        SleepMs(3000);
        const Picture early = Screenshot();
        SleepMs(6000);
        const Picture later = Screenshot(std::string("saver-two-monitors-") + end.Input);
        ASSERT_EQ(later.Width, Width);
        ASSERT_EQ(later.Height, Height);
        EXPECT_GT(ChangedPixels(early, later, 0, 0, LeftWidth, LeftHeight), 1000u) << "nothing grew on the left";
        EXPECT_GT(ChangedPixels(early, later, LeftWidth, 0, Width, RightHeight), 1000u) << "nothing grew on the right";
        ASSERT_TRUE(IsRunning(saver));
        if (std::string(end.Input) == "move") {
            Xdotool({"mousemove_relative", "--sync", "3", "0"});
            SleepMs(1000);
            EXPECT_TRUE(IsRunning(saver)) << "a 3-pixel move ended the saver";
            Xdotool({"mousemove_relative", "--sync", "10", "0"});
        } else {
            Xdotool({"key", "x"});
        }
        EXPECT_EQ(WaitExit(saver, ExitWithin), 0);
    }
}

}  // namespace
}  // namespace gw
