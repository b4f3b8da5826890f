#include "tools/sim/frame_file.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/palette.h"
#include "files/atomic_write.h"
#include "render/frame_buffers.h"

namespace gw {

namespace {

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

const uint8_t* VisibleRow(int y) { return BufferPixel(Buffers.Frame, FrameOriginX, FrameOriginY + y); }

bool WriteRaw(std::FILE* out) {
    for (int y = 0; y < Buffers.H; ++y)
        if (std::fwrite(VisibleRow(y), 1, static_cast<std::size_t>(Buffers.W), out) != static_cast<std::size_t>(Buffers.W))
            return false;
    return true;
}

bool WritePng(std::FILE* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(Buffers.W), static_cast<png_uint_32>(Buffers.H), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {ColourTable[i].Red, ColourTable[i].Green, ColourTable[i].Blue};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < Buffers.H; ++y) png_write_row(png, const_cast<png_bytep>(VisibleRow(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteFrameFile(const std::string& path, std::string& error) {
    if (!Buffers.Frame.Memory || Buffers.W <= 0 || Buffers.H <= 0) {
        error = "there is no frame";
        return false;
    }
    AtomicWrite write;
    if (!BeginAtomicWrite(write, path, 0666, error)) return false;
    if (!(EndsWithPng(path) ? WritePng(write.File) : WriteRaw(write.File))) {
        error = "the picture could not be written";
        AbandonAtomicWrite(write);
        return false;
    }
    return FinishAtomicWrite(write, error);
}

}  // namespace gw
