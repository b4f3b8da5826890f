/*
 * Codes pixel rows as records of a count byte and an opcode byte, and packs coded sprites behind a
 * big-endian index. EncodeSprite has EncodeRow code a whole row before it writes the RowStart,
 * since that header carries the row's length in bytes. WriteContainer takes data that is already
 * coded and works out the offsets from the data sizes.
 */
#include "assets/container_writer.h"

#include "assets/sprite_check.h"

namespace gw {
namespace {

constexpr std::size_t MaxRowBytes = 253;

// The count must fit one byte: runs stop at 255 pixels and rows are refused above MaxRowBytes.
void AppendRecord(std::vector<uint8_t>& out, int count, uint8_t opcode) {
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(opcode);
}

// The records of one row after its RowStart. Skips are followed by a NoOp when a literal
// run comes next, as in the stored sets; trailing transparent pixels need no record.
std::vector<uint8_t> EncodeRow(const int16_t* row, int width, bool withNoOps) {
    std::vector<uint8_t> out;
    int x = 0;
    int lastOpaque = width - 1;
    while (lastOpaque >= 0 && row[lastOpaque] == TransparentPixel) --lastOpaque;
    while (x <= lastOpaque) {
        int start = x;
        if (row[x] == TransparentPixel) {
            while (x <= lastOpaque && row[x] == TransparentPixel && x - start < 255) ++x;
            // A gap longer than 255 is split: 300 transparent pixels become skips of 255 and 45.
            AppendRecord(out, x - start, SkipRun);
            if (withNoOps) AppendRecord(out, 0, NoOp);
            continue;
        }
        while (x <= lastOpaque && row[x] != TransparentPixel && x - start < 255) ++x;
        AppendRecord(out, x - start, LiteralRun);
        for (int i = start; i < x; ++i) out.push_back(static_cast<uint8_t>(row[i]));
        // A zero byte pads an odd run so that records stay an even number of bytes; the count
        // still gives the real pixels. Three pixels take 2 + 3 + 1 = 6 bytes.
        if ((x - start) % 2) out.push_back(0);
    }
    // A wholly transparent row still gets one record, so its RowStart count is 2 and not 0.
    if (out.empty()) AppendRecord(out, 0, NoOp);
    return out;
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeSprite(const int16_t* pixels, int width, int height) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        const int16_t* row = pixels + static_cast<std::size_t>(y) * width;
        std::vector<uint8_t> records = EncodeRow(row, width, true);
        // A busy row may still fit once the optional NoOps are left out.
        if (records.size() > MaxRowBytes) records = EncodeRow(row, width, false);
        if (records.size() > MaxRowBytes) return {};
        AppendRecord(out, static_cast<int>(records.size()), RowStart);
        out.insert(out.end(), records.begin(), records.end());
    }
    AppendRecord(out, 0, EndOfSprite);
    return out;
}

std::vector<uint8_t> WriteContainer(const std::vector<ContainerSprite>& sprites, uint16_t closingId,
                                    uint16_t closingHeight, uint16_t closingWidth) {
    const uint32_t count = static_cast<uint32_t>(sprites.size()) + 1;
    std::vector<uint8_t> out;
    AppendBigEndian(out, count, 2);
    // Pixel data starts after the 2-byte count and the 10-byte index entries, closing entry
    // included: with two sprites, at 2 + 10 * 3 = 32.
    uint32_t offset = 2 + 10 * count;
    for (const ContainerSprite& s : sprites) {
        AppendBigEndian(out, s.Id, 2);
        AppendBigEndian(out, offset, 4);
        AppendBigEndian(out, s.Height, 2);
        AppendBigEndian(out, s.Width, 2);
        offset += static_cast<uint32_t>(s.Data.size());
    }
    AppendBigEndian(out, closingId, 2);
    AppendBigEndian(out, offset, 4);
    AppendBigEndian(out, closingHeight, 2);
    AppendBigEndian(out, closingWidth, 2);
    for (const ContainerSprite& s : sprites) out.insert(out.end(), s.Data.begin(), s.Data.end());
    return out;
}

}  // namespace gw
