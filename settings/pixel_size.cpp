/*
 * Picks a frame pixel's size on screen: a setting in range wins uncapped, otherwise density
 * proposes and the screen limits.
 */
#include "settings/pixel_size.h"

#include "settings/settings.h"

namespace gw {

int PixelSizeForDensity(int dotsPerInch) {
    if (dotsPerInch <= 0) return 1;
    // Adding half the divisor rounds to nearest: 143 gives 191 / 96 = 1, 144 gives 192 / 96 = 2.
    const int size = (dotsPerInch + ArtDotsPerInch / 2) / ArtDotsPerInch;
    return size < 1 ? 1 : size;
}

int CapPixelSizeForScreen(int wanted, int width, int height) {
    int size = wanted < 1 ? 1 : wanted;
    // FrameSide rounds up, so a width of 1279 still passes at size 2 with 640.
    while (size > 1 &&
           (FrameSide(width, size) < SmallestAutomaticFrameWidth || FrameSide(height, size) < SmallestAutomaticFrameHeight))
        --size;
    return size;
}

int ChoosePixelSize(int setting, int dotsPerInch, int width, int height) {
    if (setting >= 1 && setting <= LargestPixelSize) return setting;
    int size = PixelSizeForDensity(dotsPerInch);
    if (size > LargestPixelSize) size = LargestPixelSize;
    return CapPixelSizeForScreen(size, width, height);
}

}  // namespace gw
