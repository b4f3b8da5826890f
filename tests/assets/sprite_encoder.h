// Hand-made sprites for tests: rows of palette indices (-1 transparent) coded in the
// run-length format, with switches for the NoOps and pad bytes that stored sprites carry.
#pragma once
#include <cstdint>
#include <vector>

namespace gw::test {

using PixelRows = std::vector<std::vector<int>>;
constexpr int Clear = -1;

struct EncodeOptions {
    bool NoOpAfterRowStart = false;
    bool NoOpAfterSkip = false;
    uint8_t PadValue = 0;
};

inline std::vector<uint8_t> EncodeSprite(const PixelRows& rows, EncodeOptions options = {}) {
    std::vector<uint8_t> out;
    for (const auto& row : rows) {
        std::vector<uint8_t> records;
        if (options.NoOpAfterRowStart) records.insert(records.end(), {0, 0});
        // Trailing transparent pixels are left out: the row simply ends.
        std::size_t end = row.size();
        while (end > 0 && row[end - 1] == Clear) --end;
        std::size_t i = 0;
        while (i < end) {
            std::size_t j = i;
            if (row[i] == Clear) {
                while (j < end && row[j] == Clear && j - i < 255) ++j;
                records.insert(records.end(), {static_cast<uint8_t>(j - i), 3});
                if (options.NoOpAfterSkip) records.insert(records.end(), {0, 0});
            } else {
                while (j < end && row[j] != Clear && j - i < 255) ++j;
                records.insert(records.end(), {static_cast<uint8_t>(j - i), 4});
                for (std::size_t k = i; k < j; ++k) records.push_back(static_cast<uint8_t>(row[k]));
                if ((j - i) & 1u) records.push_back(options.PadValue);
            }
            i = j;
        }
        out.push_back(static_cast<uint8_t>(records.size()));
        out.push_back(1);
        out.insert(out.end(), records.begin(), records.end());
    }
    out.insert(out.end(), {0, 2});
    return out;
}

// A width x height box of one colour.
inline PixelRows SolidRows(int width, int height, int colour) {
    return PixelRows(height, std::vector<int>(width, colour));
}

inline void PutBig16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
inline void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

struct ContainerSprite {
    unsigned Id;
    unsigned Height;
    unsigned Width;
    std::vector<uint8_t> Pixels;
};

// A sprite container: the index with its closing entry, then the pixel data in index order.
inline std::vector<uint8_t> BuildContainer(const std::vector<ContainerSprite>& sprites, unsigned closingId = 1499) {
    std::vector<uint8_t> out;
    unsigned count = static_cast<unsigned>(sprites.size()) + 1;
    PutBig16(out, count);
    uint32_t offset = 2 + 10 * count;
    for (const auto& s : sprites) {
        PutBig16(out, s.Id);
        PutBig32(out, offset);
        PutBig16(out, s.Height);
        PutBig16(out, s.Width);
        offset += static_cast<uint32_t>(s.Pixels.size());
    }
    PutBig16(out, closingId);
    PutBig32(out, offset);
    PutBig16(out, 7);
    PutBig16(out, 9);
    for (const auto& s : sprites) out.insert(out.end(), s.Pixels.begin(), s.Pixels.end());
    return out;
}

}  // namespace gw::test
