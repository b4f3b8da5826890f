/*
 * Checks how settings become text and back, how that text is kept on disk, and where the file
 * lies. The text tests call the formatter and parser on local states and touch no disk. The file
 * tests get a fresh config folder from their fixture, fill DialogSettings or write the file by
 * hand, then call StoreSettings or LoadSettings and look at ActiveSettings. These globals and the
 * environment are shared by the whole process, so a test resets what it relies on before acting.
 */
#include "platform/x11/settings_file.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/settings_store.h"
#include "shell/saver_settings.h"

namespace gw {
namespace {

DialogSettingsState Defaults() {
    DialogSettingsState s;
    SetDefaultSettings(s);
    return s;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call reads it. Writing a std::string goes by length and keeps NUL bytes.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Returns -1 when the folder can't be opened, which keeps a missing folder apart from an empty
// one, 0.
int CountEntries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return -1;
    int n = 0;
    while (dirent* entry = readdir(dir))
        n += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    closedir(dir);
    return n;
}

// A private $XDG_CONFIG_HOME for each test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/gridwitch-settings-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        Config = folder;
        setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
        // Overrides are global and win over the file, so one left set by another test would change
        // what LoadSettings gives here.
        ClearSettingsOverrides();
    }
    void TearDown() override {
        std::string command = "rm -rf '" + Config + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ClearSettingsOverrides();
    }
    // Must match what SettingsFilePath builds from XDG_CONFIG_HOME. The fixture makes only Config
    // itself, so a test that writes this file by hand has to create the gridwitch folder first.
    std::string File() const { return Config + "/gridwitch/settings"; }
    std::string Config;
};

TEST(SettingsText, RoundTripsEveryValueInItsOrder) {
    DialogSettingsState s = Defaults();
    s.Speed = 0;
    s.Zoom = 1;
    s.Disaster = 0;
    s.HideDesktop = 1;
    std::strcpy(s.TilesetName, " /home/me/my tiles.tsf ");
    s.PixelSize = 3;
    std::string text = FormatSettingsText(s);
    // A missing entry gives npos, the largest position, and so fails as the left side of a
    // comparison.
    EXPECT_LT(text.find("Speed=0"), text.find("Zoom=1"));
    EXPECT_LT(text.find("Zoom=1"), text.find("Disaster=0"));
    EXPECT_LT(text.find("Disaster=0"), text.find("Hide Desktop=1"));
    EXPECT_LT(text.find("Hide Desktop=1"), text.find("Tileset Name="));
    EXPECT_LT(text.find("Tileset Name="), text.find("Pixel Size=3"));

    // The first four values saved, 0, 1, 0 and 1, all differ from the defaults 2, 2, 1 and 0, so a
    // line the parser skipped would show.
    DialogSettingsState back = Defaults();
    ParseSettingsText(text, back);
    EXPECT_EQ(back.Speed, 0);
    EXPECT_EQ(back.Zoom, 1);
    EXPECT_EQ(back.Disaster, 0);
    EXPECT_EQ(back.HideDesktop, 1);
    EXPECT_EQ(back.PixelSize, 3);
    // Leading blanks after "=" are layout; a path keeps its own trailing ones.
    EXPECT_STREQ(back.TilesetName, "/home/me/my tiles.tsf ");
}

// A NUL hides what follows it from every C string reader: the value is bad, not its prefix.
TEST(SettingsText, ANulInsideAValueMakesItABadValue) {
    using namespace std::string_literals;
    // The s suffix builds strings whose length counts the NUL; a char pointer would end there and
    // hide the rest. In the first row Speed stays at its default 2 while Zoom=0 on the next line
    // is still read. The blank in "\0 3" also ends the escape, since "\03" would be a single
    // character.
    const struct {
        std::string text;
        int speed, zoom;
        const char* tileset;
    } cases[] = {
        {"Speed=1\0\nZoom=0\n"s, 2, 0, ""},
        {"Speed=1\0 3\nZoom=1\n"s, 2, 1, ""},
        {"Zoom=\0\n"s, 2, 2, ""},
        {"Tileset Name=/a.tsf\0/b.tsf\nSpeed=0\n"s, 0, 2, ""},
    };
    for (const auto& c : cases) {
        DialogSettingsState s = Defaults();
        ParseSettingsText(c.text, s);
        // The pointer difference is the row's index, so a failure tells which case broke.
        EXPECT_EQ(s.Speed, c.speed) << &c - cases;
        EXPECT_EQ(s.Zoom, c.zoom) << &c - cases;
        EXPECT_STREQ(s.TilesetName, c.tileset) << &c - cases;
    }
}

