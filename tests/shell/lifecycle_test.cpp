/*
 * Starts and stops the saver on null-platform windows and checks the global state this leaves in
 * Lifecycle, Locks, Grid, Sprites, Buffers and Palettes. As that state outlives a single test, the
 * fixture resets it and the platform's failure switches on both sides of each test. A test sets
 * its switches first, then starts the saver, polls the workers' counters through WaitFor, and
 * stops the saver before it looks at what was released. Two parameterised suites reuse the
 * fixture, one for memory that runs out and one for seeds taken from the environment.
 */
#include "shell/lifecycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <thread>

#include "assets/sprite_table.h"
#include "city/grid.h"
#include "city/random.h"
#include "platform/clock.h"
#include "platform/null/null_shell.h"
#include "settings/settings.h"
#include "shell/locks.h"
#include "assets/palette.h"
#include "platform/null/null_display.h"
#include "tests/fakes/fake_platform.h"
#include "render/frame_buffers.h"

namespace gw {
namespace {

// Waits for progress that the workers make on their own; the limit only keeps a broken build from
// hanging the suite.
bool WaitFor(const std::function<bool()>& done) {
    // The limit uses the standard steady clock, so a test that shifts the platform's tick count
    // does not move it.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the limit, so progress made during the last sleep still
    // counts as success.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Owns the windows and ends the workers even when a failed ASSERT leaves a test before its
// StopSaverOn.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLifecycle();
        ResetNullSettings();
        // The neutral values are 0 failing buffers, -1 for no limit on page allocations, threads
        // allowed and an unshifted clock.
        NullPlatformFailBufferMemory(0);
        NullPlatformFailAllocationsAfter(-1);
        NullPlatformRefuseThreads(false);
        NullPlatformShiftTicks(0);
    }
    void TearDown() override {
        // Comes first because a test may end with the saver still running, and its workers hold a
        // pointer to a window in the list.
        ResetLifecycle();
        windows.clear();  // only once no worker can present to them
        NullPlatformFailBufferMemory(0);
        NullPlatformFailAllocationsAfter(-1);
        NullPlatformRefuseThreads(false);
        NullPlatformShiftTicks(0);
    }
    // Windows live until the workers are gone, also when a test ends early.
    NullWindow& MakeWindow(int width, int height) { return windows.emplace_back(width, height); }
    // A list keeps its elements in place as it grows, so references from MakeWindow and the
    // saver's own window pointer stay valid when a second window is added.
    std::list<NullWindow> windows;

    void StoreHideDesktop(int hide) {
        NullSettings.Stored[3] = true;
        NullSettings.Values.HideDesktop = hide;
    }
    // Uses EXPECT throughout, so one run reports everything that was left behind. It holds after a
    // start that failed part way as well as after a full run.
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
        EXPECT_EQ(Buffers.Frame.PixelOrigin, nullptr);
        EXPECT_EQ(Buffers.Background.PixelOrigin, nullptr);
        EXPECT_EQ(Buffers.W, 0);
        EXPECT_EQ(Palettes.ProgramPalette.Object, nullptr);
        EXPECT_EQ(Palettes.SystemPaletteCopy.Object, nullptr);
    }
};

TEST_F(LifecycleTest, RunsStepsUntilStoppedAndLeavesNothingBehind) {
    NullWindow& window = MakeWindow(320, 200);
    ASSERT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Lifecycle.CurrentWindow, &window);
    EXPECT_EQ(NullPlatformLiveThreads(), 2);
    EXPECT_EQ(Buffers.W, 320);
    EXPECT_EQ(Buffers.H, 200);
    EXPECT_NE(Buffers.Background.PixelOrigin, nullptr);
    EXPECT_EQ(Grid.ScreenWidth, 320);
    EXPECT_EQ(Grid.ScreenHeight, 200);
    EXPECT_EQ(Grid.ZoomLevel, 2);
    EXPECT_NE(Sprites.Entries, nullptr);
    EXPECT_EQ(NullPlatformWindowPalette(), Palettes.ProgramPalette.Object);  // fitted and shown
    // At least 1 rather than exactly 1, since the workers already run and may have presented
    // again.
    EXPECT_GE(window.Presents.load(), 1);  // the first frame, before any step
    // Needs both counters, as the steps and the colour cycles come from different threads and one
    // alone would not show that the other runs.
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 5 && Lifecycle.CyclesRun >= 2; }));

    StopSaverOn(&window);
    EXPECT_EQ(Lifecycle.CurrentWindow, nullptr);
    ExpectAllReleased();
    EXPECT_EQ(NullPlatformWindowPalette(), nullptr);  // the window has its own palette back
    EXPECT_EQ(window.Failures, 0);
    EXPECT_EQ(window.CloseRequests, 0);
}

// One shortage and the result expected of StartSaverOn. With failBuffers 1 only the FrameBuffer
// fails, with 2 the background fails too; with pagesBeforeFail 1 the sprite table gets its memory
// and the grid does not.
struct MissingCase {
    const char* name;
    int failBuffers;      // buffer creations that fail, the FrameBuffer's first
    int pagesBeforeFail;  // page allocations (sprite table, grid planes) that succeed; -1: all
    int hideDesktop;
    bool ready;
};

