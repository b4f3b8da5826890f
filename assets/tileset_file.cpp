#include "assets/tileset_file.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "assets/byte_order.h"
#include "assets/sprite_check.h"
#include "assets/sprite_table.h"
#include "platform/chunk_memory.h"
#include "platform/notice.h"

namespace gw {

const char* const TileSetMemoryTitle = "Not Enough Memory";
const char* const TileSetMemoryText =
    "Townforge is unable to load the entire tile set because there isn't enough memory free.  "
    "We'll keep trying, though.  Try closing another application to free up some memory.";

TileSetLoadState TileSetLoad = {false, false, nullptr};

namespace {

constexpr std::size_t ShapeHeaderSize = 10;
constexpr std::size_t SubChunkHeaderSize = 8;

bool ReadExactly(std::FILE* file, void* to, std::size_t n) { return std::fread(to, 1, n, file) == n; }

// Skips forward in steps that fit a long on every platform (32 bits on Windows).
bool SkipForward(std::FILE* file, uint64_t n) {
    constexpr uint64_t Step = 1u << 30;
    while (n > 0) {
        uint64_t part = n > Step ? Step : n;
        if (std::fseek(file, static_cast<long>(part), SEEK_CUR) != 0) return false;
        n -= part;
    }
    return true;
}

// The bytes from the current position to the end of the file.
uint64_t BytesLeft(std::FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

// Moves the not yet handled part of the block to its start and gives the rest back.
uint8_t* DropParsedPart(uint8_t* block, std::size_t size, std::size_t keepFrom) {
    std::memmove(block, block + keepFrom, size - keepFrom);
    PlatformShrinkChunkBlock(block, size - keepFrom);
    PlatformCompactMemory(false);
    return block;
}

void ShowShortOfMemory() {
    std::size_t length = std::strlen(TileSetMemoryText) + 1;
    auto* text = static_cast<char*>(PlatformAllocChunkBlock(length));
    if (!text) return;
    std::memcpy(text, TileSetMemoryText, length);
    PlatformShowNotice(TileSetMemoryTitle, text);
    PlatformFreeChunkBlock(text);
}

void* AllocWithCompaction(std::size_t size, bool alsoProgramHeap) {
    void* block = PlatformAllocChunkBlock(size);
    if (block) return block;
    PlatformCompactMemory(alsoProgramHeap);
    return PlatformAllocChunkBlock(size);
}

}  // namespace

ShapeResult StoreShape(const uint8_t* data, std::size_t size) {
    if (size < ShapeHeaderSize) return ShapeResult::Skipped;
    int id = static_cast<int16_t>(ReadBigU16(data));
    int width = ReadBigU16(data + 2);
    int height = static_cast<int16_t>(ReadBigU16(data + 4));
    uint32_t pixelSize = ReadBigU32(data + 6);
    if (height <= 1) return ShapeResult::Skipped;
    if (id < 0 || id >= SpriteCount || !Sprites.Entries) return ShapeResult::Skipped;
    if (width > MaxSpriteWidth || height > MaxSpriteHeight) {
        TileSetLoad.Problem = "holds a sprite larger than any the saver draws; it was left out";
        return ShapeResult::Skipped;
    }
    // Pixel data that claims more bytes than the sub-chunk holds ends where the sub-chunk does.
    std::size_t held = size - ShapeHeaderSize;
    std::size_t n = pixelSize < held ? pixelSize : held;
    const uint8_t* pixels = data + ShapeHeaderSize;
    if (!IsWellFormedSprite(pixels, n, width, height)) return ShapeResult::Skipped;
    auto* block = static_cast<uint8_t*>(AllocSpriteBlock(n));
    if (!block) return ShapeResult::OutOfMemory;
    std::memcpy(block, pixels, n);
    StoreSpritePixels(id, block, block, height, width);
    return ShapeResult::Stored;
}

void ParseTileChunk(uint8_t* block, std::size_t size) {
    if (size < 2) return;
    unsigned count = ReadBigU16(block);
    std::size_t cursor = 2;
    TileSetLoad.Retry = false;
    unsigned handled = 0;
    while (handled < count) {
        // A count or a sub-chunk running past the chunk stops at the first byte not there.
        if (size - cursor < SubChunkHeaderSize) return;
        const uint8_t* header = block + cursor;
        uint32_t length = ReadBigU32(header + 4);
        std::size_t data = cursor + SubChunkHeaderSize;
        if (length > size - data) return;
        if (std::memcmp(header, "SHAP", 4) != 0) {
            TileSetLoad.Retry = false;
            cursor = data + length;
            ++handled;
            continue;
        }
        if (StoreShape(block + data, length) != ShapeResult::OutOfMemory) {
            TileSetLoad.Retry = false;
            cursor = data + length;
            ++handled;
            continue;
        }
        if (!TileSetLoad.TileSetShortOfMemory && TileSetLoad.Retry) {
            TileSetLoad.TileSetShortOfMemory = true;
            TileSetLoad.Retry = false;
        }
        if (TileSetLoad.Retry) {
            TileSetLoad.Retry = false;
            cursor = data + length;
            ++handled;
            continue;
        }
        // Dropping what has been handled frees memory for another try of this sub-chunk.
        block = DropParsedPart(block, size, cursor);
        size -= cursor;
        cursor = 0;
        TileSetLoad.Retry = true;
    }
}

void StreamTileChunk(std::FILE* file, uint32_t chunkLength) {
    TileSetLoad.TileSetShortOfMemory = false;
    auto* piece = static_cast<uint8_t*>(AllocWithCompaction(TileSetPieceSize, true));
    if (!piece) {
        TileSetLoad.TileSetShortOfMemory = true;
        return;
    }
    uint8_t field[4];
    uint64_t left = chunkLength;
    if (left >= 2 && ReadExactly(file, field, 2)) {
        unsigned count = ReadBigU16(field);
        left -= 2;
        for (unsigned i = 0; i < count; ++i) {
            uint8_t header[SubChunkHeaderSize];
            if (left < SubChunkHeaderSize || !ReadExactly(file, header, SubChunkHeaderSize)) break;
            left -= SubChunkHeaderSize;
            uint32_t length = ReadBigU32(header + 4);
            // Sub-chunks are stepped by their exact length, as the whole-chunk reader steps
            // them, so that a file reads the same whichever reader memory allows. One that
            // runs past the chunk ends the load; one longer than the piece buffer is cut where
            // the buffer ends and the rest of it passed over.
            if (length > left) break;
            std::size_t held = length < TileSetPieceSize ? length : TileSetPieceSize;
            if (!ReadExactly(file, piece, held) || !SkipForward(file, length - held)) break;
            left -= length;
            if (std::memcmp(header, "SHAP", 4) == 0 && StoreShape(piece, held) == ShapeResult::OutOfMemory)
                TileSetLoad.TileSetShortOfMemory = true;
        }
    }
    PlatformFreeChunkBlock(piece);
    PlatformCompactMemory(false);
}

std::size_t ReadInPieces(std::FILE* file, uint8_t* buffer, std::size_t n) {
    std::size_t left = n;
    while (left > TileSetReadSize) {
        if (!ReadExactly(file, buffer, TileSetReadSize)) return 0;
        buffer += TileSetReadSize;
        left -= TileSetReadSize;
    }
    return ReadExactly(file, buffer, left) ? n : 0;
}

bool CheckTileSetHeader(std::FILE* file) {
    uint8_t header[12];
    if (!ReadExactly(file, header, sizeof header)) return false;
    return std::memcmp(header, "TSFF", 4) == 0 && std::memcmp(header + 8, "TWFG", 4) == 0;
}

bool FindTileChunk(std::FILE* file, uint32_t* length) {
    for (;;) {
        uint8_t header[8];
        if (!ReadExactly(file, header, sizeof header)) return false;
        *length = ReadBigU32(header + 4);
        if (std::memcmp(header, "TILE", 4) == 0) return true;
        if (!SkipForward(file, uint64_t{*length} + (*length & 1u))) return false;
    }
}

void LoadTileSetFile(const char* path) {
    TileSetLoad = {false, false, nullptr};
    if (!path || !path[0] || !Sprites.Entries) return;
    // A FIFO or a device in its place would hold the start up or never end.
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        TileSetLoad.Problem = "cannot be found";
        return;
    }
    if (!std::filesystem::is_regular_file(status)) {
        TileSetLoad.Problem = "is not a regular file";
        return;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        TileSetLoad.Problem = "cannot be opened for reading";
        return;
    }
    uint32_t length = 0;
    if (!CheckTileSetHeader(file)) {
        TileSetLoad.Problem = "is not a tile-set file";
    } else if (!FindTileChunk(file, &length)) {
        TileSetLoad.Problem = "holds no TILE chunk";
    } else if (length > MaxTileChunkSize) {
        // Read whole it would take gigabytes and seconds; no real tile set comes near.
        TileSetLoad.Problem = "has a TILE chunk larger than any tile set";
    } else if (length > BytesLeft(file)) {
        // A chunk longer than the rest of the file cannot be read whole, whatever memory
        // there is; nothing of it is loaded.
        TileSetLoad.Problem = "is cut short: its TILE chunk runs past the end of the file";
    } else {
        {
            auto* block = static_cast<uint8_t*>(AllocWithCompaction(length, false));
            if (!block) {
                StreamTileChunk(file, length);
            } else {
                if (ReadInPieces(file, block, length) == length) ParseTileChunk(block, length);
                PlatformFreeChunkBlock(block);
            }
            if (TileSetLoad.TileSetShortOfMemory) ShowShortOfMemory();
        }
    }
    std::fclose(file);
}

}  // namespace gw
