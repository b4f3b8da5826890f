/*
 * Writes small tile-set files, runs LoadTileSetFile on them and checks which of the built-in
 * sprites 100 to 103 were replaced. Colours tell the sources apart: 20 to 23 are built in, 40 and
 * up come from a file. Two separate failure counters steer the loader: FailuresLeft covers the
 * chunk block, the piece buffer and the notice text, and NullPlatformFailAllocationsAfter covers
 * the sprites' own blocks. How many requests fail decides whether the chunk is read whole, in
 * pieces or not at all, so both counters are reset around each test.
 */
#include "assets/tileset_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "assets/sprite_table.h"
#include "assets/tileset_builder.h"
#include "tests/fakes/fake_chunk_memory.h"
#include "tests/fakes/fake_platform.h"
#include "settings/settings.h"

namespace gw {
namespace {

using namespace gw::test;

class TileSetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseSprites();
        NullPlatformFailAllocationsAfter(-1);
        NullPlatformResetChunkMemory();
        ASSERT_TRUE(InitSpriteTable());
        // Must be set before the container is loaded: bytes is local to SetUp, and pointer mode
        // would leave the entries pointing into freed memory.
        Sprites.CopyMode = true;
        // Built-in sprites 100..103, each in a block of its own.
        auto bytes = BuildContainer({{100, 2, 4, EncodeSprite(SolidRows(4, 2, 20))},
                                     {101, 2, 4, EncodeSprite(SolidRows(4, 2, 21))},
                                     {102, 2, 4, EncodeSprite(SolidRows(4, 2, 22))},
                                     {103, 2, 4, EncodeSprite(SolidRows(4, 2, 23))}});
        LoadSpriteContainer(bytes.data(), bytes.size());
    }
    void TearDown() override {
        NullPlatformFailAllocationsAfter(-1);
        NullPlatformResetChunkMemory();
        ReleaseSprites();
    }
    // The file is deleted as soon as the loader returns, so what a test checks afterwards comes
    // from the table alone.
    static void Load(const std::vector<uint8_t>& file) {
        std::string path = WriteTempFile(file, "tileset_test.tsf");
        LoadTileSetFile(path.c_str());
        std::remove(path.c_str());
    }
    // The colour of the first pixel of a solid sprite, or -1 when it has no pixels.
    static int ColourOf(int id) {
        const uint8_t* p = Sprites.Entries[id].Pixels;
        // A solid sprite starts {count, 1, width, 4, colour}, with no skip or NoOp in front, so
        // byte 4 is its first pixel.
        return p ? p[4] : -1;
    }
    static std::string MemoryNotice() { return std::string(TileSetMemoryTitle) + "|" + TileSetMemoryText; }
};

TEST_F(TileSetFiles, ReplacesSpritesOfTheSameId) {
    // The NAME between the two SHAPs has to be stepped over. Id 1499 had no pixels before, being
    // the closing entry of the built-in container, so a SHAP can also fill an empty entry.
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(101, 6, 3, 40), Name(101, "lot"), Shap(1499, 2, 2, 41)}))}));
    EXPECT_EQ(ColourOf(100), 20);
    EXPECT_EQ(ColourOf(101), 40);
    EXPECT_EQ(SpriteWidth(101), 6);
    EXPECT_EQ(SpriteHeight(101), 3);
    EXPECT_EQ(ColourOf(1499), 41);
    EXPECT_TRUE(NullChunkMemory.Notices.empty());
}

TEST_F(TileSetFiles, FilesThatAreNotTileSetsChangeNothing) {
    auto tile = Chunk("TILE", TileChunkData({Shap(101, 6, 3, 40)}));
    const std::vector<uint8_t> files[] = {
        TileSetFile({tile}, "TWFX"),                   // second magic wrong
        {'T', 'S', 'F', 'F', 0, 0},                     // header cut short
        TileSetFile({Chunk("INFO", {1, 2, 3, 4})}),     // no TILE chunk
        TileSetFile({SubChunk("TILE", {0, 1, 'S'})}),  // TILE chunk longer than the file
    };
    for (const auto& file : files) {
        Load(file);
        EXPECT_EQ(ColourOf(101), 21);
    }
    // A path that cannot be opened and a null path are both passed over quietly, without a notice.
    LoadTileSetFile("/nonexistent/dir/none.tsf");
    LoadTileSetFile(nullptr);
    EXPECT_EQ(ColourOf(101), 21);
    EXPECT_TRUE(NullChunkMemory.Notices.empty());
}

TEST_F(TileSetFiles, TileChunkIsFoundAfterChunksOfOddLength) {
    // The pad byte is not part of a chunk's length: INFO says 3 but takes 8 + 3 + 1 = 12 bytes. A
    // loader that left the pad out would look for the next tag one byte early.
    Load(TileSetFile({Chunk("INFO", {1, 2, 3}), Chunk("JUNK", {9}), Chunk("TILE", TileChunkData({Shap(102, 2, 2, 44)})),
                      Chunk("TILE", TileChunkData({Shap(103, 2, 2, 45)}))}));
    EXPECT_EQ(ColourOf(102), 44);
    EXPECT_EQ(ColourOf(103), 23) << "only the first TILE chunk counts";
}

