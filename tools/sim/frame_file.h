// gridwitch-sim's picture of the frame: the visible W x H area of the FrameBuffer.
#pragma once
#include <string>

namespace gw {

// Writes the visible area, rows from the top: an 8-bit indexed PNG with the ColourTable as
// its palette when path ends in ".png" (each pixel scale x scale pixels there), else one byte
// per pixel. False, with the reason in error and the file as it was, when writing failed.
bool WriteFrameFile(const std::string& path, std::string& error, int scale = 1);
// Whether WriteFrameFile writes path as a PNG picture.
bool IsPngPath(const std::string& path);

}  // namespace gw