TEST_F(SettingsFileTest, AFifoInPlaceOfTheFileIsNeverWaitedOn) {
    ASSERT_EQ(mkdir((Config + "/gridwitch").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    LoadSettings(false);  // would block for ever on a reading open
    EXPECT_EQ(ActiveSettings.StepInterval, 25);
    std::string text, error;
    EXPECT_EQ(ReadSettingsFile(File(), text, error), SettingsRead::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The text is a C string, so inputs with a NUL belong in the test above.
struct LineCase {
    const char* name;
    const char* text;
    int speed, zoom, disaster, hide;
    const char* tileset;
};

// LineCase keeps only the pointer from c_str(), so this string has to outlive the cases; a
// temporary would leave it dangling.
const std::string LongPathLine = "Tileset Name=/" + std::string(300, 'x') + "\n";

class SettingsLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLineTest, ABadValueIsItsDefault) {
    const LineCase& c = GetParam();
    DialogSettingsState s = Defaults();
    ParseSettingsText(c.text, s);
    EXPECT_EQ(s.Speed, c.speed);
    EXPECT_EQ(s.Zoom, c.zoom);
    EXPECT_EQ(s.Disaster, c.disaster);
    EXPECT_EQ(s.HideDesktop, c.hide);
    EXPECT_STREQ(s.TilesetName, c.tileset);
}

// Numbers run speed, zoom, disaster, hide. "1.5" is refused whole, not cut to 1, and 99999999999
// leaves Speed at 2 while the next line still sets Zoom to 1. Names are case-sensitive, so
// "speed=0" changes nothing. The parser itself does no range check: 7 comes through as 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLineTest,
    ::testing::Values(
        LineCase{"Empty", "", 2, 2, 1, 0, ""},
        LineCase{"Garbage", "\x01\x02 binary \xff\n=\n==\nSpeed\n", 2, 2, 1, 0, ""},
        LineCase{"NotNumbers", "Speed=fast\nZoom=\nDisaster=yes\nHide Desktop=1.5\n", 2, 2, 1, 0, ""},
        LineCase{"TooLarge", "Speed=99999999999\nZoom=1\n", 2, 1, 1, 0, ""},
        LineCase{"SpacesAndCarriageReturns", "  Speed = 1 \r\nHide Desktop\t=\t1\r\n", 1, 2, 1, 1, ""},
        LineCase{"CommentsAndUnknownNames", "# Speed=0\nspeed=0\nColour=3\nZoom=0\n", 2, 0, 1, 0, ""},
        LineCase{"LastLineWins", "Zoom=0\nZoom=1\n", 2, 1, 1, 0, ""},
        LineCase{"OutOfRangeIsKeptForTheRangeRule", "Speed=7\n", 7, 2, 1, 0, ""},
        LineCase{"PathTooLong", LongPathLine.c_str(), 2, 2, 1, 0, ""},
        LineCase{"CutShortMidLine", "Speed=1\nZoom=0\nHide Desk", 1, 0, 1, 0, ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(SettingsFileTest, SavedSettingsAreReadAtTheNextStart) {
    SetDefaultSettings(DialogSettings);
    DialogSettings.Speed = 1;
    DialogSettings.Zoom = 0;
    std::strcpy(DialogSettings.TilesetName, "/x.tsf");
    ASSERT_TRUE(StoreSettings());
    struct stat info;
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(CountEntries(Config + "/gridwitch"), 1);  // no temporary file left behind

    // Wipes the values just stored, so what LoadSettings yields below must come from the file:
    // Speed 1 gives a step interval of 50, where the default gives 25.
    SetDefaultSettings(DialogSettings);
    LoadSettings(false);
    EXPECT_EQ(ActiveSettings.StepInterval, 50);
    EXPECT_EQ(ActiveSettings.ZoomLevel, 0);
    EXPECT_STREQ(ActiveSettings.TilesetName, "/x.tsf");
}

TEST_F(SettingsFileTest, ACorruptFileGivesDefaultsAndIsLeftAsItIs) {
    ASSERT_EQ(mkdir((Config + "/gridwitch").c_str(), 0700), 0);
    const char bytes[] = "Speed=\x7f\x7f\nZoom=zoom\nDisaster\nHide Desktop=-\n\x00\x01";
    // The explicit length keeps the embedded NUL and the byte after it; the minus 1 drops only the
    // literal's own terminator.
    const std::string corrupt(bytes, sizeof bytes - 1);
    WriteAll(File(), corrupt);
    LoadSettings(false);
    EXPECT_EQ(ActiveSettings.StepInterval, 25);
    EXPECT_EQ(ActiveSettings.ZoomLevel, 2);
    EXPECT_TRUE(ActiveSettings.Disaster);
    EXPECT_FALSE(ActiveSettings.HideDesktop);
    EXPECT_EQ(ReadAll(File()), corrupt);
}

TEST_F(SettingsFileTest, NoFileGivesDefaults) {
    LoadSettings(false);
    EXPECT_EQ(ActiveSettings.StepInterval, 25);
    EXPECT_EQ(ActiveSettings.ZoomLevel, 2);
    EXPECT_STREQ(ActiveSettings.TilesetName, "");
    EXPECT_NE(access(File().c_str(), F_OK), 0);  // reading never creates it
}

TEST_F(SettingsFileTest, CommandLineValuesApplyOverTheFile) {
    ASSERT_EQ(mkdir((Config + "/gridwitch").c_str(), 0700), 0);
    WriteAll(File(), "Speed=0\nZoom=0\nDisaster=0\n");
    // Index 1 is Zoom's flag, and it goes with the value set below. Speed and Disaster stay
    // unflagged, so their file values hold.
    SettingsOverrides.Given[1] = true;
    SettingsOverrides.Values.Zoom = 1;
    LoadSettings(false);
    EXPECT_EQ(ActiveSettings.StepInterval, 75);  // from the file
    EXPECT_EQ(ActiveSettings.ZoomLevel, 1);      // from the command line
    EXPECT_FALSE(ActiveSettings.Disaster);
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileWhole) {
    SetDefaultSettings(DialogSettings);
    DialogSettings.Speed = 3;
    ASSERT_TRUE(StoreSettings());
    const std::string before = ReadAll(File());
    // The old file's own mode is untouched, so the store fails only because it needs a new file in
    // this folder.
    chmod((Config + "/gridwitch").c_str(), 0500);  // no new file can be made beside it
    DialogSettings.Speed = 0;
    bool wrote = StoreSettings();
    // Restored before the checks, so that TearDown can delete the folder's contents.
    chmod((Config + "/gridwitch").c_str(), 0700);
    if (geteuid() != 0) EXPECT_FALSE(wrote);  // root writes anyway; the file is then whole and new
    if (!wrote) EXPECT_EQ(ReadAll(File()), before);
}

TEST(SettingsPath, FollowsTheBaseDirectoryRules) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies are taken because setenv may invalidate what getenv returned; afterwards the two
    // pointers serve only as null tests. A variable that was unset at the start needs no
    // restoring, as both are unset by the end.
    std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
    setenv("XDG_CONFIG_HOME", "/c", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(SettingsFilePath(), "/c/gridwitch/settings");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(SettingsFilePath(), "/h/.config/gridwitch/settings");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), "/h/.config/gridwitch/settings");
    unsetenv("HOME");
    EXPECT_EQ(SettingsFilePath(), "");
    if (savedConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace gw
