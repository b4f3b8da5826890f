// External tile-set files: an IFF-style big-endian file ("TSFF" ... "TWFG") whose first
// "TILE" chunk holds "SHAP" sub-chunks, each a sprite that replaces the built-in one of its id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace gw {

constexpr std::size_t TileSetPieceSize = 65536;  // the piecewise reader's buffer
constexpr std::size_t TileSetReadSize = 32768;   // the largest single read

extern const char* const TileSetMemoryTitle;
extern const char* const TileSetMemoryText;

struct TileSetLoadState {
    bool TileSetShortOfMemory;  // a sprite was left out for want of memory
    bool Retry;                 // the whole-chunk reader is retrying one sub-chunk
    // Why the file, or part of it, was not loaded, in words for a host to show ("cannot be
    // opened", "is not a tile-set file"...); nullptr when it loaded whole.
    const char* Problem;
};

extern TileSetLoadState TileSetLoad;

enum class ShapeResult { Stored, Skipped, OutOfMemory };

// Loads what memory allows of the file at path over the SpriteTable; silent unless sprites had
// to be left out for want of memory, which one notice reports after loading. What else kept
// the file from loading is left in TileSetLoad.Problem for the host to report as it sees fit.
void LoadTileSetFile(const char* path);

// The steps of the load, open for tests and the fuzzer.
bool CheckTileSetHeader(std::FILE* file);
// Positions the file at the first "TILE" chunk's data; false when there is none.
bool FindTileChunk(std::FILE* file, uint32_t* length);
// Handles the sub-chunks of a TILE chunk held whole in block (size bytes, from the chunk
// allocator: it is shrunk in place when sprites need room).
void ParseTileChunk(uint8_t* block, std::size_t size);
void StreamTileChunk(std::FILE* file, uint32_t chunkLength);
// Stores the sprite of one SHAP sub-chunk's data (size bytes). A sprite whose data is not
// well formed, whose id lies outside the table or whose height is 1 or less is skipped.
ShapeResult StoreShape(const uint8_t* data, std::size_t size);
std::size_t ReadInPieces(std::FILE* file, uint8_t* buffer, std::size_t n);

}  // namespace gw
