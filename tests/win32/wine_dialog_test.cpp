// The configuration dialog and the about box of gridwitch.scr under Wine, driven by keyboard
// and read back through the window probe and "wine reg".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/win32/wine_session.h"

namespace gw {
namespace {

const char ConfigureCaption[] = "The Townforge Gridwitch Screen Saver!";
const char AboutCaption[] = "About Townforge\xC2\xAE Themes...";
constexpr int IDOK_ID = 1;
constexpr int IDCANCEL_ID = 2;

// The probe's line of a control, found by its id and class.
std::string ControlLine(const std::vector<std::string>& probe, const std::string& idAndClass) {
    for (const std::string& line : probe)
        if (line.rfind(idAndClass + " ", 0) == 0) return line;
    return "";
}

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// The controls' window styles in template order. An edit control takes WS_BORDER off its own
// style and draws the border itself, so that bit is left out of the comparison.
std::vector<std::string> ControlStyles(const std::vector<std::string>& probe) {
    std::vector<std::string> styles;
    for (const std::string& line : probe) {
        unsigned long style = 0;
        int id = 0;
        if (std::sscanf(line.c_str(), "%d style %lx", &id, &style) == 2) {
            char text[32];
            std::snprintf(text, sizeof text, "%d %08lx", id, style & ~0x00800000ul);
            styles.push_back(text);
        }
    }
    return styles;
}

class DialogUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Wine.Ready) GTEST_SKIP() << "no gridwitch.scr given (set GRIDWITCH_SCR; scripts/test-win32 does)";
        DeleteSettings();
    }
    void TearDown() override {
        for (pid_t pid : Wine.Started) KillProcess(pid);
        Wine.Started.clear();
    }
    pid_t OpenDialog(const std::string& argument = "/c") {
        pid_t pid = StartWine({Wine.Scr, argument});
        EXPECT_TRUE(WaitForWindow(ConfigureCaption, 15000)) << "no configuration dialog";
        SleepMs(300);
        FocusWindow(ConfigureCaption);
        return pid;
    }
};

TEST_F(DialogUnderWine, ShowsItsControlsWithTheDefaults) {
    pid_t dialog = OpenDialog();
    const std::vector<std::string> probe = ProbeWindow(ConfigureCaption);
    Screenshot("configuration-dialog");
    const std::vector<std::string> expected = {
        "1001 line0 Small Tiles",   "1001 line1 Medium Tiles",  "1001 line2 Large Tiles",
        "1002 line0 Turtle Speed",  "1002 line1 Llama Speed",   "1002 line2 Cheetah Speed",
        "1002 line3 African Swallow Speed",
        "1003 line0 The Display's Own Scale", "1003 line1 1 x 1 Screen Pixels", "1003 line2 2 x 2 Screen Pixels",
        "1003 line3 3 x 3 Screen Pixels",     "1003 line4 4 x 4 Screen Pixels",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(probe.begin(), probe.end(), line), probe.end()) << line;
    EXPECT_TRUE(Has(ControlLine(probe, "1001 ComboBox"), "sel=2"));  // Large Tiles
    EXPECT_TRUE(Has(ControlLine(probe, "1002 ComboBox"), "sel=2"));  // Cheetah Speed
    EXPECT_TRUE(Has(ControlLine(probe, "1003 ComboBox"), "sel=0"));  // the display's own scale
    EXPECT_TRUE(Has(ControlLine(probe, "1011 Button"), "check=0 sel=- text=   No &Disasters"));
    EXPECT_TRUE(Has(ControlLine(probe, "1000 Button"), "check=0 sel=- text=   &Hide Desktop"));
    EXPECT_EQ(ControlLine(probe, "1013 Edit"), "1013 Edit visible=1 check=- sel=- text=");
    for (const char* control : {"1007 Button visible=1 check=- sel=- text=&Browse...",
                                "1 Button visible=1 check=- sel=- text=&OK",
                                "2 Button visible=1 check=- sel=- text=&Cancel",
                                "1012 Button visible=1 check=- sel=- text= &About Townforge... ",
                                "65535 Button visible=1 check=- sel=- text=Options",
                                "65535 Static visible=1 check=- sel=- text=Speed:",
                                "65535 Button visible=1 check=- sel=- text=Tile Set",
                                "65535 Static visible=1 check=- sel=- text=Tile Size:",
                                "65535 Static visible=1 check=- sel=- text=Pixel Size:"})
        EXPECT_NE(std::find(probe.begin(), probe.end(), control), probe.end()) << control;
    // Child and visible (0x50000000), groups (0x00020000) and tab stops (0x00010000) as the
    // template has them: drop-down lists 3, check boxes 3, the edit ES_AUTOHSCROLL and
    // ES_WANTRETURN, the default button 1, group boxes 7.
    const std::vector<std::string> styles = {
        "1001 50030003", "1002 50030003", "1003 50030003", "1011 50030003", "1000 50010003",  "1013 50011080",  "1007 50010000",
        "1 50030001",    "2 50010000",    "1012 50010000", "65535 50000007", "65535 50020000", "65535 50000007",
        "65535 50020000", "65535 50020000"};
    EXPECT_EQ(ControlStyles(probe), styles);
    Xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);
}