TEST_F(TileSetFiles, ShapOfHeightOneKeepsTheBuiltInSprite) {
    // The data is well formed; the height of 1 alone makes the loader pass it by.
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 4, 1, 46)}))}));
    EXPECT_EQ(ColourOf(100), 20);
    EXPECT_EQ(SpriteHeight(100), 2);
}

TEST_F(TileSetFiles, SecondShapOfAnIdWins) {
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 4, 2, 47), Shap(100, 2, 3, 48)}))}));
    EXPECT_EQ(ColourOf(100), 48);
    EXPECT_EQ(SpriteWidth(100), 2);
    // After two replacements the owner must name the second block, the one in use.
    EXPECT_EQ(Sprites.OwnedBlocks[100], Sprites.Entries[100].Pixels);
}

TEST_F(TileSetFiles, HostileShapsAreLeftOutAndTheRestLoads) {
    auto good = EncodeSprite(SolidRows(2, 2, 50));
    auto broken = good;
    // The row then reaches from byte 2 to byte 8 and takes in the second RowStart, which sits at
    // byte 6.
    broken[0] = 6;  // the first RowStart's count no longer matches its row
    const std::vector<std::vector<uint8_t>> subChunks = {
        SubChunk("SHAP", ShapData(100, 2, 2, broken)),
        SubChunk("SHAP", ShapData(1500, 2, 2, good)),            // past the table
        SubChunk("SHAP", ShapData(0xffff, 2, 2, good)),          // negative id
        SubChunk("SHAP", ShapData(101, 1, 2, good)),             // rows wider than the width
        SubChunk("SHAP", ShapData(102, 2, 2, good, 0x7fffffff)),  // size past the sub-chunk: cut there
        SubChunk("SHAP", {0, 103, 0}),                           // header cut short
        Shap(103, 2, 2, 51),
    };
    Load(TileSetFile({Chunk("TILE", TileChunkData(subChunks))}));
    EXPECT_EQ(ColourOf(100), 20);
    EXPECT_EQ(ColourOf(101), 21);
    EXPECT_EQ(ColourOf(102), 50) << "a well-formed sprite inside its sub-chunk still loads";
    EXPECT_EQ(ColourOf(103), 51);
    EXPECT_TRUE(NullChunkMemory.Notices.empty()) << "bad data is not a shortage of memory";
}

TEST_F(TileSetFiles, CountPastTheSubChunksStopsAtTheEndOfTheChunk) {
    // The count promises 40 sub-chunks and the chunk holds one. The loader has to stop at the
    // chunk's end and not read TAIL as a sub-chunk.
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 2, 2, 52)}, 40)), Chunk("TAIL", {0, 0, 0, 0})}));
    EXPECT_EQ(ColourOf(100), 52);
    // A sub-chunk whose length runs past the chunk is not used.
    auto last = Shap(101, 2, 2, 53);
    // Byte 7 is the low byte of the sub-chunk's length, which goes from 24 to 64. The TILE chunk's
    // own length is worked out later from the real bytes and stays right.
    last[7] += 40;
    Load(TileSetFile({Chunk("TILE", TileChunkData({last}))}));
    EXPECT_EQ(ColourOf(101), 21);
}

TEST_F(TileSetFiles, SpriteWithoutMemoryIsTriedThreeTimesAndLaterOnesStillHandled) {
    // Sprite 100 gets the one block left; 101 fails three times (the flag is set by the
    // failure after the second drop), the NAME is stepped over, 103 fails twice.
    auto a = Shap(100, 2, 2, 54);
    auto b = Shap(101, 2, 2, 55);
    auto n = Name(7, "x");
    auto c = Shap(103, 2, 2, 56);
    auto data = TileChunkData({a, b, n, c});
    // The limit covers the sprites' blocks only, so the chunk itself is still held whole.
    NullPlatformFailAllocationsAfter(1);
    Load(TileSetFile({Chunk("TILE", data)}));
    NullPlatformFailAllocationsAfter(-1);
    EXPECT_EQ(ColourOf(100), 54);
    EXPECT_EQ(ColourOf(101), 21) << "a sprite that cannot be stored keeps its built-in picture";
    EXPECT_EQ(ColourOf(103), 23);
    // The 2 is the sub-chunk count. Each SHAP here takes 32 bytes and the NAME 13, so data is 111
    // bytes, afterA is 77 and afterN is 32.
    std::size_t afterA = data.size() - 2 - a.size();
    std::size_t afterN = afterA - b.size() - n.size();
    // Each drop shrinks the chunk block to what is still unread, counted from the sprite being
    // tried. Sprite 101 drops twice at 77; with the flag set, 103 gets a single drop at 32.
    std::vector<std::size_t> expected = {afterA, afterA, afterN};
    EXPECT_EQ(NullChunkMemory.Shrinks, expected);
    // Two sprites failed, but the shortage is reported once per load.
    ASSERT_EQ(NullChunkMemory.Notices.size(), 1u);
    EXPECT_EQ(NullChunkMemory.Notices[0], MemoryNotice());
}

