#include "shell/lifecycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "assets/sprite_table.h"
#include "city/grid.h"
#include "platform/clock.h"
#include "platform/null/null_shell.h"
#include "settings/settings.h"
#include "shell/locks.h"
#include "tests/shell/fake_parts.h"

namespace gw {
namespace {

// Waits for progress that the workers make on their own; the limit only keeps a broken build from
// hanging the suite.
bool WaitFor(const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

int CountCalls(const char* name) {
    int n = 0;
    for (const std::string& call : FakeParts.Calls) n += call == name;
    return n;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLifecycle();
        ResetFakeParts();
        ResetNullSettings();
        NullPlatformRefuseThreads(false);
        NullPlatformShiftTicks(0);
    }
    void TearDown() override {
        ResetLifecycle();
        NullPlatformRefuseThreads(false);
        NullPlatformShiftTicks(0);
    }
    void StoreTileset(const char* path) {
        NullSettings.Stored[4] = true;
        std::strncpy(NullSettings.Values.TilesetName, path, TilesetNameSize - 1);
    }
    void StoreHideDesktop(int hide) {
        NullSettings.Stored[3] = true;
        NullSettings.Values.HideDesktop = hide;
    }
    void ExpectAllReleased() {
        EXPECT_EQ(NullPlatformLiveThreads(), 0);
        EXPECT_EQ(Lifecycle.CityThread, nullptr);
        EXPECT_EQ(Lifecycle.PaletteThread, nullptr);
        EXPECT_EQ(Lifecycle.PaletteMutex, nullptr);
        EXPECT_EQ(Locks.FrameLock, nullptr);
        EXPECT_EQ(Locks.PaletteLock, nullptr);
        EXPECT_EQ(Grid.TilePlane, nullptr);
        EXPECT_EQ(Grid.FlagPlane, nullptr);
        EXPECT_EQ(Sprites.Entries, nullptr);
        EXPECT_FALSE(FakeParts.FrameBuffer);
        EXPECT_FALSE(FakeParts.Palettes);
    }
};

TEST_F(LifecycleTest, RunsStepsUntilStoppedAndLeavesNothingBehind) {
    NullWindow window{320, 200};
    ASSERT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Lifecycle.CurrentWindow, &window);
    EXPECT_EQ(NullPlatformLiveThreads(), 2);
    EXPECT_EQ(Grid.ScreenWidth, 320);
    EXPECT_EQ(Grid.ScreenHeight, 200);
    EXPECT_GE(window.Presents.load(), 1);  // the first frame, before any step
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 5 && Lifecycle.CyclesRun >= 2; }));

    StopSaverOn(&window);
    EXPECT_EQ(Lifecycle.CurrentWindow, nullptr);
    EXPECT_EQ(FakeParts.ThreadsAtRelease, 0);  // the workers had ended before anything went
    ExpectAllReleased();
    EXPECT_EQ(window.Failures, 0);
    EXPECT_EQ(window.CloseRequests, 0);
}

TEST_F(LifecycleTest, BuildsAndReleasesInTheFixedOrder) {
    NullWindow window{160, 120};
    ASSERT_TRUE(StartSaverOn(&window));
    std::vector<std::string> startUp = {"SetUpPalettes", "CreateFrameBuffers", "FitCapturedDesktop",
                                        "ClearToBackground"};
    EXPECT_EQ(FakeParts.Calls, startUp);
    FakeParts.Calls.clear();
    StopSaverOn(&window);
    std::vector<std::string> shutDown = {"ResetClip", "FreeFrameBuffers", "ReleasePalettes"};
    EXPECT_EQ(FakeParts.Calls, shutDown);
    EXPECT_EQ(window.Updates, 1);
}

struct MissingCase {
    const char* name;
    bool failFrame, failBackground, failPalettes;
    int hideDesktop;
    bool ready;
};

class MissingResourcesTest : public LifecycleTest,
                             public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResourcesTest, TellsOnceClosesAndStartsNoThread) {
    const MissingCase& c = GetParam();
    FakeParts.FailFrameBuffer = c.failFrame;
    FakeParts.FailBackgroundBuffer = c.failBackground;
    FakeParts.FailPalettes = c.failPalettes;
    StoreHideDesktop(c.hideDesktop);
    NullWindow window{200, 100};

    EXPECT_EQ(StartSaverOn(&window), c.ready);
    EXPECT_EQ(Lifecycle.CurrentWindow, &window);
    if (c.ready) {
        EXPECT_EQ(NullPlatformLiveThreads(), 2);
        EXPECT_EQ(window.Failures, 0);
    } else {
        EXPECT_EQ(NullPlatformLiveThreads(), 0);
        EXPECT_EQ(Lifecycle.CityThread, nullptr);
        EXPECT_EQ(Lifecycle.PaletteThread, nullptr);
        EXPECT_EQ(window.Failures, 1);
        EXPECT_EQ(window.FailureText, NotEnoughMemoryText);
        EXPECT_EQ(window.FailureCaption, NotEnoughMemoryCaption);
        EXPECT_EQ(window.CloseRequests, 1);
        EXPECT_EQ(window.Presents.load(), 0);  // nothing was captured or shown
    }
    // Whatever was built stays until the window goes, then all of it is released.
    StopSaverOn(&window);
    ExpectAllReleased();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingResourcesTest,
    ::testing::Values(MissingCase{"NoFrameBuffer", true, false, false, 0, false},
                      MissingCase{"NoBackgroundBuffer", false, true, false, 0, false},
                      MissingCase{"NoBackgroundNeededWhenHidden", false, true, false, 1, true},
                      MissingCase{"NoPalettes", false, false, true, 0, false},
                      MissingCase{"NoPalettesWhenHidden", false, false, true, 1, false}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, AnotherWindowKeepsTheSpritesAndGetsItsOwnGrid) {
    NullWindow first{320, 200}, second{96, 64};
    ASSERT_TRUE(StartSaverOn(&first));
    const SpriteEntry* sprites = Sprites.Entries;
    ASSERT_NE(sprites, nullptr);

    ASSERT_TRUE(StartSaverOn(&second));
    EXPECT_EQ(Lifecycle.CurrentWindow, &second);
    EXPECT_EQ(Sprites.Entries, sprites);
    EXPECT_EQ(CountCalls("ResetClip"), 0);
    EXPECT_EQ(Grid.ScreenWidth, 96);
    EXPECT_EQ(Grid.ScreenHeight, 64);
    EXPECT_EQ(NullPlatformLiveThreads(), 2);
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 2; }));

    StopSaverOn(&first);  // no longer the saver's window: nothing happens
    EXPECT_EQ(NullPlatformLiveThreads(), 2);
    EXPECT_NE(Grid.TilePlane, nullptr);

    StopSaverOn(&second);
    ExpectAllReleased();
}

