/*
 * Checks how stored settings become those of the running saver and of the dialog. A test fills the
 * null platform's store, a value and a flag per setting that says whether it is there, then calls
 * LoadSettings and reads ActiveSettings and DialogSettings. StoreSettings goes the other way and
 * is checked by loading again. All three are globals, so the store is reset first and leftovers in
 * the others are either planted on purpose or overwritten.
 */
#include "shell/saver_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/null/null_shell.h"
#include "settings/settings.h"

namespace gw {
namespace {

struct StoredCase {
    const char* name;
    // In the order speed, zoom, disaster, hide desktop, tile set. A false flag means that the
    // value given for it must be ignored.
    bool stored[5];
    int speed, zoom, disaster, hide;
    const char* tileset;
    // what the running saver gets
    int zoomLevel;
    bool hideDesktop, disasters;
    int stepInterval;
    const char* activeTileset;
};

class LoadSettingsTest : public ::testing::TestWithParam<StoredCase> {
protected:
    void SetUp() override { ResetNullSettings(); }
};

TEST_P(LoadSettingsTest, FillsTheActiveSettingsWithDefaultsForWhatIsMissing) {
    const StoredCase& c = GetParam();
    // Covers the first five flags; the sixth, for the pixel size, stays as ResetNullSettings left
    // it.
    std::memcpy(NullSettings.Stored, c.stored, sizeof c.stored);
    NullSettings.Values.Speed = c.speed;
    NullSettings.Values.Zoom = c.zoom;
    NullSettings.Values.Disaster = c.disaster;
    NullSettings.Values.HideDesktop = c.hide;
    // The last byte is not written, so a name that fills the field depends on the reset for its
    // terminator.
    std::strncpy(NullSettings.Values.TilesetName, c.tileset, TilesetNameSize - 1);
    // Left over from an earlier start-up: must not survive.
    std::strcpy(DialogSettings.TilesetName, "/old/left-over.tsf");
    // Speed 0 is a valid choice that gives an interval of 75, so if it survived, the rows that
    // expect the default 25 would fail.
    DialogSettings.Speed = 0;

    EXPECT_EQ(LoadSettings(false), 1);
    EXPECT_EQ(ActiveSettings.ZoomLevel, c.zoomLevel);
    EXPECT_EQ(ActiveSettings.HideDesktop, c.hideDesktop);
    EXPECT_EQ(ActiveSettings.Disaster, c.disasters);
    EXPECT_EQ(ActiveSettings.StepInterval, c.stepInterval);
    EXPECT_STREQ(ActiveSettings.TilesetName, c.activeTileset);
}

// The unstored "x" must come out as an empty name. Speed 9 and zoom -1 are stored but out of
// range, and give the same 25 and 2 as when nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsTest,
    ::testing::Values(
        StoredCase{"NothingStored", {}, 0, 0, 0, 0, "x", 2, false, true, 25, ""},
        StoredCase{"AllStored", {1, 1, 1, 1, 1}, 0, 1, 0, 1, "/home/a/b.tsf", 1, true, false, 75,
                   "/home/a/b.tsf"},
        StoredCase{"OnlySpeed", {1, 0, 0, 0, 0}, 3, 0, 0, 1, "x", 2, false, true, 0, ""},
        StoredCase{"NonZeroCountsAsOn", {0, 0, 1, 1, 0}, 0, 0, 7, -1, "", 2, true, true, 25, ""},
        StoredCase{"SpeedOutOfRangeIsTheDefault", {1, 1, 0, 0, 0}, 9, -1, 0, 0, "", 2, false,
                   true, 25, ""}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

// A pixel size the user could not have chosen (a hand-edited store) means the display's own.
TEST(LoadSettings, APixelSizeOutOfRangeIsAutomatic) {
    const struct {
        bool stored;
        int32_t value;
        int active;
    } cases[] = {{false, 3, 0}, {true, 0, 0}, {true, 1, 1}, {true, 4, 4}, {true, 5, 0}, {true, -1, 0},
                 {true, INT32_MIN, 0}};
    for (const auto& c : cases) {
        ResetNullSettings();
        NullSettings.Stored[5] = c.stored;
        NullSettings.Values.PixelSize = c.value;
        LoadSettings(false);
        EXPECT_EQ(ActiveSettings.PixelSize, c.active) << c.stored << " " << c.value;
        // The two copies differ for a bad value: a stored 5 stays 5 for the dialog while the
        // running saver gets 0.
        EXPECT_EQ(DialogSettings.PixelSize, c.stored ? c.value : 0) << "the stored value is kept as it is";
    }
}

TEST(LoadSettingsForDialog, LeavesTheRunningSaverAlone) {
    ResetNullSettings();
    NullSettings.Stored[0] = true;
    NullSettings.Values.Speed = 0;
    // Stored speed 0 would make this 75, so a load that reached the running saver would show.
    ActiveSettings.StepInterval = 25;
    LoadSettings(true);
    EXPECT_EQ(DialogSettings.Speed, 0);
    EXPECT_EQ(ActiveSettings.StepInterval, 25);
}

TEST(StoreSettings, WritesWhatTheDialogHoldsAndReportsAFailedWrite) {
    ResetNullSettings();
    // The dialog's settings still hold what an earlier test put there, so they start from the
    // defaults.
    SetDefaultSettings(DialogSettings);
    DialogSettings.Zoom = 0;
    std::strcpy(DialogSettings.TilesetName, "/t.tsf");
    EXPECT_TRUE(StoreSettings());
    LoadSettings(false);
    EXPECT_EQ(ActiveSettings.ZoomLevel, 0);
    EXPECT_STREQ(ActiveSettings.TilesetName, "/t.tsf");

    NullSettings.RefuseWrites = true;
    DialogSettings.Zoom = 1;
    EXPECT_FALSE(StoreSettings());
    // Reloading shows what the store really holds: the dialog had zoom 1, but the refused write
    // must leave the earlier 0 in place.
    LoadSettings(false);
    EXPECT_EQ(ActiveSettings.ZoomLevel, 0);
}

}  // namespace
}  // namespace gw
