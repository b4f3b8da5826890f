// The X11 presenter sends only what changed; whatever it skips, the window must always show the
// whole frame in the latest colours.
#include <gtest/gtest.h>
// After the test framework: Xlib defines names such as None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "assets/sprite_table.h"
#include "city/grid.h"
#include "growth/fire.h"
#include "growth/flood.h"
#include "growth/scheduler.h"
#include "platform/present.h"
#include "platform/x11/x11_window.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"
#include "shell/city_step.h"
#include "shell/presentation.h"
#include "shell/saver_parts.h"
#include "shell/startup.h"
#include "tests/x11/xvfb_harness.h"

namespace gw {
namespace {

constexpr int Width = 303;  // W + 8 is not a multiple of 4: padded rows
constexpr int Height = 203;  // room for zoning at the largest tiles

bool IsCycled(int i) { return (i >= 171 && i <= 219) || (i >= 224 && i <= 233); }

uint32_t Lcg(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct PresenterFixture {
    XvfbServer Server;
    Display* Drawing = nullptr;
    X11Window Window{};
    PresentColours Colours{};
    uint32_t Seed = 12345;
};

class X11Presenter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = StartXvfb(fixture.Server, 320, 240); }
    static void TearDownTestSuite() { StopXvfb(fixture.Server); }

    void SetUp() override {
        if (!started) GTEST_SKIP() << "no Xvfb";
        PresenterFixture& f = fixture;
        // A server just started on a loaded machine may take a moment to take connections.
        for (int tries = 0; tries < 50 && !f.Drawing; ++tries) {
            f.Drawing = XOpenDisplay(f.Server.Name.c_str());
            if (!f.Drawing) usleep(100 * 1000);
        }
        ASSERT_NE(f.Drawing, nullptr);
        X11Window& w = f.Window;
        w.Drawing = f.Drawing;
        w.Events = f.Drawing;
        int screen = DefaultScreen(f.Drawing);
        w.Id = XCreateSimpleWindow(f.Drawing, RootWindow(f.Drawing, screen), 0, 0, Width, Height, 0, 0, 0);
        XMapWindow(f.Drawing, w.Id);
        XSync(f.Drawing, False);
        w.Width = Width;
        w.Height = Height;
        w.WindowVisual = DefaultVisual(f.Drawing, screen);
        w.Depth = DefaultDepth(f.Drawing, screen);
        w.Gc = XCreateGC(f.Drawing, w.Id, 0, nullptr);
        ActiveSettings.HideDesktop = true;
        ASSERT_TRUE(CreateFrameBuffers(Width, Height, !ActiveSettings.HideDesktop));
        for (int i = 0; i < 256; ++i) SetColour(i);
        FillArea(0, 0, Width, Height);
    }
    void TearDown() override {
        PresenterFixture& f = fixture;
        if (!f.Drawing) return;
        FreeWindowImage(f.Window);
        XFreeGC(f.Drawing, f.Window.Gc);
        XDestroyWindow(f.Drawing, f.Window.Id);
        XCloseDisplay(f.Drawing);
        f.Drawing = nullptr;
        f.Window.HaveColours = false;
        FreeFrameBuffers();
        ActiveSettings.HideDesktop = false;
    }