class MissingResourcesTest : public LifecycleTest,
                             public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResourcesTest, TellsOnceClosesAndStartsNoThread) {
    const MissingCase& c = GetParam();
    // The switches must be set before the start, which is where the memory is asked for.
    NullPlatformFailBufferMemory(c.failBuffers);
    NullPlatformFailAllocationsAfter(c.pagesBeforeFail);
    StoreHideDesktop(c.hideDesktop);
    NullWindow& window = MakeWindow(200, 100);

    EXPECT_EQ(StartSaverOn(&window), c.ready);
    // The window is recorded even when the start fails. StopSaverOn ignores a window that is not
    // the current one, so without this the parts already built would never be released.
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

// The name field becomes the end of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingResourcesTest,
    ::testing::Values(MissingCase{"Everything", 0, -1, 0, true},
                      MissingCase{"NoFrameBuffer", 1, -1, 0, false},
                      MissingCase{"NoBuffers", 2, -1, 0, false},
                      MissingCase{"NoFrameBufferWhenHidden", 1, -1, 1, false},
                      MissingCase{"HiddenDesktopNeedsNoBackground", 0, -1, 1, true},
                      MissingCase{"NoSpriteTableNoGrid", 0, 0, 0, false},
                      MissingCase{"NoGrid", 0, 1, 0, false}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, AnotherWindowKeepsTheSpritesAndGetsItsOwnGrid) {
    NullWindow& first = MakeWindow(320, 200);
    NullWindow& second = MakeWindow(96, 64);
    ASSERT_TRUE(StartSaverOn(&first));
    const SpriteEntry* sprites = Sprites.Entries;
    ASSERT_NE(sprites, nullptr);

    // Starts on the second window without stopping the first. The thread count below must still be
    // 2, not 4, so the first pair of workers has to end on the way.
    ASSERT_TRUE(StartSaverOn(&second));
    EXPECT_EQ(Lifecycle.CurrentWindow, &second);
    EXPECT_EQ(Sprites.Entries, sprites);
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

// The window pointer is the same in both starts, so the second must go by the new size and not
// take the window as already served.
TEST_F(LifecycleTest, TheSameWindowResizedStartsAgainAndIsReleasedAtTheEnd) {
    NullWindow& window = MakeWindow(320, 200);
    ASSERT_TRUE(StartSaverOn(&window));
    window.Width = 640;
    window.Height = 400;
    ASSERT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Grid.ScreenWidth, 640);
    EXPECT_EQ(Grid.ScreenHeight, 400);
    EXPECT_EQ(Buffers.W, 640);
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 2; }));

    StopSaverOn(&window);
    ExpectAllReleased();
}

// Each frame pixel is shown as a block: the city is grown on a frame that covers the window
// with whole blocks, the last ones cut by the window's edge.
TEST_F(LifecycleTest, AWindowWithALargerPixelSizeGetsASmallerFrame) {
    // 1001 pixels in blocks of 2 need 501 columns, the last showing one pixel of its block; 600
    // divides evenly into 300 rows.
    NullWindow& window = MakeWindow(1001, 600);
    window.PixelSize = 2;
    ASSERT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Buffers.W, 501);
    EXPECT_EQ(Buffers.H, 300);
    EXPECT_EQ(Grid.ScreenWidth, 501);
    EXPECT_EQ(Grid.ScreenHeight, 300);
    window.PixelSize = 1;
    ASSERT_TRUE(StartSaverOn(&window));
    EXPECT_EQ(Buffers.W, 1001);
    EXPECT_EQ(Buffers.H, 600);

    StopSaverOn(&window);
    ExpectAllReleased();
}

TEST_F(LifecycleTest, StopsWhileAnotherInstanceCyclesColours) {
    PlatformNamedMutex* other = PlatformOpenNamedMutex(PaletteMutexName);
    // Held from before the start until after the stop, so the palette thread can never get it and
    // CyclesRun is exactly 0.
    ASSERT_TRUE(PlatformAcquireNamedMutex(other, 0));
    NullWindow& window = MakeWindow(128, 96);
    ASSERT_TRUE(StartSaverOn(&window));
    ASSERT_TRUE(WaitFor([] { return Lifecycle.StepsRun >= 3; }));
    EXPECT_EQ(Lifecycle.CyclesRun, 0u);  // the city grows, the colours wait for the mutex

    // The palette thread is still waiting for the mutex here, so the stop must be able to end that
    // wait; otherwise this call would hang.
    StopSaverOn(&window);
    ExpectAllReleased();
    PlatformReleaseNamedMutex(other);
    PlatformCloseNamedMutex(other);
}

