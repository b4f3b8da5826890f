#include "tools/sim/frame_file.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/palette.h"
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

bool WritePng(std::FILE* out, int scale) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(Buffers.W * scale), static_cast<png_uint_32>(Buffers.H * scale), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {ColourTable[i].Red, ColourTable[i].Green, ColourTable[i].Blue};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<std::size_t>(Buffers.W) * scale);
    for (int y = 0; y < Buffers.H; ++y) {
        EnlargeRow(VisibleRow(y), Buffers.W, scale, row.data());
        for (int copy = 0; copy < scale; ++copy) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool IsPngPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

bool WriteFrameFile(const std::string& path, int scale) {
    if (!Buffers.Frame.Memory || Buffers.W <= 0 || Buffers.H <= 0) return false;
    // Written beside the target and renamed into place, so a failed write leaves no half a picture.
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    bool written = IsPngPath(path) ? WritePng(out, scale < 1 ? 1 : scale) : WriteRaw(out);
    written = (std::fclose(out) == 0) && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace gw
