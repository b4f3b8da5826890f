// The display's density in dots per inch, from which an automatic pixel size follows.
#pragma once
#include <X11/Xlib.h>

namespace gw {

// Xft.dpi from a resource-manager string (what xrdb loads), rounded; 0 when it names none or
// holds no positive number.
int DensityFromResources(const char* resources);

// Dots per inch of a side of pixels that many millimetres long; 0 when the size is missing or
// too small to be a real screen's (some monitors report their aspect ratio in centimetres).
int DensityFromSize(int pixels, int millimetres);

// The user's Xft.dpi when set, else the density of the RandR monitor that holds the point
// (x, y) of the root window (the first monitor when none does), else the screen's own size in
// millimetres; 0 when nothing tells.
int ReadDisplayDensity(Display* display, int screen, int x, int y);

}  // namespace gw
