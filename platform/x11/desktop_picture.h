// The picture of the desktop that the city grows over, read once as the program starts: the
// root window's pixels, a PNG file, or what xscreensaver-getimage gives.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/desktop_capture.h"
#include "frame/frame_view.h"

namespace gw {

using DesktopPictureState = DesktopRgbPicture;
extern DesktopPictureState DesktopPicture;

// Reads a PNG of at most 16384 x 16384 pixels; false (picture empty) when it cannot.
bool ReadDesktopPng(const std::string& path);
// Copies a window's (or the root's) pixels of a true-colour visual; false when it cannot.
bool ReadDesktopFromWindow(Display* display, Drawable drawable, Visual* visual, int width, int height);
// Has xscreensaver-getimage (when installed) fill a pixmap of the screen's size with the desktop
// or a picture, from the sources that sourceOptions allow it, and reads it back.
bool ReadDesktopWithGetImage(Display* display, const char* displayName, Window window, int width, int height,
                             const std::vector<std::string>& sourceOptions);

// Fills the visible area of background with the picture's top-left part, each pixelSize x
// pixelSize block of it averaged into one pixel, reduced to the nearest colours of the
// SystemPaletteCopy; black beyond the picture.
void ReduceDesktopIntoBackground(const FrameView& background, int pixelSize);

// Mean colour distance between the picture and what background shows in the ColourTable's
// colours, over the visible area that the picture covers (for measurements).
double MeanRemapDistance(const FrameView& background);

}  // namespace gw
