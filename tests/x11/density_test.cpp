#include <gtest/gtest.h>

#include "platform/x11/density.h"

namespace gw {
namespace {

TEST(DensityFromResources, ReadsXftDpiAndNothingElse) {
    const struct {
        const char* text;
        int dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 120.4\n", 120},
        {"Xft.dpi: 143.6\n", 144},
        {"*dpi: 192\n", 192},  // a wildcard that the resource matches counts as the user's setting
        {"Xft.antialias:\t1\n", 0},
        {"Xft.dpi: big\n", 0},
        {"Xft.dpi: -96\n", 0},
        {"Xft.dpi: 0\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DensityFromResources(c.text), c.dpi) << c.text;
    EXPECT_EQ(DensityFromResources(nullptr), 0);
}

TEST(DensityFromSize, TrustsOnlyARealScreensSize) {
    const struct {
        int pixels, millimetres, dpi;
    } cases[] = {
        {3840, 597, 163},  // a 27 inch 4K monitor
        {1920, 508, 96},   // 96 dpi exactly
        {2880, 332, 220},  // a laptop of high density
        {1920, 16, 0},     // an aspect ratio in centimetres, not a size
        {1920, 0, 0},
        {0, 300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DensityFromSize(c.pixels, c.millimetres), c.dpi) << c.pixels << " px, " << c.millimetres << " mm";
}

}  // namespace
}  // namespace gw