TEST_F(DialogUnderWine, StoredSettingsAreShownAndOkWritesWhatWasChosen) {
    SetSettingDword("Speed", 1);
    SetSettingDword("Zoom", 0);
    SetSettingDword("Disaster", 0);
    SetSettingDword("Hide Desktop", 1);
    SetSettingDword("Pixel Size", 3);
    SetSettingString("Tileset Name", "C:\\old.tsf");
    pid_t dialog = OpenDialog("/c:0");
    const std::vector<std::string> shown = ProbeWindow(ConfigureCaption);
    EXPECT_TRUE(Has(ControlLine(shown, "1001 ComboBox"), "sel=0"));
    EXPECT_TRUE(Has(ControlLine(shown, "1002 ComboBox"), "sel=1"));
    EXPECT_TRUE(Has(ControlLine(shown, "1003 ComboBox"), "sel=3"));
    EXPECT_TRUE(Has(ControlLine(shown, "1011 Button"), "check=1"));
    EXPECT_TRUE(Has(ControlLine(shown, "1000 Button"), "check=1"));
    EXPECT_TRUE(Has(ControlLine(shown, "1013 Edit"), "text=C:\\old.tsf"));

    // Focus starts on the tile-size list. Medium tiles, the fastest speed, one pixel size down,
    // both boxes cleared, a new path; then OK by its mnemonic.
    Xdotool({"key", "Down"});
    Xdotool({"key", "Tab", "End", "Tab", "Up", "Tab", "space", "Tab", "space", "Tab", "ctrl+a", "BackSpace"});
    Xdotool({"type", "C:\\tiles\\new.tsf"});
    SleepMs(300);
    Xdotool({"key", "alt+o"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);

    std::map<std::string, std::string> stored = ReadSettings();
    EXPECT_EQ(stored["Zoom"], "0x1");
    EXPECT_EQ(stored["Speed"], "0x3");
    EXPECT_EQ(stored["Disaster"], "0x1");
    EXPECT_EQ(stored["Hide Desktop"], "0x0");
    EXPECT_EQ(stored["Pixel Size"], "0x2");
    EXPECT_EQ(stored["Tileset Name"], "C:\\tiles\\new.tsf");
}

TEST_F(DialogUnderWine, MissingValuesShowTheirDefaultsAndUnknownOnesNoLine) {
    struct StoredCase {
        const char* Name;
        uint32_t Value;
        const char* TileSizeShown;  // the probe's "sel=" of each control
        const char* SpeedShown;
        const char* NoDisastersShown;
        const char* HideDesktopShown;
        const char* PixelSizeShown;
    };
    const StoredCase cases[] = {
        {"Speed", 0, "sel=2", "sel=0", "check=0", "check=0", "sel=0"},
        {"Zoom", 1, "sel=1", "sel=2", "check=0", "check=0", "sel=0"},
        {"Disaster", 0, "sel=2", "sel=2", "check=1", "check=0", "sel=0"},
        {"Hide Desktop", 7, "sel=2", "sel=2", "check=0", "check=1", "sel=0"},  // any non-zero value is set
        {"Speed", 7, "sel=2", "sel=-1", "check=0", "check=0", "sel=0"},       // matches no line: no selection
        {"Zoom", 0xFFFFFFFF, "sel=-1", "sel=2", "check=0", "check=0", "sel=0"},
        {"Pixel Size", 4, "sel=2", "sel=2", "check=0", "check=0", "sel=4"},
        {"Pixel Size", 5, "sel=2", "sel=2", "check=0", "check=0", "sel=-1"},
    };
    for (const StoredCase& c : cases) {
        DeleteSettings();
        SetSettingDword(c.Name, c.Value);
        pid_t dialog = OpenDialog();
        const std::vector<std::string> probe = ProbeWindow(ConfigureCaption);
        EXPECT_TRUE(Has(ControlLine(probe, "1001 ComboBox"), c.TileSizeShown)) << c.Name << " " << c.Value;
        EXPECT_TRUE(Has(ControlLine(probe, "1002 ComboBox"), c.SpeedShown)) << c.Name << " " << c.Value;
        EXPECT_TRUE(Has(ControlLine(probe, "1011 Button"), c.NoDisastersShown)) << c.Name << " " << c.Value;
        EXPECT_TRUE(Has(ControlLine(probe, "1000 Button"), c.HideDesktopShown)) << c.Name << " " << c.Value;
        EXPECT_TRUE(Has(ControlLine(probe, "1003 ComboBox"), c.PixelSizeShown)) << c.Name << " " << c.Value;
        Xdotool({"key", "Escape"});
        EXPECT_EQ(WaitExit(dialog, 5000), 0);
    }
}

TEST_F(DialogUnderWine, IsOwnedByTheWindowTheCommandLineNames) {
    const std::string handle = StartParentWindow(0, 0, 100, 100);
    ASSERT_FALSE(handle.empty());
    // The forms the system sends ("/c:1234") and the spaced one.
    const std::vector<std::vector<std::string>> lines = {{Wine.Scr, "/c:" + handle}, {Wine.Scr, "/C", handle}};
    for (const std::vector<std::string>& line : lines) {
        pid_t dialog = StartWine(line);
        ASSERT_TRUE(WaitForWindow(ConfigureCaption, 15000)) << line[1];
        const std::vector<std::string> probe = ProbeWindow(ConfigureCaption);
        ASSERT_GE(probe.size(), 2u);
        EXPECT_EQ(probe[1], "owner " + handle) << line[1];
        FocusWindow(ConfigureCaption);
        Xdotool({"key", "Escape"});
        EXPECT_EQ(WaitExit(dialog, 5000), 0);
    }
}

TEST_F(DialogUnderWine, APathThatFillsTheWholeBufferIsCutToEndInAZero) {
    // 260 bytes with no zero among them: read as they are, they would run on past the buffer.
    SetSettingBytes("Tileset Name", std::string(260, 'x'));
    pid_t dialog = OpenDialog();
    const std::vector<std::string> probe = ProbeWindow(ConfigureCaption);
    EXPECT_EQ(ControlLine(probe, "1013 Edit"), "1013 Edit visible=1 check=- sel=- text=" + std::string(259, 'x'));
    Xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);
}

