// Tile-set files for tests: header, top-level chunks, and a TILE chunk of SHAP and NAME
// sub-chunks, written to a temporary file.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/sprite_encoder.h"

namespace gw::test {

inline std::vector<uint8_t> SubChunk(const char* tag, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(tag, tag + 4);
    PutBig32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline std::vector<uint8_t> ShapData(unsigned id, unsigned width, unsigned height, const std::vector<uint8_t>& pixels,
                                     long sizeField = -1) {
    std::vector<uint8_t> out;
    PutBig16(out, id);
    PutBig16(out, width);
    PutBig16(out, height);
    PutBig32(out, sizeField < 0 ? static_cast<uint32_t>(pixels.size()) : static_cast<uint32_t>(sizeField));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

inline std::vector<uint8_t> Shap(unsigned id, unsigned width, unsigned height, int colour) {
    return SubChunk("SHAP", ShapData(id, width, height, EncodeSprite(SolidRows(width, height, colour))));
}

inline std::vector<uint8_t> Name(unsigned tile, const std::string& name) {
    std::vector<uint8_t> data;
    PutBig16(data, tile);
    PutBig16(data, static_cast<unsigned>(name.size()));
    data.insert(data.end(), name.begin(), name.end());
    return SubChunk("NAME", data);
}

inline std::vector<uint8_t> TileChunkData(const std::vector<std::vector<uint8_t>>& subChunks, long count = -1) {
    std::vector<uint8_t> out;
    PutBig16(out, count < 0 ? static_cast<unsigned>(subChunks.size()) : static_cast<unsigned>(count));
    for (const auto& s : subChunks) out.insert(out.end(), s.begin(), s.end());
    return out;
}

// A top-level chunk with its pad byte when the length is odd.
inline std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = SubChunk(tag, data);
    if (data.size() & 1u) out.push_back(0);
    return out;
}

inline std::vector<uint8_t> TileSetFile(const std::vector<std::vector<uint8_t>>& chunks, const char* second = "TWFG") {
    std::vector<uint8_t> out = {'T', 'S', 'F', 'F', 0, 0, 0, 0};
    out.insert(out.end(), second, second + 4);
    for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

inline std::string WriteTempFile(const std::vector<uint8_t>& bytes, const char* name) {
    // CTest runs each test as a process of its own, side by side: names are made per process.
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace gw::test