TEST_F(LifecycleTest, CyclesOnceTheOtherInstanceLetsGo) {
    PlatformNamedMutex* other = PlatformOpenNamedMutex(PaletteMutexName);
    ASSERT_TRUE(PlatformAcquireNamedMutex(other, 0));
    NullWindow& window = MakeWindow(128, 96);
    ASSERT_TRUE(StartSaverOn(&window));
    PlatformReleaseNamedMutex(other);
    ASSERT_TRUE(WaitFor([] { return Lifecycle.CyclesRun >= 2; }));
    // The saver's thread owns it now.
    EXPECT_FALSE(PlatformAcquireNamedMutex(other, 0));
    StopSaverOn(&window);
    // A wait of 0 succeeds only if the mutex is already free, so the palette thread must have let
    // go by the time StopSaverOn returns.
    EXPECT_TRUE(PlatformAcquireNamedMutex(other, 0));  // given up when the thread ended
    PlatformReleaseNamedMutex(other);
    PlatformCloseNamedMutex(other);
}

TEST_F(LifecycleTest, WithoutThreadsThePictureStaysAndStopStillReleases) {
    NullPlatformRefuseThreads(true);
    NullWindow& window = MakeWindow(128, 96);
    // Refused threads do not count as a failed start, unlike missing memory: the result is true
    // and the single present below is the first frame.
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
    // Puts the count 61 ticks before 0. With now at 1000 the shift is 4294966235, and their sum is
    // 4294967235, which is 60 below the largest value.
    NullPlatformShiftTicks(0xFFFFFFFFu - now - 60);
    NullWindow& window = MakeWindow(128, 96);
    ASSERT_TRUE(StartSaverOn(&window));
    uint32_t start = PlatformTickCount();
    // Unsigned subtraction stays right across the wrap: from 0xFFFFFFD0 to 0x000000A0 it gives
    // 208. More than 200 ticks after the start, the wrap is surely past.
    ASSERT_TRUE(WaitFor([start] { return PlatformTickCount() - start > 200; }));
    // Counting from here makes the next 10 steps fall after the wrap; steps taken before it cannot
    // satisfy the wait.
    const uint32_t atWrap = Lifecycle.StepsRun;
    EXPECT_TRUE(WaitFor([atWrap] { return Lifecycle.StepsRun >= atWrap + 10; }));
    StopSaverOn(&window);
}

// Neither a window the saver does not run on nor a null one may stop it. The running saver is left
// for TearDown to end.
TEST_F(LifecycleTest, DestroyingAWindowThatNeverRanChangesNothing) {
    NullWindow& running = MakeWindow(128, 96);
    NullWindow& other = MakeWindow(64, 64);
    ASSERT_TRUE(StartSaverOn(&running));
    StopSaverOn(&other);
    StopSaverOn(nullptr);
    EXPECT_EQ(Lifecycle.CurrentWindow, &running);
    EXPECT_EQ(NullPlatformLiveThreads(), 2);
    EXPECT_NE(Locks.FrameLock, nullptr);
}

// The seed the random generator holds right after a start on a fresh window, with the clock
// moved on by shift milliseconds first.
uint32_t SeedAfterStart(std::list<NullWindow>& windows, uint32_t shift) {
    NullPlatformShiftTicks(shift);
    // The window goes into the fixture's list, so it outlives this function and is freed in
    // TearDown.
    NullWindow& window = windows.emplace_back(96, 64);
    StartSaver(&window, true);
    const uint32_t state = Random.State;
    StopSaver(&window, true);
    return state;
}

struct SeedCase {
    const char* value;  // GRIDWITCH_SEED, or nullptr for none
    bool fixed;         // the same city whatever the clock says
};

class SeedTest : public LifecycleTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(SeedTest, AWholeNumberFixesTheCityAndAnythingElseLeavesItToTheClock) {
    const SeedCase& c = GetParam();
    // The variable belongs to the whole process, so the nullptr case removes it in case the tests
    // were run with one set.
    if (c.value) setenv("GRIDWITCH_SEED", c.value, 1);
    else unsetenv("GRIDWITCH_SEED");
    const uint32_t first = SeedAfterStart(windows, 0);
    // The 5 seconds make the two clock readings differ; two quick starts could otherwise fall on
    // the same tick and look like a fixed seed.
    const uint32_t second = SeedAfterStart(windows, 5000);
    // Cleared before the checks, so no later test starts with this seed.
    unsetenv("GRIDWITCH_SEED");
    EXPECT_EQ(first == second, c.fixed);
    if (c.fixed) {
        // Equal states alone would also come from a constant seed, so this checks that the number
        // itself was used. Only fixed cases get here, which keeps the nullptr value away from
        // strtoull.
        SeedRandom(static_cast<uint32_t>(std::strtoull(c.value, nullptr, 10)));
        EXPECT_EQ(first, Random.State);
    }
}

// 4294967295 is the largest 32-bit seed, and 4294967296 cut to 32 bits would pass for 0. strtoull
// by itself accepts "-3", " 7" and the digits of "12x", so these rows demand a stricter reading
// than a bare call gives.
INSTANTIATE_TEST_SUITE_P(Values, SeedTest,
                         ::testing::Values(SeedCase{"4242", true}, SeedCase{"0", true},
                                           SeedCase{"4294967295", true}, SeedCase{nullptr, false},
                                           SeedCase{"", false}, SeedCase{"12x", false},
                                           SeedCase{"-3", false}, SeedCase{" 7", false},
                                           SeedCase{"4294967296", false}));

}  // namespace
}  // namespace gw
