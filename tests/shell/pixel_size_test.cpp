/*
 * Checks the arithmetic that turns a display's density and size into a whole pixel size, and a
 * screen side into a frame side. The functions are called as plain calculations on tables of
 * inputs, with rows on both sides of each rounding step or limit. A failing row prints its inputs,
 * as the rows have no names.
 */
#include "settings/pixel_size.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

// 143 / 96 is 1.49 and gives 1, 144 / 96 is 1.5 and gives 2. 47 would round to 0, so the result is
// held at 1, as it is for zero and negative densities.
TEST(PixelSizeForDensity, RoundsTheScaleToTheNearestWholeNumberHalvesUp) {
    const struct {
        int dpi, size;
    } cases[] = {{96, 1},  {120, 1}, {143, 1}, {144, 2}, {168, 2}, {192, 2}, {239, 2}, {240, 3},
                 {288, 3}, {384, 4}, {72, 1},  {47, 1},  {0, 1},   {-96, 1}};
    for (const auto& c : cases) EXPECT_EQ(PixelSizeForDensity(c.dpi), c.size) << c.dpi << " dpi";
}

// For 4 wanted on 2560 x 1440 the frame would be 640 x 360, too low; 3 gives 854 x 480 and is
// taken. Size 1 is the floor, even on a 320 x 200 screen.
TEST(CapPixelSizeForScreen, NeverLeavesAFrameBelow640By480) {
    const struct {
        int wanted, width, height, size;
    } cases[] = {
        {2, 3840, 2160, 2}, {3, 3840, 2160, 3}, {4, 3840, 2160, 4}, {4, 2560, 1440, 3},  // 640 x 360 at 4
        {2, 1920, 1080, 2}, {3, 1920, 1080, 2}, {2, 1280, 960, 2},  // exactly 640 x 480
        {2, 1279, 960, 2},  // 640 wide (rounded up) is still enough...
        {2, 1278, 960, 1},  // ...but 639 is not
        {2, 1024, 768, 1},  {3, 800, 600, 1},  {1, 320, 200, 1},   {0, 3840, 2160, 1},
        {2, 2560, 958, 1},  {2, 2560, 959, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapPixelSizeForScreen(c.wanted, c.width, c.height), c.size)
            << c.wanted << " on " << c.width << " x " << c.height;
}

// Setting 0 is automatic, and 5 and -1 are treated like it. The cap for small screens applies to
// automatic sizes only: a chosen 4 stands on 800 x 600.
TEST(ChoosePixelSize, AChosenSizeStandsAndAutomaticFollowsTheDisplay) {
    const struct {
        int setting, dpi, width, height, size;
    } cases[] = {
        {0, 192, 3840, 2160, 2}, {0, 96, 3840, 2160, 1}, {0, 288, 3840, 2160, 3}, {0, 480, 3840, 2160, 4}, {0, 384, 2560, 1440, 3},
        {0, 768, 7680, 4320, 4},  // never beyond what a user could choose
        {0, 192, 1024, 768, 1},   {1, 192, 3840, 2160, 1}, {3, 96, 1920, 1080, 3}, {4, 96, 800, 600, 4},
        {5, 192, 3840, 2160, 2},  {-1, 192, 3840, 2160, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChoosePixelSize(c.setting, c.dpi, c.width, c.height), c.size)
            << "setting " << c.setting << ", " << c.dpi << " dpi, " << c.width << " x " << c.height;
}

TEST(FrameSide, CoversEveryScreenPixel) {
    EXPECT_EQ(FrameSide(3840, 2), 1920);
    EXPECT_EQ(FrameSide(1081, 2), 541);
    EXPECT_EQ(FrameSide(1366, 3), 456);
    EXPECT_EQ(FrameSide(100, 1), 100);
    // A pixel size of 0 counts as 1 instead of dividing by zero.
    EXPECT_EQ(FrameSide(100, 0), 100);
}

}  // namespace
}  // namespace gw
