// Writing tile-set files, and the files around them.
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>

#include "assets/sprite_table.h"
#include "files/atomic_write.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

// High byte first: 0x1234 becomes 12 34. Bits above the low 16 are dropped.
void PutBig16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The tag needs four characters; its terminating zero is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Overwrites four bytes that are already in out, so a length can be filled in once it is known.
void SetBig32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> BuildTileSetFile(const std::vector<ContainerSprite>& sprites) {
    std::vector<uint8_t> out;
    PutTag(out, "TSFF");
    PutBig32(out, 0);  // the size of what follows, filled in at the end
    PutTag(out, "TWFG");
    PutTag(out, "TILE");
    // Kept as an offset, not a pointer, because out may move as it grows.
    std::size_t chunkLengthAt = out.size();
    PutBig32(out, 0);
    std::size_t chunkStart = out.size();
    // The count field has 16 bits, so it can express at most 65535 sprites.
    PutBig16(out, static_cast<uint32_t>(sprites.size()));
    for (const ContainerSprite& sprite : sprites) {
        // Readers differ on whether sub-chunks are padded; an even length reads the same in all.
        // Sprite data always has one (its records are 2 bytes and literal runs are padded), so
        // the 10-byte header keeps it even.
        PutTag(out, "SHAP");
        // The size covers the 10-byte sprite header and the data, not the tag or itself: 24 bytes
        // of data give 34.
        PutBig32(out, static_cast<uint32_t>(10 + sprite.Data.size()));
        PutBig16(out, sprite.Id);
        PutBig16(out, sprite.Width);
        PutBig16(out, sprite.Height);
        PutBig32(out, static_cast<uint32_t>(sprite.Data.size()));
        out.insert(out.end(), sprite.Data.begin(), sprite.Data.end());
    }
    // Includes the two-byte count; with no sprites it is 2.
    std::size_t chunkLength = out.size() - chunkStart;
    SetBig32(out, chunkLengthAt, static_cast<uint32_t>(chunkLength));
    // The pad byte comes after the chunk length is set, so it is left out of that length but
    // included in the file's.
    if (chunkLength & 1u) out.push_back(0);
    // Leaves out the first tag and this field: an empty set is 22 bytes and stores 14.
    SetBig32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return WriteFileAtomically(path, bytes.data(), bytes.size(), 0666, error);
}

// For callers with no use for the reason of a failure.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    return WriteFileWhole(path, bytes, error);
}

bool ReadFileWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves bytes as they were; an empty one succeeds and empties
    // them.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string SpritePictureName(int id) {
    // Sixteen bytes fit even the longest int: 11 characters, ".png" and the terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", id);
    return name;
}

// Reads names more loosely than SpritePictureName writes them: "7.png" and "0007.PNG" both give 7.
int SpriteIdFromName(const std::string& name) {
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    // Six digits at most keep std::stoi within range, and the exact length rules out anything
    // besides a four-character ending.
    if (digits == 0 || digits > 6 || name.size() != digits + 4) return -1;
    std::string tail = name.substr(digits);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail != ".png") return -1;
    int id = std::stoi(name.substr(0, digits));
    // "1499.png" gives 1499, "1500.png" gives -1.
    return id < SpriteCount ? id : -1;
}

}  // namespace gw
