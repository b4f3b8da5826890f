// gridwitch-tsf check: every kind of fault in a sprite and in a file, said plainly, and
// judged as the saver's loader judges it.
#include <gtest/gtest.h>

#include "assets/sprite_table.h"
#include "assets/tileset_builder.h"
#include "assets/tileset_file.h"
#include "tools/tsf/tsf.h"

namespace gw {
namespace {

using test::ShapData;
using test::SubChunk;
using Bytes = std::vector<uint8_t>;

// Sprite data is a string of records, each a count byte and then an opcode byte. Solid(4, 2) gives
// 18 bytes: per row a row start (6, 1) and a run (4, 4) with its four pixels, 8 bytes in all, then
// the end record (0, 2) at byte 16. The byte positions in the expected messages below rest on this
// layout.
Bytes Solid(int width, int height) { return test::EncodeSprite(test::SolidRows(width, height, 50)); }

// Drops the two-byte end record, so Solid(4, 2) shrinks from 18 to 16 bytes. The data must hold at
// least 2 bytes, or the unsigned subtraction wraps round.
Bytes WithoutEnd(Bytes data) {
    data.resize(data.size() - 2);
    return data;
}

// The count is the first byte of the closing record, hence the second last of the data. This works
// only while nothing has been appended after the end record.
Bytes EndCount(Bytes data, uint8_t count) {
    data[data.size() - 2] = count;
    return data;
}

Bytes EndOpcode(Bytes data, uint8_t opcode) {
    data[data.size() - 1] = opcode;
    return data;
}

Bytes Padded(Bytes data) {
    data.push_back(0);
    return data;
}

// With the default count of -1 the chunk states the true number of sub-chunks; another value is
// written as it stands, so File({good}, 3) claims three while holding one.
Bytes File(const std::vector<Bytes>& subChunks, long count = -1) {
    return test::TileSetFile({test::Chunk("TILE", test::TileChunkData(subChunks, count))});
}

// The text in says only has to occur somewhere in the sprite's report line, so a case can give
// just the part that matters to it.
struct SpriteCase {
    const char* what;
    Bytes shap;  // the SHAP sub-chunk's data
    const char* says;
};

// The hand-written byte lists are each made to trip one rule. In {4, 1, 4, 4, 50, 50, 50, 50, 0,
// 2} the row start counts 4 bytes, but the run behind it takes 2 + 4 = 6, so it is reported at
// byte 2, where that run begins. When changing a list, keep the faults before the intended one
// out, or an earlier message may come instead.
std::vector<SpriteCase> SpriteCases() {
    return {
        {"a solid box", ShapData(5, 4, 2, Solid(4, 2)), ": ok"},
        {"no-ops after row starts and skips",
         ShapData(5, 4, 2, test::EncodeSprite({{-1, 50, 50, -1}, {50, -1, -1, 50}}, {true, true, 0})), ": ok"},
        {"bytes after the pixel data", ShapData(5, 4, 2, Padded(Padded(Solid(4, 2))), 18), ": ok"},
        {"too short for a header", {0, 5, 0, 4, 0, 2}, "too short for the 10-byte sprite header"},
        {"one row high", ShapData(5, 4, 1, Solid(4, 1)), "its height is 1; the saver leaves sprites under 2 rows out"},
        {"an id past the table", ShapData(1500, 4, 2, Solid(4, 2)), "the sprite id 1500 lies outside 0..1499"},
        {"a pixel size past the sub-chunk", ShapData(5, 4, 2, Solid(4, 2), 40),
         "(its size says 40 bytes of pixels but the sub-chunk holds only 18, which the saver reads): ok"},
        {"a pixel size past the sub-chunk, cut in a row", ShapData(5, 4, 2, WithoutEnd(Solid(4, 2)), 40),
         "which the saver reads): bad: the data ends after 16 bytes without the sprite end record"},
        {"no pixel data", ShapData(5, 4, 2, {}), "it has no pixel data"},
        {"a first record that is no row start", ShapData(5, 4, 2, {2, 4, 50, 50, 0, 2}),
         "it does not begin with a row start record"},
        {"an odd row start count", ShapData(5, 4, 2, {3, 1, 2, 4, 50, 50, 0, 2}),
         "row 0: its row start counts an odd number of bytes (3)"},
        {"a row start count over 253", ShapData(5, 4, 2, {254, 1, 0, 2}),
         "row 0: its row start counts 254 bytes, more than 253"},
        {"a row start count past the data", ShapData(5, 4, 2, {200, 1, 0, 0, 0, 2}),
         "row 0: its row start counts 200 bytes but only 4 are left"},
        {"a row wider than the sprite", ShapData(5, 4, 2, Solid(5, 2)),
         "row 0: its runs cover 5 pixels, more than the width of 4"},
        {"fewer rows than its height", ShapData(5, 4, 3, Solid(4, 2)), "it ends after 2 rows but is 3 pixels high"},
        {"more rows than its height", ShapData(5, 4, 2, Solid(4, 3)), "it has more rows than its height of 2"},
        {"a no-op with a count", ShapData(5, 4, 2, {6, 1, 1, 0, 2, 4, 50, 50, 4, 1, 2, 4, 50, 50, 0, 2}),
         "row 0: a no-op record at byte 2 has count 1 instead of 0"},
        {"an unknown opcode", ShapData(5, 4, 2, {2, 1, 2, 9, 4, 1, 2, 4, 50, 50, 0, 2}), "row 0: unknown opcode 9 at byte 2"},
        {"a run past the end of its row", ShapData(5, 4, 2, {4, 1, 4, 4, 50, 50, 50, 50, 0, 2}),
         "row 0: a run of 4 pixels at byte 2 goes past the end of the row"},
        {"a row start inside a row", ShapData(5, 4, 2, {2, 1, 0, 1, 2, 1, 0, 0, 0, 2}),
         "row 0: a row start record at byte 2 lies inside the bytes the row counts"},
        {"no sprite end", ShapData(5, 4, 2, WithoutEnd(Solid(4, 2))),
         "the data ends after 16 bytes without the sprite end record (0, 2)"},
        {"a sprite end with a count", ShapData(5, 4, 2, EndCount(Solid(4, 2), 1)),
         "the sprite end record at byte 16 has count 1 instead of 0"},
        {"a skip where the sprite should end", ShapData(5, 4, 2, EndOpcode(Solid(4, 2), 3)),
         "after row 2, byte 16 holds opcode 3 where a row start or the sprite end belongs"},
    };
}

TEST(TileSetCheckTest, SaysWhatIsWrongWithEachBadSpriteAsTheLoaderJudgesIt) {
    for (const SpriteCase& c : SpriteCases()) {
        SCOPED_TRACE(c.what);
        TileSetReport report = CheckTileSet(File({SubChunk("SHAP", c.shap)}));
        // One line for the TILE chunk and one for the sprite. This has to be an ASSERT because
        // Lines[1] is read next.
        ASSERT_EQ(report.Lines.size(), 2u);
        EXPECT_EQ(report.Sprites, 1);
        EXPECT_EQ(report.FileProblems, 0);
        const std::string& line = report.Lines[1];
        // A position of 0 from rfind means the line starts with this text. Byte 22 is the 12-byte
        // file header, the 8-byte chunk header and the 2-byte sub-chunk count.
        EXPECT_EQ(line.rfind("#1 SHAP at byte 22", 0), 0u) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // The verdict is read from the printed line and then held against both the BadSprites
        // count and the loader's own answer, so the three cannot drift apart unnoticed.
        bool bad = line.find(": bad: ") != std::string::npos;
        EXPECT_EQ(report.BadSprites, bad ? 1 : 0);
        // The saver stores exactly the sprites that check calls good.
        ASSERT_TRUE(InitSpriteTable());
        // The loader gets the same sub-chunk data, 10-byte sprite header included. The table is
        // set up and released within each round, so no sprite is carried over to the next case.
        ShapeResult stored = StoreShape(c.shap.data(), c.shap.size());
        EXPECT_EQ(stored == ShapeResult::Stored, !bad);
        ReleaseSprites();
    }
}

TEST(TileSetCheckTest, NamesTheSpriteAndItsSize) {
    TileSetReport report = CheckTileSet(File({SubChunk("SHAP", ShapData(1180, 4, 2, Solid(4, 2)))}));
    ASSERT_EQ(report.Lines.size(), 2u);
    // The 38 bytes are the 2-byte count, the 8-byte sub-chunk header, the 10-byte sprite header
    // and 18 bytes of pixel data. The sprite line below gives the 18 alone.
    EXPECT_EQ(report.Lines[0], "TILE chunk at byte 12: 38 bytes, 1 sub-chunks");
    EXPECT_EQ(report.Lines[1], "#1 SHAP at byte 22: sprite 1180 (large tile 180), 4 x 2, 18 bytes: ok");
}

TEST(TileSetCheckTest, ReportsProblemsOfTheFileItself) {
    const Bytes good = SubChunk("SHAP", ShapData(5, 4, 2, Solid(4, 2)));
    Bytes longTile = File({good});
    // Lengths are big-endian, so byte 19 is the lowest byte of the length held in bytes 16 to 19.
    // It goes from 38 to 78 without carrying into the next byte.
    longTile[19] += 40;  // the TILE chunk's length
    Bytes pastChunk = SubChunk("SHAP", ShapData(5, 4, 2, Solid(4, 2)));
    // Bytes 4 to 7 of a sub-chunk hold its length, here raised from 28 to 58, the number the
    // message must quote. As second sub-chunk it starts at 22 + 8 + 28 = 58 too.
    pastChunk[7] += 30;  // the sub-chunk's length
    const struct {
        const char* what;
        Bytes file;
        const char* says;  // empty: no problem
    } cases[] = {
        {"a wrong second tag", test::TileSetFile({test::Chunk("TILE", test::TileChunkData({good}))}, "TWFX"),
         "not a tile-set file"},
        {"too short for a header", {'T', 'S', 'F', 'F', 0, 0}, "not a tile-set file"},
        {"no TILE chunk", test::TileSetFile({test::Chunk("INFO", {1, 2, 3})}), "there is no TILE chunk"},
        {"a chunk past the end before the TILE", test::TileSetFile({{'I', 'N', 'F', 'O', 0, 0, 1, 0, 1}}),
         "past the end of the file, before any TILE chunk"},
        {"a TILE chunk longer than the file", longTile, "the saver loads nothing from it"},
        {"a count past the sub-chunks", File({good}, 3), "counts 3 sub-chunks but holds only 1"},
        {"a sub-chunk past the chunk", File({good, pastChunk}), "#2 SHAP at byte 58 claims 58 bytes, past the end of the TILE chunk"},
        {"a TILE chunk after chunks of odd length", test::TileSetFile({test::Chunk("INFO", {1, 2, 3}),
                                                                        test::Chunk("TILE", test::TileChunkData({good}))}),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TileSetReport report = CheckTileSet(c.file);
        std::string all;
        for (const std::string& line : report.Lines) all += line + "\n";
        // An empty says marks a file that must pass. The other cases must give exactly one file
        // problem, so a single fault may not be counted twice.
        if (*c.says) {
            EXPECT_EQ(report.FileProblems, 1) << all;
            EXPECT_NE(all.find(std::string("problem: ")), std::string::npos) << all;
            EXPECT_NE(all.find(c.says), std::string::npos) << all;
        } else {
            EXPECT_EQ(report.FileProblems, 0) << all;
            EXPECT_EQ(report.Sprites, 1) << all;
        }
    }
}

TEST(TileSetCheckTest, NotesWhatIsHarmless) {
    const Bytes a = SubChunk("SHAP", ShapData(5, 4, 2, Solid(4, 2)));
    const Bytes b = SubChunk("SHAP", ShapData(5, 4, 2, test::EncodeSprite(test::SolidRows(4, 2, 60))));
    // The extra zero makes the sub-chunk 29 bytes long, while the size in its header still covers
    // only the 18 bytes of pixels. That earns a note and leaves the sprite good.
    Bytes odd = ShapData(6, 4, 2, Solid(4, 2));
    odd.push_back(0);
    TileSetReport report = CheckTileSet(File({a, test::Name(5, "Grass"), b, SubChunk("SHAP", odd), SubChunk("ABCD", {1})}));
    EXPECT_EQ(report.BadSprites, 0);
    EXPECT_EQ(report.FileProblems, 0);
    std::string all;
    for (const std::string& line : report.Lines) all += line + "\n";
    EXPECT_NE(all.find("#2 NAME at byte 58: tile 5 \"Grass\" (not used by the saver)"), std::string::npos) << all;
    // The name's sub-chunk takes 17 bytes, from 58 to 75, and the next one follows at once on an
    // odd offset: no padding is put in or skipped. Sprite 5 appears a second time here, which is
    // reported as a replacement and not as a problem.
    EXPECT_NE(all.find("#3 SHAP at byte 75: sprite 5 (small tile 5), 4 x 2, 18 bytes: ok (replaces #1"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("note: #4 has an odd length (29)"), std::string::npos) << all;
    EXPECT_NE(all.find("#5 ABCD at byte"), std::string::npos) << all;
}

}  // namespace
}  // namespace gw
