// A tile-set file walked the way the saver's loader walks it, described sub-chunk by sub-chunk.
#include <cstdarg>
#include <cstring>
#include <map>

#include "assets/byte_order.h"
#include "assets/sprite_table.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

// Two four-byte tags with four bytes between them.
constexpr std::size_t HeaderSize = 12;
// A four-byte tag and a 32-bit big-endian length, the same for chunks of the file and for
// sub-chunks inside TILE.
constexpr std::size_t ChunkHeaderSize = 8;
// Id, width and height at two bytes each, then a four-byte pixel size.
constexpr std::size_t ShapeHeaderSize = 10;

std::string Tag(const uint8_t* p) {
    std::string tag;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(p[i]);
        tag += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return tag;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 399 characters is cut, not overrun. Callers that must keep a closing remark append
// it outside the call, as CheckName does after a long name.
std::string Format(const char* format, ...) {
    char line[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Ids run in blocks of 500 per size: 730 / 500 = 1 and 730 % 500 = 230, so it reads "sprite 730
// (medium tile 230)". The range test comes first because the quotient indexes the three-entry
// table.
std::string SpriteName(int id) {
    static const char* const sizes[3] = {"small", "medium", "large"};
    if (id < 0 || id >= SpriteCount) return Format("sprite %d", id);
    return Format("sprite %d (%s tile %d)", id, sizes[id / 500], id % 500);
}

// State shared by one walk over one file. It holds references, so the bytes and the report must
// outlive it.
struct Walk {
    const std::vector<uint8_t>& Bytes;
    TileSetReport& Report;
    std::map<int, int> SeenIds;  // sprite id -> the sub-chunk that last stored it
};

// Raises FileProblems as well as adding a line; Note adds a line without counting, for oddities
// that leave what the saver loads unchanged.
void Problem(TileSetReport& report, const std::string& text) {
    report.Lines.push_back("problem: " + text);
    ++report.FileProblems;
}

void Note(TileSetReport& report, const std::string& text) { report.Lines.push_back("note: " + text); }

// One SHAP sub-chunk: what the loader makes of it.
void CheckShape(Walk& walk, int number, std::size_t at, const uint8_t* data, std::size_t size) {
    TileSetReport& report = walk.Report;
    // Counted before any test, so a bad sprite is in both Sprites and BadSprites.
    ++report.Sprites;
    std::string head = Format("#%d SHAP at byte %zu", number, at);
    if (size < ShapeHeaderSize) {
        report.Lines.push_back(head + Format(": bad: %zu bytes, too short for the 10-byte sprite header", size));
        ++report.BadSprites;
        return;
    }
    // Id and height are signed while width is not: the bytes FF FF give id -1, which the range
    // test below turns down, but width 65535.
    int id = static_cast<int16_t>(ReadBigU16(data));
    int width = ReadBigU16(data + 2);
    int height = static_cast<int16_t>(ReadBigU16(data + 4));
    uint32_t pixelSize = ReadBigU32(data + 6);
    // Cannot wrap, because shorter sub-chunks have returned above.
    std::size_t held = size - ShapeHeaderSize;
    head += Format(": %s, %d x %d, %u bytes", SpriteName(id).c_str(), width, height, pixelSize);
    std::string fault;
    // The first fault found is the one reported. Height and id are tested before the pixel data,
    // so DescribeSpriteFault is given at least 2 rows, and no more bytes than the sub-chunk holds:
    // a stated size of 500 with 300 held checks 300.
    if (height <= 1)
        fault = Format("its height is %d; the saver leaves sprites under 2 rows out", height);
    else if (id < 0 || id >= SpriteCount)
        fault = Format("the sprite id %d lies outside 0..%d", id, SpriteCount - 1);
    else
        fault = DescribeSpriteFault(data + ShapeHeaderSize, pixelSize < held ? pixelSize : held, width, height);
    // The loader reads pixel data only as far as the sub-chunk goes.
    std::string cut;
    if (pixelSize > held)
        cut = Format("its size says %u bytes of pixels but the sub-chunk holds only %zu, which the saver reads",
                     pixelSize, held);
    // A cut is put in the heading so that it shows on good and bad lines alike. It does not make
    // the sprite bad by itself; the data that is there decides that.
    if (!cut.empty()) head += " (" + cut + ")";
    if (!fault.empty()) {
        report.Lines.push_back(head + ": bad: " + fault);
        ++report.BadSprites;
        return;
    }
    std::string line = head + ": ok";
    // Bad sprites have returned by now, so they neither replace an earlier one nor get remembered.
    // If #3 and #7 both hold a good sprite 40, the line for #7 says it replaces #3, and a later
    // one would name #7.
    auto seen = walk.SeenIds.find(id);
    if (seen != walk.SeenIds.end()) line += Format(" (replaces #%d, which stored the same sprite)", seen->second);
    walk.SeenIds[id] = number;
    report.Lines.push_back(line);
}

// Layout: two bytes of tile number, two of text length, then the text. Nothing here touches the
// counts, since names do not affect what is loaded.
void CheckName(TileSetReport& report, int number, std::size_t at, const uint8_t* data, std::size_t size) {
    std::string head = Format("#%d NAME at byte %zu", number, at);
    if (size < 4) {
        report.Lines.push_back(head + ": too short for a name (not used by the saver)");
        return;
    }
    unsigned tile = ReadBigU16(data), length = ReadBigU16(data + 2);
    std::string name;
    // Stops at the stated length or the end of the sub-chunk, whichever comes first. A length of
    // 20 in a 14-byte sub-chunk yields 10 characters and, as 4 + 20 > 14, the remark "cut short".
    for (std::size_t i = 0; i < length && 4 + i < size; ++i) {
        char c = static_cast<char>(data[4 + i]);
        name += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    report.Lines.push_back(head + Format(": tile %u \"%s\"", tile, name.c_str()) +
                           (4 + std::size_t{length} > size ? " (cut short)" : "") + " (not used by the saver)");
}

// The sub-chunks of a TILE chunk held whole, stepped by their exact lengths as the loader steps.
void CheckTileChunk(Walk& walk, std::size_t start, std::size_t length) {
    // The caller has made sure that start + length lies within the file, so the checks below need
    // to consider just the chunk's own length.
    TileSetReport& report = walk.Report;
    const uint8_t* chunk = walk.Bytes.data() + start;
    if (length < 2) {
        Problem(report, "the TILE chunk is too short to hold its count; the saver loads nothing from it");
        return;
    }
    unsigned count = ReadBigU16(chunk);
    report.Lines.push_back(Format("TILE chunk at byte %zu: %zu bytes, %u sub-chunks", start - ChunkHeaderSize, length, count));
    // The cursor counts from the start of the chunk's data, past the two-byte count; at is the
    // same place counted from the start of the file, for the messages.
    std::size_t cursor = 2;
    unsigned handled = 0;
    for (; handled < count; ++handled) {
        std::size_t at = start + cursor;
        int number = static_cast<int>(handled) + 1;
        // The cursor does not pass length, because each size is checked before stepping, so this
        // subtraction cannot wrap.
        if (length - cursor < ChunkHeaderSize) {
            Problem(report, Format("the TILE chunk counts %u sub-chunks but holds only %u; the saver reads those",
                                   count, handled));
            return;
        }
        const uint8_t* header = chunk + cursor;
        uint32_t size = ReadBigU32(header + 4);
        std::size_t data = cursor + ChunkHeaderSize;
        // Compared with the room left rather than by adding to data, which avoids overflow with a
        // huge size. In a 30-byte chunk with the cursor at 2, data is 10 and 20 bytes fit; 21
        // stops the walk.
        if (size > length - data) {
            Problem(report, Format("#%d %s at byte %zu claims %u bytes, past the end of the TILE chunk; the saver "
                                   "stops reading there",
                                   number, Tag(header).c_str(), at, size));
            return;
        }
        if (std::memcmp(header, "SHAP", 4) == 0) CheckShape(walk, number, at, chunk + data, size);
        else if (std::memcmp(header, "NAME", 4) == 0) CheckName(report, number, at, chunk + data, size);
        else report.Lines.push_back(Format("#%d %s at byte %zu: %u bytes (not used by the saver)", number,
                                           Tag(header).c_str(), at, size));
        // A 13-byte sub-chunk at cursor 2 puts the next at 2 + 8 + 13 = 23, where a padding reader
        // would look at 24.
        if (size & 1u)
            Note(report, Format("#%d has an odd length (%u); readers that pad sub-chunks to even lengths read the "
                                "rest of this file differently",
                                number, size));
        cursor = data + size;
    }
    // Reached when all counted sub-chunks were walked; a count of 0 leaves everything after the
    // count unread.
    if (cursor < length)
        Note(report, Format("%zu bytes after the last counted sub-chunk are not read", length - cursor));
}

}  // namespace

TileSetReport CheckTileSet(const std::vector<uint8_t>& bytes) {
    TileSetReport report;
    Walk walk{bytes, report, {}};
    // The length is tested first so that both comparisons stay inside the data. The four bytes
    // between the tags are not checked.
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), "TSFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "TWFG", 4) != 0) {
        Problem(report, "not a tile-set file: it must begin with \"TSFF\", 4 bytes, \"TWFG\"; the saver ignores it");
        return report;
    }
    std::size_t cursor = HeaderSize;
    bool found = false;
    // The cursor stays within the file because a step past the end returns below, so the
    // subtraction cannot wrap. Fewer than 8 bytes left over end the walk silently.
    while (bytes.size() - cursor >= ChunkHeaderSize) {
        const uint8_t* header = bytes.data() + cursor;
        // Held in 64 bits so that rounding up a length of 0xFFFFFFFF does not wrap to 0.
        uint64_t length = ReadBigU32(header + 4);
        std::size_t data = cursor + ChunkHeaderSize;
        uint64_t left = bytes.size() - data;
        if (std::memcmp(header, "TILE", 4) == 0) {
            // The first TILE chunk settles what is loaded, even if it turned out to hold bad
            // sprites.
            if (found) {
                Note(report, Format("a second TILE chunk at byte %zu is not used", cursor));
            } else {
                found = true;
                if (length > MaxTileChunkSize) {
                    Problem(report, Format("the TILE chunk at byte %zu claims %llu bytes, more than any tile set "
                                           "holds (%u at most); the saver loads nothing from it",
                                           cursor, static_cast<unsigned long long>(length), MaxTileChunkSize));
                    return report;
                }
                if (length > left) {
                    Problem(report, Format("the TILE chunk at byte %zu claims %llu bytes but the file holds only %llu "
                                           "after its header; the saver loads nothing from it",
                                           cursor, static_cast<unsigned long long>(length),
                                           static_cast<unsigned long long>(left)));
                    return report;
                }
                CheckTileChunk(walk, data, static_cast<std::size_t>(length));
            }
        } else {
            report.Lines.push_back(Format("chunk %s at byte %zu: %llu bytes (not used by the saver)",
                                          Tag(header).c_str(), cursor, static_cast<unsigned long long>(length)));
        }
        // Chunks at this level are padded to even lengths, unlike the sub-chunks: a length of 5
        // steps 6.
        uint64_t step = length + (length & 1u);
        // A last TILE chunk of odd length with no pad byte also ends here; it has been walked
        // already, so that is no problem to report.
        if (step > left) {
            if (!found)
                Problem(report, Format("chunk %s at byte %zu claims %llu bytes, past the end of the file, before any "
                                       "TILE chunk; the saver loads nothing",
                                       Tag(header).c_str(), cursor, static_cast<unsigned long long>(length)));
            return report;
        }
        cursor = data + static_cast<std::size_t>(step);
    }
    if (!found) Problem(report, "there is no TILE chunk; the saver loads nothing from this file");
    return report;
}

}  // namespace gw