TEST_F(LifecycleTest, TheSameWindowResizedStartsAgainAndIsReleasedAtTheEnd) {
    NullWindow window{320, 200};
    ASSERT_TRUE(StartSaverOn(&window));
    window.Width = 640;
    window.Height = 400;
    ASSERT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Grid.ScreenWidth, 640);
    EXPECT_EQ(Grid.ScreenHeight, 400);
    EXPECT_EQ(FakeParts.Width, 640);
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 2; }));

    StopSaverOn(&window);
    ExpectAllReleased();
}

struct TilesetCase {
    const char* path;
    int loads;
};

class TilesetLoadTest : public LifecycleTest, public ::testing::WithParamInterface<TilesetCase> {};

TEST_P(TilesetLoadTest, LoadsTheNamedFileOnlyWhenSpritesAreLoaded) {
    StoreTileset(GetParam().path);
    NullWindow first{64, 64}, second{64, 64};
    ASSERT_TRUE(StartSaverOn(&first));
    ASSERT_TRUE(StartSaverOn(&second));
    EXPECT_EQ(CountCalls("LoadTileSetFile"), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Cases, TilesetLoadTest,
                         ::testing::Values(TilesetCase{"", 0}, TilesetCase{"/tmp/city.tsf", 1}));

TEST_F(LifecycleTest, StopsWhileAnotherInstanceCyclesColours) {
    PlatformNamedMutex* other = PlatformOpenNamedMutex(PaletteMutexName);
    ASSERT_TRUE(PlatformAcquireNamedMutex(other, 0));
    NullWindow window{128, 96};
    ASSERT_TRUE(StartSaverOn(&window));
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 3; }));
    EXPECT_EQ(Lifecycle.CyclesRun, 0u);  // the city grows, the colours wait for the mutex

    StopSaverOn(&window);
    ExpectAllReleased();
    PlatformReleaseNamedMutex(other);
    PlatformCloseNamedMutex(other);
}

TEST_F(LifecycleTest, CyclesOnceTheOtherInstanceLetsGo) {
    PlatformNamedMutex* other = PlatformOpenNamedMutex(PaletteMutexName);
    ASSERT_TRUE(PlatformAcquireNamedMutex(other, 0));
    NullWindow window{128, 96};
    ASSERT_TRUE(StartSaverOn(&window));
    PlatformReleaseNamedMutex(other);
    ASSERT_TRUE(WaitFor([] { return Lifecycle.CyclesRun >= 2; }));
    // The saver's thread owns it now.
    EXPECT_FALSE(PlatformAcquireNamedMutex(other, 0));
    StopSaverOn(&window);
    EXPECT_TRUE(PlatformAcquireNamedMutex(other, 0));  // given up when the thread ended
    PlatformReleaseNamedMutex(other);
    PlatformCloseNamedMutex(other);
}

TEST_F(LifecycleTest, WithoutThreadsThePictureStaysAndStopStillReleases) {
    NullPlatformRefuseThreads(true);
    NullWindow window{128, 96};
    EXPECT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Lifecycle.CityThread, nullptr);
    EXPECT_EQ(Lifecycle.PaletteThread, nullptr);
    EXPECT_EQ(window.Presents.load(), 1);
    StopSaverOn(&window);
    ExpectAllReleased();
}

TEST_F(LifecycleTest, KeepsSteppingAcrossTheWrapOfTheTickCount) {
    // Bring the 32-bit wrap a few steps ahead of the start.
    NullPlatformShiftTicks(0);
    uint32_t now = PlatformTickCount();
    NullPlatformShiftTicks(0xFFFFFFFFu - now - 60);
    NullWindow window{128, 96};
    ASSERT_TRUE(StartSaverOn(&window));
    uint32_t start = PlatformTickCount();
    ASSERT_TRUE(WaitFor([start] { return PlatformTickCount() - start > 200; }));
    const uint32_t atWrap = Lifecycle.StepsRun;
    EXPECT_TRUE(WaitFor([atWrap] { return Lifecycle.StepsRun >= atWrap + 10; }));
    StopSaverOn(&window);
}

TEST_F(LifecycleTest, DestroyingAWindowThatNeverRanChangesNothing) {
    NullWindow running{128, 96}, other{64, 64};
    ASSERT_TRUE(StartSaverOn(&running));
    StopSaverOn(&other);
    StopSaverOn(nullptr);
    EXPECT_EQ(Lifecycle.CurrentWindow, &running);
    EXPECT_EQ(NullPlatformLiveThreads(), 2);
    EXPECT_NE(Locks.FrameLock, nullptr);
}

}  // namespace
}  // namespace gw
