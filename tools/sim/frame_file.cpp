/*
 * Saves the frame held in the global Buffers to a file, as a PNG when the path ends that way and
 * otherwise as bare palette indices, W x H bytes without a header. Both forms go through an atomic
 * write, which is finished on success and abandoned when writing the picture fails.
 */
#include "tools/sim/frame_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "assets/palette.h"
#include "files/atomic_write.h"
#include "png/png_file.h"
#include "render/frame_buffers.h"
#include "tools/sim/picture_scale.h"

namespace gw {

namespace {

const uint8_t* VisibleRow(int y) { return BufferPixel(Buffers.Frame, FrameOriginX, FrameOriginY + y); }

bool WriteRaw(std::FILE* out) {
    for (int y = 0; y < Buffers.H; ++y)
        if (std::fwrite(VisibleRow(y), 1, static_cast<std::size_t>(Buffers.W), out) != static_cast<std::size_t>(Buffers.W))
            return false;
    return true;
}

// Needs a scale of at least 1, which the caller ensures.
bool WritePng(std::FILE* out, int scale) {
    // Unscaled rows are the frame's own; enlarged ones are kept until the picture is written.
    const int width = Buffers.W * scale;
    std::vector<uint8_t> pixels(scale > 1 ? static_cast<std::size_t>(Buffers.H) * width : 0);
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < Buffers.H; ++y) {
        if (scale == 1) {
            rows.push_back(VisibleRow(y));
            continue;
        }
        uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        EnlargeRow(VisibleRow(y), Buffers.W, scale, row);
        // The enlarged row is stored once and listed scale times, so at scale 3 the picture has 3
        // x H rows but only H in memory. The pointers hold because pixels is sized beforehand and
        // does not grow.
        for (int copy = 0; copy < scale; ++copy) rows.push_back(row);
    }
    std::vector<PngColour> colours;
    for (int i = 0; i < 256; ++i) colours.push_back({ColourTable[i].Red, ColourTable[i].Green, ColourTable[i].Blue});
    std::string error;
    return WriteIndexedPng(out, width, Buffers.H * scale, rows, colours, {}, error);
}

}  // namespace

bool IsPngPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // Lowers ASCII letters only, so ".PNG" matches too.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

bool WriteFrameFile(const std::string& path, std::string& error, int scale) {
    if (!Buffers.Frame.Memory || Buffers.W <= 0 || Buffers.H <= 0) {
        error = "there is no frame";
        return false;
    }
    AtomicWrite write;
    if (!BeginAtomicWrite(write, path, 0666, error)) return false;
    // The scale affects PNG output only; raw output keeps the frame's own size.
    if (!(IsPngPath(path) ? WritePng(write.File, scale < 1 ? 1 : scale) : WriteRaw(write.File))) {
        error = "the picture could not be written";
        AbandonAtomicWrite(write);
        return false;
    }
    return FinishAtomicWrite(write, error);
}

}  // namespace gw