TEST_F(TileSetFiles, WholeChunkWithoutMemoryIsReadInPieces) {
    NullChunkMemory.FailuresLeft = 2;  // the chunk block and its retry after compaction
    // Sub-chunks get no pad byte. The NAME's data is 7 bytes, so the SHAP after it starts at an
    // odd distance, and rounding up would miss it.
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 2, 2, 57), Name(3, "odd"), Shap(101, 2, 2, 58)}))}));
    EXPECT_EQ(ColourOf(100), 57);
    EXPECT_EQ(ColourOf(101), 58);
    EXPECT_GE(NullChunkMemory.Compactions, 1);
    EXPECT_TRUE(NullChunkMemory.Notices.empty());
}

TEST_F(TileSetFiles, PiecewiseReaderStopsAtTheEndOfTheFile) {
    NullChunkMemory.FailuresLeft = 2;
    // The count of 9 sends the reader on to a second header where the file has already ended. The
    // sprite stored before that must stay.
    auto tile = SubChunk("TILE", TileChunkData({Shap(100, 2, 2, 59)}, 9));
    Load(TileSetFile({tile}));
    EXPECT_EQ(ColourOf(100), 59);
}

TEST_F(TileSetFiles, SubChunksLongerThanThePieceBufferReadTheSameByBothReaders) {
    // Two bytes more than the piece buffer holds, so the piecewise reader cannot take this
    // sub-chunk in at once.
    std::vector<uint8_t> big(TileSetPieceSize + 2, 0);
    // A sprite whose data is followed by more bytes than the piece buffer holds: the piecewise
    // reader holds its first 64 KiB, which contain the whole sprite.
    std::vector<uint8_t> longPixels = EncodeSprite(SolidRows(4, 2, 64));
    longPixels.resize(TileSetPieceSize + 100, 0);
    // Sprite 101 comes last on purpose: it loads only if both oversized sub-chunks were passed by
    // their full length.
    auto file = TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 2, 2, 60), SubChunk("BLOB", big),
                                                          SubChunk("SHAP", ShapData(102, 4, 2, longPixels)),
                                                          Shap(101, 2, 2, 61)}))});
    for (int failures : {0, 2}) {
        // Brings the built-in colours back, so the second pass cannot succeed on sprites left by
        // the first. SetUp releases the table before building it, so it can follow the fixture's
        // own call.
        SetUp();
        NullChunkMemory.FailuresLeft = failures;  // 2: the chunk cannot be held whole
        Load(file);
        EXPECT_EQ(ColourOf(100), 60) << failures;
        EXPECT_EQ(ColourOf(101), 61) << failures;
        EXPECT_EQ(ColourOf(102), 64) << failures;
        TearDown();
    }
}

TEST_F(TileSetFiles, NoPieceBufferLoadsNothingAndSaysSo) {
    NullChunkMemory.FailuresLeft = 4;  // chunk block twice, piece buffer twice
    // With neither the whole chunk nor a piece buffer to be had, no sub-chunk is read and the
    // built-in sprite stays.
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 2, 2, 62)}))}));
    EXPECT_EQ(ColourOf(100), 20);
    ASSERT_EQ(NullChunkMemory.Notices.size(), 1u);
    EXPECT_EQ(NullChunkMemory.Notices[0], MemoryNotice());
}

TEST_F(TileSetFiles, NoNoticeWhenItsTextCannotBeHad) {
    NullChunkMemory.FailuresLeft = 5;  // and the block for the text
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 2, 2, 62)}))}));
    // The notice needs a block for its text; without one the loader gives up the message and
    // returns.
    EXPECT_TRUE(NullChunkMemory.Notices.empty());
}

TEST_F(TileSetFiles, PiecewiseReaderFlagsSpritesWithoutMemory) {
    NullChunkMemory.FailuresLeft = 2;
    // Here the piece buffer is granted and only the sprite's own block fails, so the shortage
    // arises inside the piecewise reader.
    NullPlatformFailAllocationsAfter(0);
    Load(TileSetFile({Chunk("TILE", TileChunkData({Shap(100, 2, 2, 63)}))}));
    NullPlatformFailAllocationsAfter(-1);
    EXPECT_EQ(ColourOf(100), 20);
    ASSERT_EQ(NullChunkMemory.Notices.size(), 1u);
}

TEST_F(TileSetFiles, ReadInPiecesNeedsEveryByte) {
    // More than 64 KiB, so that one piece is not enough.
    std::vector<uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    std::string path = WriteTempFile(bytes, "pieces.bin");
    // Room for the second call, which asks for one byte more than the file has.
    std::vector<uint8_t> into(bytes.size() + 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(ReadInPieces(f, into.data(), bytes.size()), bytes.size());
    EXPECT_EQ(std::memcmp(into.data(), bytes.data(), bytes.size()), 0);
    std::rewind(f);
    // A single missing byte turns the result into 0, not 70000: a short read counts as no read.
    EXPECT_EQ(ReadInPieces(f, into.data(), bytes.size() + 1), 0u);
    std::fclose(f);
}

}  // namespace
}  // namespace gw
