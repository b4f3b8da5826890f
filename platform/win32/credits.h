// The about box's credits and the fonts it tries for them, largest first. Free of Windows
// headers so that the text and the order of fonts can be checked anywhere.
#pragma once

namespace gw {

extern const char CreditsText[];

struct CreditsFont {
    const char* Face;
    int Height;
    int Weight;
};

// The first font to try: the largest.
CreditsFont FirstCreditsFont();
// Steps to the next smaller font; false when font is already the last, the smallest of all,
// which is then kept whether the text fits or not.
bool NextCreditsFont(CreditsFont& font);

}  // namespace gw