TEST_F(DialogUnderWine, CancelWritesNothingEvenAfterBrowse) {
    pid_t dialog = OpenDialog();
    Xdotool({"key", "Up", "Tab", "Home", "Tab", "space"});
    // Browse opens the file dialog; cancelling it leaves the path as it was.
    Xdotool({"key", "alt+b"});
    ASSERT_TRUE(WaitForWindow("Open", 10000)) << "Browse opened no file dialog";
    SleepMs(500);
    Screenshot("configuration-browse");
    EXPECT_TRUE(ClickControl("Open", IDCANCEL_ID));
    SleepMs(1000);
    EXPECT_TRUE(ProbeWindow("Open").empty());
    const std::vector<std::string> probe = ProbeWindow(ConfigureCaption);
    EXPECT_FALSE(probe.empty()) << "the dialog went away with the file dialog";
    EXPECT_EQ(ControlLine(probe, "1013 Edit").back(), '=') << "a cancelled Browse changed the path";
    FocusWindow(ConfigureCaption);
    Xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);
    EXPECT_TRUE(ReadSettings().empty()) << "Cancel wrote settings";
}

TEST_F(DialogUnderWine, AboutBoxOpensSizedFromItsPictureAndCloses) {
    pid_t dialog = OpenDialog();
    Xdotool({"key", "alt+a"});
    ASSERT_TRUE(WaitForWindow(AboutCaption, 10000)) << "no about box";
    SleepMs(1500);
    FocusWindow(AboutCaption);
    const std::vector<std::string> probe = ProbeWindow(AboutCaption);
    Screenshot("about-box");
    ASSERT_FALSE(probe.empty());
    long left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(probe[0].c_str(), "window %ld %ld %ld %ld", &left, &top, &right, &bottom), 4);
    // 484 x 316 of picture with its margins, whatever the template's dialog units say; centred.
    EXPECT_GE(right - left, 484);
    EXPECT_LT(right - left, 484 + 120);
    EXPECT_GE(bottom - top, 316);
    EXPECT_LT(bottom - top, 316 + 160);
    EXPECT_LE(std::abs((left + right) / 2 - ScreenWidth / 2), 2);
    EXPECT_LE(std::abs((top + bottom) / 2 - ScreenHeight / 2), 2);
    // The frame (black, 7) is shown once laid out; the text area (white, 6) stays hidden.
    const std::vector<std::string> styles = {"1 50010001", "1017 50000007", "65535 50020001", "1021 40000006"};
    EXPECT_EQ(ControlStyles(probe), styles);

    EXPECT_TRUE(ClickControl(AboutCaption, IDOK_ID));
    SleepMs(1000);
    EXPECT_TRUE(ProbeWindow(AboutCaption).empty()) << "the about box did not close";
    EXPECT_FALSE(ProbeWindow(ConfigureCaption).empty());
    // A second opening works as the first.
    FocusWindow(ConfigureCaption);
    Xdotool({"key", "alt+a"});
    EXPECT_TRUE(WaitForWindow(AboutCaption, 10000)) << "the about box did not open again";
    SleepMs(500);
    FocusWindow(AboutCaption);
    Xdotool({"key", "Return"});
    SleepMs(800);
    EXPECT_TRUE(ProbeWindow(AboutCaption).empty()) << "Return did not close the about box";
    FocusWindow(ConfigureCaption);
    Xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);
    EXPECT_TRUE(ReadSettings().empty());
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