    static void SetColour(int i) {
        for (int c = 0; c < 3; ++c) fixture.Colours.Quads[i][c] = static_cast<uint8_t>(Lcg(fixture.Seed));
        fixture.Colours.Quads[i][3] = 0;
    }
    // Random indices over a visible area given in window pixels; a third of them cycled.
    static void FillArea(int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint32_t r = Lcg(fixture.Seed);
                int index = r % 3 == 0 ? 171 + static_cast<int>(r / 3 % 49) : static_cast<int>(r / 3 % 171);
                *BufferPixel(Buffers.Frame, FrameOriginX + x, FrameOriginY + y) = static_cast<uint8_t>(index);
            }
    }
    static void Present(bool whole, Rect area) {
        PlatformPresentFrame(&fixture.Window, FrameViewOf(Buffers), PresentArea{whole, area}, fixture.Colours);
    }
    // Pixels of the window that differ from the frame in the current colours.
    static int WrongPixels() {
        PresenterFixture& f = fixture;
        XImage* image = XGetImage(f.Drawing, f.Window.Id, 0, 0, Width, Height, AllPlanes, ZPixmap);
        if (!image) return -1;
        int wrong = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                const uint8_t* q = f.Colours.Quads[*BufferPixel(Buffers.Frame, FrameOriginX + x, FrameOriginY + y)];
                unsigned long expected = (static_cast<unsigned long>(q[2]) << 16) | (q[1] << 8) | q[0];
                wrong += (pixel & 0xFFFFFF) != expected;
            }
        XDestroyImage(image);
        return wrong;
    }

    static PresenterFixture fixture;
    static bool started;
};

PresenterFixture X11Presenter::fixture;
bool X11Presenter::started = false;

struct Change {
    const char* name;
    std::function<void()> apply;  // changes the frame and the colours as a step or a cycle would
    bool whole;
    Rect area;                    // frame-buffer coordinates, as the DirtyRect gives them
};

// Frame-buffer rectangle of a window-pixel area.
Rect FrameRect(int left, int top, int right, int bottom) {
    return Rect{left + FrameOriginX, top + FrameOriginY, right + FrameOriginX, bottom + FrameOriginY};
}

TEST_F(X11Presenter, TheWindowAlwaysShowsTheWholeFrameInTheLatestColours) {
    auto cycle = [] {
        for (int i = 0; i < 256; ++i)
            if (IsCycled(i)) SetColour(i);
    };
    const std::vector<Change> changes = {
        {"FirstFrame", [] {}, true, {}},
        {"NothingAtAll", [] {}, false, {}},
        {"ColourCycle", cycle, false, {}},
        {"StepInASmallArea", [] { FillArea(10, 5, 40, 20); }, false, FrameRect(10, 5, 40, 20)},
        {"StepOverTheEdges", [] { FillArea(0, 60, Width, Height); }, false, FrameRect(-4, 58, Width + 8, Height + 4)},
        {"StepAndCycleTogether", [cycle] { FillArea(100, 30, 150, 70); cycle(); }, false, FrameRect(100, 30, 150, 70)},
        {"FixedColourChanged", [] { SetColour(124); SetColour(5); }, false, {}},
        {"WholeFrameStep", [] { FillArea(0, 0, Width, Height); }, true, {}},
        {"CycleAfterWholeStep", cycle, false, {}},
        {"OnePixel", [] { FillArea(Width - 1, Height - 1, Width, Height); }, false, FrameRect(Width - 1, Height - 1, Width, Height)},
        {"AnotherCycle", cycle, false, {}},
    };
    for (const Change& change : changes) {
        change.apply();
        Present(change.whole, change.area);
        EXPECT_EQ(WrongPixels(), 0) << change.name;
    }
}

// While the window cannot be seen nothing is sent; the first frame after it shows again brings
// everything that changed meanwhile, from the area the shell kept.
TEST_F(X11Presenter, AHiddenWindowTakesNoFrameUntilItShowsAgain) {
    Present(true, {});
    ASSERT_EQ(WrongPixels(), 0);
    fixture.Window.Hidden = true;
    FillArea(10, 5, 40, 20);
    EXPECT_FALSE(PlatformPresentFrame(&fixture.Window, FrameViewOf(Buffers),
                                      PresentArea{false, FrameRect(10, 5, 40, 20)}, fixture.Colours));
    EXPECT_GT(WrongPixels(), 0);
    fixture.Window.Hidden = false;
    FillArea(100, 30, 150, 70);
    Present(false, UnionRect(FrameRect(10, 5, 40, 20), FrameRect(100, 30, 150, 70)));
    EXPECT_EQ(WrongPixels(), 0);
}

