/*
 * Holds the about box's text and walks through the fonts to try for it. A caller starts with
 * FirstCreditsFont and calls NextCreditsFont while the text does not fit; the font passed in is
 * the only state, so the walk can start again at any time.
 */
#include "platform/win32/credits.h"

namespace gw {

// Eleven lines: a blank, five makers by role, the product, a blank, what it does, a blank, how to use it.
const char CreditsText[] =
    "\n"
    "City engine and growth: lead engineer\n"
    "Sprite drawing and colours: rendering engineer\n"
    "Tiles and pictures: art engineer\n"
    "Windows saver and dialogs: Windows engineer\n"
    "X11 saver and lifecycle: X11 engineer\n"
    "The Gridwitch 1.0\n"
    "\n"
    "The Gridwitch builds a city while you are away. A road crawler lays streets across the "
    "screen, blocks beside them are zoned for homes, shops and industry, and lots rise into "
    "buildings as demand drifts between the three. Forests and landmarks take the free ground, "
    "traffic moves, water shimmers and lights blink by colour cycling, and now and then a fire "
    "or a flood clears part of the town so that it can grow again on what is left.\n"
    "\n"
    "Pick the speed, the tile size and whether disasters may strike, let the city grow on a "
    "plain background instead of your desktop, or choose a tile set of your own. Move the "
    "mouse or press a key, and the city waits for you until you next step away. It stores only "
    "its settings.";

namespace {

constexpr int LargestHeight = 16;
constexpr int SmallestHeight = 8;
constexpr CreditsFont PreferredFace = {"Ariel", LargestHeight, 600};
constexpr CreditsFont FallbackFace = {"MS Sans Serif", LargestHeight, 400};

bool SameFace(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    // Equal only if both strings ended together: "Ab" against "Abc" stops at the terminator and
    // 'c'.
    return *a == *b;
}

}  // namespace

CreditsFont FirstCreditsFont() { return PreferredFace; }

// Heights 16 down to 8 in the preferred face, then 16 down to 8 in the fallback: 18 fonts in all.
// The call that returns false leaves font unchanged.
bool NextCreditsFont(CreditsFont& font) {
    if (font.Height > SmallestHeight) {
        --font.Height;
        return true;
    }
    if (SameFace(font.Face, PreferredFace.Face)) {
        font = FallbackFace;
        return true;
    }
    return false;
}

}  // namespace gw
