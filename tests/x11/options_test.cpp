/*
 * Checks how command-line arguments and an XScreenSaver window string become options, setting
 * overrides or an error. The tests go through Parse, which completes the argument list and calls
 * ParseOptions. Window choice, saving and help are read back from the caller's X11Options, while
 * setting values land in SettingsOverrides, which is shared by the tests and so must be read
 * before the next parse. Two tables of cases cover accepted window modes and refused input; the
 * last tests walk OptionTable itself, holding it to the default settings and the usage text.
 */
#include "platform/x11/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/settings_file.h"
#include "settings/settings.h"

namespace gw {
namespace {

// The list is taken by value, so adding the program name leaves the caller's table row unchanged.
// Only pointers are copied: strings behind them must outlive the call. A null xscreensaverWindow
// stands for an unset variable.
bool Parse(std::vector<const char*> args, X11Options& options, std::string& error,
           const char* xscreensaverWindow = nullptr) {
    // Takes the place of argv[0], so the count passed on is one more than the arguments a case
    // lists.
    args.insert(args.begin(), "gridwitch");
    return ParseOptions(static_cast<int>(args.size()), args.data(), xscreensaverWindow, options, error);
}

struct ModeCase {
    const char* name;
    std::vector<const char*> args;
    // Null means unset; the empty string must give the same result, as the last case shows.
    const char* environment;
    WindowMode mode;
    unsigned long windowId;
    // True only when the window finally chosen is the one the environment names, not merely when
    // the variable is set.
    bool underXScreenSaver;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, ChoosesTheWindow) {
    const ModeCase& c = GetParam();
    X11Options options;
    std::string error;
    // Stops the case here on a refusal, since the fields below mean nothing after a failed parse.
    ASSERT_TRUE(Parse(c.args, options, error, c.environment)) << error;
    EXPECT_EQ(options.Mode, c.mode);
    EXPECT_EQ(options.WindowId, c.windowId);
    EXPECT_EQ(options.UnderXScreenSaver, c.underXScreenSaver);
}

// Window ids compare as numbers, not text: 0x20 and "32" are the same window, so that case counts
// as under XScreenSaver, while 0x10 against 0x20 keeps the given window and does not. With no id
// given, the environment wins even over -root. The hex and decimal ids 0x2a00007 and 44040199 are
// equal too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModeTest,
    ::testing::Values(
        ModeCase{"OwnWindow", {}, nullptr, WindowMode::OwnWindow, 0, false},
        ModeCase{"FullScreen", {"--fullscreen"}, nullptr, WindowMode::FullScreen, 0, false},
        ModeCase{"RootOneDash", {"-root"}, nullptr, WindowMode::Root, 0, false},
        ModeCase{"RootTwoDashes", {"--root"}, nullptr, WindowMode::Root, 0, false},
        ModeCase{"WindowIdHex", {"-window-id", "0x2a00007"}, nullptr, WindowMode::GivenWindow, 0x2a00007, false},
        ModeCase{"WindowIdDecimal", {"--window-id", "44040199"}, nullptr, WindowMode::GivenWindow, 44040199, false},
        ModeCase{"WindowIdOfXScreenSaver", {"-window-id", "0x20"}, "32", WindowMode::GivenWindow, 0x20, true},
        ModeCase{"XScreenSaverWithRoot", {"-root"}, "0x1e00003", WindowMode::GivenWindow, 0x1e00003, true},
        ModeCase{"XScreenSaverAlone", {}, "31457283", WindowMode::GivenWindow, 31457283, true},
        ModeCase{"WindowIdBeatsEnvironment", {"-window-id", "0x10"}, "0x20", WindowMode::GivenWindow, 0x10, false},
        ModeCase{"EmptyEnvironmentIsUnset", {}, "", WindowMode::OwnWindow, 0, false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

struct BadCase {
    const char* name;
    std::vector<const char*> args;
    const char* environment;
    const char* mentions;  // the error names what was wrong
};

class BadOptionTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptionTest, IsOneLineNamingTheFault) {
    const BadCase& c = GetParam();
    X11Options options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error, c.environment));
    // For a bad value this is the value itself, for an unknown option or a missing value the
    // option, and for a bad environment string the variable's name, since the user typed no
    // argument to quote.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Each row breaks one rule: speed 4 is just past the accepted 3, "2x" starts with a valid number
// but has a tail, and window id 0 is refused although it parses.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionTest,
    ::testing::Values(BadCase{"Unknown", {"--sped", "1"}, nullptr, "--sped"},
                      BadCase{"NotAnOption", {"fullscreen"}, nullptr, "fullscreen"},
                      BadCase{"SpeedTooHigh", {"--speed", "4"}, nullptr, "4"},
                      BadCase{"SpeedNotANumber", {"--speed", "fast"}, nullptr, "fast"},
                      BadCase{"SpeedTrailing", {"--speed", "2x"}, nullptr, "2x"},
                      BadCase{"ZoomNegative", {"--zoom", "-1"}, nullptr, "-1"},
                      BadCase{"DisastersTwo", {"--disasters", "2"}, nullptr, "2"},
                      BadCase{"MissingValue", {"--zoom"}, nullptr, "--zoom"},
                      BadCase{"WindowIdZero", {"-window-id", "0"}, nullptr, "0"},
                      BadCase{"WindowIdWords", {"-window-id", "root"}, nullptr, "root"},
                      // Blanks are refused on either side alike; strtoull alone would skip a leading one.
                      BadCase{"WindowIdLeadingBlank", {"-window-id", " 12"}, nullptr, " 12"},
                      BadCase{"WindowIdTrailingBlank", {"-window-id", "12 "}, nullptr, "12 "},
                      BadCase{"WindowIdLeadingTab", {"-window-id", "\t0x12"}, nullptr, "0x12"},
                      BadCase{"WindowIdEnvironmentBlank", {}, " 0x20", "XSCREENSAVER_WINDOW"},
                      BadCase{"BadEnvironment", {}, "0xnothing", "XSCREENSAVER_WINDOW"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(SettingOptions, OverrideOnlyWhatIsGiven) {
    X11Options options;
    std::string error;
    ASSERT_TRUE(Parse({"--speed", "3", "--hide-desktop", "1", "--tileset", "/a b/c.tsf", "--save"}, options, error));
    EXPECT_TRUE(options.Save);
    // Indexed by setting slot: speed 0, zoom 1, disasters 2, hide-desktop 3, tile set 4. Only the
    // three settings passed above may be marked.
    const bool given[5] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SettingsOverrides.Given[i], given[i]) << i;
    EXPECT_EQ(SettingsOverrides.Values.Speed, 3);
    EXPECT_EQ(SettingsOverrides.Values.HideDesktop, 1);
    EXPECT_STREQ(SettingsOverrides.Values.TilesetName, "/a b/c.tsf");

    // A second parse starts from nothing.
    ASSERT_TRUE(Parse({"--zoom", "0"}, options, error));
    EXPECT_FALSE(SettingsOverrides.Given[0]);
    // Zoom 0 is a real value, so the flag, not the value, tells an explicit zero from an absent
    // option.
    EXPECT_TRUE(SettingsOverrides.Given[1]);
}

TEST(SettingOptions, RefuseAPathTheStoreCannotHold) {
    X11Options options;
    std::string error;
    // TilesetNameSize counts the terminating null, so this many characters is one too many and one
    // fewer, tried below, is the longest that fits.
    std::string longPath(TilesetNameSize, 'a');
    EXPECT_FALSE(Parse({"--tileset", longPath.c_str()}, options, error));
    EXPECT_FALSE(Parse({"--tileset", "/two\nlines"}, options, error));
    std::string longest(TilesetNameSize - 1, 'a');
    EXPECT_TRUE(Parse({"--tileset", longest.c_str()}, options, error));
}

TEST(SettingOptions, TheLaterValueCounts) {
    X11Options options;
    std::string error;
    // One dash and two name the same option, so -speed 3 replaces --speed 1.
    ASSERT_TRUE(Parse({"--speed", "1", "-speed", "3", "--tileset", "/a.tsf", "--tileset", "/b.tsf"}, options, error));
    EXPECT_EQ(SettingsOverrides.Values.Speed, 3);
    EXPECT_STREQ(SettingsOverrides.Values.TilesetName, "/b.tsf");
}

// The settings panel passes --builtin-tiles always and --tileset only for a chosen file, in an
// order of its own: a named file must win from either side, and alone it must clear a stored one.
TEST(SettingOptions, BuiltinTilesGiveWayToANamedFile) {
    struct Case {
        std::vector<const char*> args;
        const char* tileset;
    };
    const Case cases[] = {{{"--builtin-tiles"}, ""},
                          {{"--builtin-tiles", "--tileset", "/t.tsf"}, "/t.tsf"},
                          {{"--tileset", "/t.tsf", "-builtin-tiles"}, "/t.tsf"}};
    for (const Case& c : cases) {
        X11Options options;
        std::string error;
        ASSERT_TRUE(Parse(c.args, options, error)) << error;
        EXPECT_TRUE(SettingsOverrides.Given[4]) << c.args.size();
        EXPECT_STREQ(SettingsOverrides.Values.TilesetName, c.tileset);
        // Slots 0 to 3 hold the other settings, which a tile-set choice must not mark as given.
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(SettingsOverrides.Given[i]);
    }
}

TEST(SettingOptions, TableDefaultsAreTheSettingsDefaults) {
    DialogSettingsState defaults;
    SetDefaultSettings(defaults);
    // Ordered by the slot SettingSlot returns. Slot 4 is the tile-set name, so its 0 only fills
    // the gap and is kept from being compared by the check in the loop.
    const int32_t byField[6] = {defaults.Speed, defaults.Zoom, defaults.Disaster, defaults.HideDesktop, 0,
                                defaults.PixelSize};
    int numbers = 0;
    for (const OptionRecord& option : OptionTable) {
        if (option.Argument != OptionArgument::Number) continue;
        ++numbers;
        int slot = SettingSlot(option.Field);
        // These bounds must hold before byField is indexed; an assertion that fails leaves the
        // test at once.
        ASSERT_GE(slot, 0) << option.Name;
        ASSERT_LT(slot, 6) << option.Name;
        ASSERT_NE(slot, 4) << option.Name;  // the tile-set name is no number
        EXPECT_EQ(option.Default, byField[slot]) << option.Name;
        EXPECT_LE(option.Low, option.Default) << option.Name;
        EXPECT_GE(option.High, option.Default) << option.Name;
    }
    // Six slots less the tile-set name.
    EXPECT_EQ(numbers, 5);  // each number setting has its option
}

TEST(Help, EveryNameOfEveryOptionIsAcceptedAndListed) {
    for (const OptionRecord& option : OptionTable) {
        for (const char* name : {option.Name, option.Alias}) {
            // An option without a second name has a null alias.
            if (!name) continue;
            for (const char* dashes : {"-", "--"}) {
                std::string arg = std::string(dashes) + name;
                // Holds a pointer into arg, which therefore has to live until Parse returns.
                std::vector<const char*> args = {arg.c_str()};
                // The value must suit the option: a window id may not be 0, so it gets 0x10, and
                // "0" requires every number option's range to include zero.
                const char* value = option.Field == OptionField::WindowId ? "0x10"
                                    : option.Argument == OptionArgument::Number ? "0" : "x";
                // A flag takes no value, and a stray word after it would be refused as not an
                // option.
                if (option.Argument != OptionArgument::Flag) args.push_back(value);
                X11Options options;
                std::string error;
                EXPECT_TRUE(Parse(args, options, error)) << arg << ": " << error;
            }
        }
        // Only the main name is looked for in the usage text, in its two-dash form after two
        // spaces; an alias need only parse.
        std::string listed = std::string("  --") + option.Name;
        EXPECT_NE(std::string(UsageText).find(listed), std::string::npos) << listed;
    }
    X11Options options;
    std::string error;
    // Asking for help is a successful parse that sets Help, not an error.
    ASSERT_TRUE(Parse({"-h"}, options, error));
    EXPECT_TRUE(options.Help);
}

}  // namespace
}  // namespace gw