struct Area {
    long Left = 0, Top = 0, Right = 0, Bottom = 0;
};

Area ControlArea(const std::string& caption, int id) {
    Area area;
    const std::string prefix = std::to_string(id) + " rect ";
    for (const std::string& line : ProbeWindow(caption))
        if (line.rfind(prefix, 0) == 0)
            std::sscanf(line.c_str() + prefix.size(), "%ld %ld %ld %ld", &area.Left, &area.Top, &area.Right, &area.Bottom);
    return area;
}

size_t PixelsThatDiffer(const Picture& a, const Picture& b, const Area& area) {
    size_t moved = 0;
    for (long y = area.Top; y < area.Bottom && y < a.Height && y < b.Height; ++y)
        for (long x = area.Left; x < area.Right && x < a.Width && x < b.Width; ++x) moved += a.At(x, y) != b.At(x, y);
    return moved;
}

// How many pixels of the area change colour as the about box cycles (a step every 250 ms). The
// shortest cycles come back to their colours after 2 and 4 steps, so one look a whole number of
// periods later could see nothing move: the most any of three later looks saw.
size_t PixelsThatMove(const Area& area) {
    const Picture first = Screenshot();
    size_t most = 0;
    for (int look = 0; look < 3; ++look) {
        SleepMs(300);
        most = std::max(most, PixelsThatDiffer(first, Screenshot(), area));
    }
    return most;
}

TEST_F(DialogUnderWine, AboutBoxCyclesOnlyWhileNoSaverHoldsTheColours) {
    pid_t dialog = OpenDialog();
    Xdotool({"key", "alt+a"});
    ASSERT_TRUE(WaitForWindow(AboutCaption, 10000));
    SleepMs(1500);
    const Area picture = ControlArea(AboutCaption, 1017);
    ASSERT_GT(picture.Right - picture.Left, 400);
    EXPECT_GT(PixelsThatMove(picture), 50u) << "the about picture does not cycle";
    ASSERT_TRUE(ClickControl(AboutCaption, IDOK_ID));
    SleepMs(500);

    // A preview in a corner takes the palette mutex for as long as it runs.
    const std::string handle = StartParentWindow(0, 0, 160, 120);
    ASSERT_FALSE(handle.empty());
    const pid_t parent = Wine.Started.back();
    pid_t preview = StartWine({Wine.Scr, "/p", handle});
    ASSERT_TRUE(WaitForWindow("Preview", 15000));
    SleepMs(1500);

    FocusWindow(ConfigureCaption);
    Xdotool({"key", "alt+a"});
    ASSERT_TRUE(WaitForWindow(AboutCaption, 10000));
    SleepMs(1500);
    EXPECT_LT(PixelsThatMove(picture), 5u) << "the about box cycled while the preview held the colours";

    KillProcess(parent);  // the preview ends with its parent and lets the mutex go
    EXPECT_NE(WaitExit(preview, 5000), NoExit);
    SleepMs(1000);
    EXPECT_GT(PixelsThatMove(picture), 50u) << "the about box did not take over the cycling";

    ASSERT_TRUE(ClickControl(AboutCaption, IDOK_ID));
    SleepMs(500);
    FocusWindow(ConfigureCaption);
    Xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);
}

}  // namespace
}  // namespace gw
