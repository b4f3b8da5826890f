// The configuration dialog and the about box of gridwitch.scr under Wine, driven by keyboard
// and read back through the window probe and "wine reg".
#include <gtest/gtest.h>

#include <algorithm>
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
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(probe.begin(), probe.end(), line), probe.end()) << line;
    EXPECT_TRUE(Has(ControlLine(probe, "1001 ComboBox"), "sel=2"));  // Large Tiles
    EXPECT_TRUE(Has(ControlLine(probe, "1002 ComboBox"), "sel=2"));  // Cheetah Speed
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
                                "65535 Static visible=1 check=- sel=- text=Tile Size:"})
        EXPECT_NE(std::find(probe.begin(), probe.end(), control), probe.end()) << control;
    Xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);
}

TEST_F(DialogUnderWine, StoredSettingsAreShownAndOkWritesWhatWasChosen) {
    SetSettingDword("Speed", 1);
    SetSettingDword("Zoom", 0);
    SetSettingDword("Disaster", 0);
    SetSettingDword("Hide Desktop", 1);
    SetSettingString("Tileset Name", "C:\\old.tsf");
    pid_t dialog = OpenDialog("/c:0");
    const std::vector<std::string> shown = ProbeWindow(ConfigureCaption);
    EXPECT_TRUE(Has(ControlLine(shown, "1001 ComboBox"), "sel=0"));
    EXPECT_TRUE(Has(ControlLine(shown, "1002 ComboBox"), "sel=1"));
    EXPECT_TRUE(Has(ControlLine(shown, "1011 Button"), "check=1"));
    EXPECT_TRUE(Has(ControlLine(shown, "1000 Button"), "check=1"));
    EXPECT_TRUE(Has(ControlLine(shown, "1013 Edit"), "text=C:\\old.tsf"));

    // Focus starts on the tile-size list. Medium tiles, the fastest speed, both boxes cleared,
    // a new path; then OK by its mnemonic.
    Xdotool({"key", "Down"});
    Xdotool({"key", "Tab", "End", "Tab", "space", "Tab", "space", "Tab", "ctrl+a", "BackSpace"});
    Xdotool({"type", "C:\\tiles\\new.tsf"});
    SleepMs(300);
    Xdotool({"key", "alt+o"});
    EXPECT_EQ(WaitExit(dialog, 5000), 0);

    std::map<std::string, std::string> stored = ReadSettings();
    EXPECT_EQ(stored["Zoom"], "0x1");
    EXPECT_EQ(stored["Speed"], "0x3");
    EXPECT_EQ(stored["Disaster"], "0x1");
    EXPECT_EQ(stored["Hide Desktop"], "0x0");
    EXPECT_EQ(stored["Tileset Name"], "C:\\tiles\\new.tsf");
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
    EXPECT_TRUE(Has(ControlLine(probe, "1017 Static"), "visible=1")) << "the picture's frame is hidden";
    EXPECT_TRUE(Has(ControlLine(probe, "1021 Static"), "visible=0"));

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