TEST_F(X11Presenter, AnExposeRepaintsWhatWasShown) {
    Present(true, {});
    XClearWindow(fixture.Drawing, fixture.Window.Id);  // the window loses its contents
    XSync(fixture.Drawing, False);
    EXPECT_GT(WrongPixels(), 0);
    RepaintWindow(fixture.Window);
    EXPECT_EQ(WrongPixels(), 0);
}

// A city grown at each zoom over a desktop, shown as the saver shows it: several steps at a
// time with the union of their areas, colour cycles in between. After every presentation the
// window must hold what converting the whole frame would give.
class X11PresenterOverACity : public X11Presenter {
protected:
    void TearDown() override {
        ReleaseSprites();
        ReleasePalettes();
        FreeGrid();
        X11Presenter::TearDown();
    }

    static void StartCity(int zoom) {
        FreeFrameBuffers();
        DialogSettingsState settings;
        SetDefaultSettings(settings);
        settings.Zoom = zoom;
        settings.HideDesktop = 0;
        settings.Disaster = 0;  // fires and floods come when the test starts them
        StartUp({.Seed = 777u + static_cast<uint32_t>(zoom), .NewCity = true, .Settings = &settings,
                 .Width = Width, .Height = Height, .Palettes = true, .FrameBuffers = true, .Sprites = true});
        ASSERT_TRUE(BackgroundBufferExists());
        // A desktop of stripes in fixed colours behind the city.
        for (int y = 0; y < Height + 4; ++y)
            for (int x = 0; x < Width + 8; ++x)
                *BufferPixel(Buffers.Background, x, y) = static_cast<uint8_t>((x / 3 + y / 2) % 160 + 5);
        ClearToBackground({0, 0, 0, 0});
        Changes = {{0, 0, 0, 0}, true, true};
        ComposeCurrentFrame();
    }
    static void TakeColours() { CopyColourTable(fixture.Colours); }
    static void StartDisaster(int phase) {
        ResetGrowth();
        if (phase == Phase::Fire && !StartFire()) return;
        if (phase == Phase::Flood) StartFlood();
        Scheduler.StepPhase = phase;
        Scheduler.StepBudget = PhaseBudget(phase);
    }
};

TEST_F(X11PresenterOverACity, ShowsWhatAWholeConversionWouldThroughGrowthCyclesAndDisasters) {
    for (int zoom = 0; zoom <= 2; ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        StartCity(zoom);
        ASSERT_TRUE(Sprites.Entries && Grid.TilePlane);
        TakeColours();
        Present(true, {});
        ASSERT_EQ(WrongPixels(), 0);
        int zoningSteps = 0, disasterSteps = 0, presents = 0;
        bool whole = false;
        Rect pending = {0, 0, 0, 0};
        for (int step = 1; step <= 1500; ++step) {
            if (step == 500) StartDisaster(Phase::Fire);
            if (step == 1000) StartDisaster(Phase::Flood);
            if (RunCityStep()) {
                const Rect area = ComposeArea(Changes);
                zoningSteps += IsRectEmpty(Changes.DirtyRect) && !IsRectEmpty(Changes.ComposeHint);
                disasterSteps += Scheduler.StepPhase == Phase::Fire || Scheduler.StepPhase == Phase::Flood;
                whole = whole || IsRectEmpty(area);
                pending = UnionRect(pending, area);
            }
            if (step % 7 == 0) CycleColours();
            // Steps shown together, as the saver shows steps faster than a refresh.
            if (step % (1 + step % 5) == 0) {
                TakeColours();
                Present(whole, pending);
                whole = false;
                pending = {0, 0, 0, 0};
                ++presents;
                if (presents % 4 == 0 || step > 1400) ASSERT_EQ(WrongPixels(), 0) << "step " << step;
            }
        }
        EXPECT_GT(zoningSteps, 0);
        EXPECT_GT(disasterSteps, 0);
        FreeGrid();
        FreeWindowImage(fixture.Window);
        fixture.Window.HaveColours = false;
    }
}

}  // namespace
}  // namespace gw
