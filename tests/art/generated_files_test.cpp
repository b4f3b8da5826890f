// The committed resources are exactly what the generator draws, and what the programs link in.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "resources/embedded.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw {
namespace {

// Compares three views of the resources: the files in the source tree, the generator's fresh
// output and the bytes linked into the programs. ReadCommitted loads a file whole and gives an
// empty vector when it cannot be opened, which the callers assert against before comparing. The
// later tests take the generated palette, bitmap and icon apart field by field, reading their
// numbers with Little, so a mistake shared by generator and committed file still shows.
std::vector<uint8_t> ReadCommitted(const std::string& name) {
    std::string path = std::string(GRIDWITCH_SOURCE_DIR) + "/resources/" + name;
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

// Finds where two files part. When one is a prefix of the other no byte differs, so the sizes are
// reported instead.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Starts at the highest byte and shifts down to the lowest: 10 04 00 00 in hex gives 0x410, or
// 1040. There is no bounds check, so callers assert the size first.
uint32_t Little(const std::vector<uint8_t>& b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

TEST(GeneratedFiles, CommittedResourcesMatchTheGeneratorByteForByte) {
    struct File {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    const auto& sets = test::GeneratedSets();
    const File files[] = {{"spriteset0.bin", sets[0]},
                          {"spriteset1.bin", sets[1]},
                          {"spriteset2.bin", sets[2]},
                          {"palette.pal", art::BuildPaletteFile()},
                          {"about.bmp", art::BuildAboutBitmap()},
                          {"gridwitch.ico", art::BuildIcon()}};
    for (const File& f : files) {
        std::vector<uint8_t> committed = ReadCommitted(f.Name);
        // A missing file ends the test here, while a differing one is only noted, so one run lists
        // all that differ.
        ASSERT_FALSE(committed.empty()) << f.Name << " is missing";
        EXPECT_TRUE(committed == f.Bytes) << f.Name << " differs from the generator's output ("
                                          << FirstDifference(committed, f.Bytes)
                                          << "); run gridwitch-artgen --resources resources";
    }
}

TEST(GeneratedFiles, ProgramsLinkInTheCommittedResources) {
    struct Linked {
        int Id;
        const char* Name;
        std::size_t Skip;  // a bitmap resource has no file header
    } linked[] = {{101, "palette.pal", 0},
                  {102, "spriteset0.bin", 0},
                  {104, "spriteset1.bin", 0},
                  {105, "spriteset2.bin", 0},
                  {108, "about.bmp", 14}};
    for (const Linked& l : linked) {
        const EmbeddedResource* r = FindEmbeddedResource(l.Id);
        ASSERT_NE(r, nullptr) << l.Id;
        std::vector<uint8_t> committed = ReadCommitted(l.Name);
        // Also catches a file that could not be read, and keeps begin() + Skip inside the vector
        // below.
        ASSERT_GT(committed.size(), l.Skip);
        std::vector<uint8_t> embedded(r->Bytes, r->Bytes + r->Size);
        EXPECT_TRUE(embedded == std::vector<uint8_t>(committed.begin() + l.Skip, committed.end())) << l.Name;
    }
    EXPECT_EQ(FindEmbeddedResource(103), nullptr);
}

TEST(GeneratedFiles, PaletteIsTheRiffFileOfTheProgramColours) {
    std::vector<uint8_t> pal = art::BuildPaletteFile();
    // 24 bytes of headers and 256 entries of 4 bytes. The RIFF size leaves out its own first 8
    // bytes, giving 1040, and the data chunk holds 4 bytes of version and count plus 1024 of
    // colours, giving 1028.
    ASSERT_EQ(pal.size(), 1048u);
    EXPECT_EQ(std::string(pal.begin(), pal.begin() + 4), "RIFF");
    EXPECT_EQ(Little(pal, 4, 4), 1040u);
    EXPECT_EQ(std::string(pal.begin() + 8, pal.begin() + 16), "PAL data");
    EXPECT_EQ(Little(pal, 16, 4), 1028u);
    EXPECT_EQ(Little(pal, 20, 2), 0x300u);
    EXPECT_EQ(Little(pal, 22, 2), 256u);
    struct Entry {
        int Index;
        uint32_t Rgb;
    } entries[] = {{0, 0x000000}, {124, 0x735323}, {161, 0x8F8F8F}, {171, 0x00009B},
                   {198, 0xFFF906}, {224, 0xC90202}, {255, 0xFFFFFF}};
    for (const Entry& e : entries) {
        // Entries are stored red, green, blue, flags: index 171 sits at 24 + 684 = 708.
        std::size_t at = 24 + 4 * e.Index;
        EXPECT_EQ(static_cast<uint32_t>(pal[at] << 16 | pal[at + 1] << 8 | pal[at + 2]), e.Rgb) << e.Index;
        EXPECT_EQ(pal[at + 3], 0) << e.Index;
    }
}

TEST(GeneratedFiles, AboutPictureIsAn8BitBitmapInTheProgramPaletteThatFlickers) {
    std::vector<uint8_t> bmp = art::BuildAboutBitmap();
    ASSERT_GT(bmp.size(), 1078u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Little(bmp, 2, 4), bmp.size());
    EXPECT_EQ(Little(bmp, 14, 4), 40u);
    EXPECT_EQ(Little(bmp, 18, 4), 484u);
    EXPECT_EQ(Little(bmp, 22, 4), 316u);  // positive: rows stored bottom-up
    EXPECT_EQ(Little(bmp, 28, 2), 8u);
    EXPECT_EQ(Little(bmp, 30, 4), 0u);
    const uint32_t offset = Little(bmp, 10, 4);
    ASSERT_EQ(offset, 14u + 40u + 1024u);
    for (int i = 0; i < 256; ++i) {
        std::size_t at = 54 + 4 * i;
        // A bitmap's colour table stores blue first, unlike the palette file, so the bytes are
        // turned round before comparing.
        uint32_t rgb = bmp[at + 2] << 16 | bmp[at + 1] << 8 | bmp[at];
        ASSERT_EQ(rgb, art::ProgramColours[i]) << "colour table entry " << i;
    }
    const std::size_t stride = 484;  // already a multiple of 4
    // With no padding at the row ends, every byte after the offset is a pixel, so the set below
    // holds only colours really drawn.
    ASSERT_EQ(bmp.size(), offset + stride * 316);
    std::set<int> used(bmp.begin() + offset, bmp.end());
    // Each of these four indices must occur in the picture, or the flames would lack a tone of
    // their cycle.
    for (int flame = 195; flame <= 198; ++flame) EXPECT_TRUE(used.count(flame)) << flame;
    EXPECT_LE(used.size(), 15u);
    for (int c : used) EXPECT_TRUE(c >= 16 && c <= 233 && c != 199) << "index " << c << " is not the program's";
}

TEST(GeneratedFiles, IconHoldsThreeSizesOf32BitImages) {
    std::vector<uint8_t> ico = art::BuildIcon();
    ASSERT_GE(ico.size(), 6u + 3 * 16);
    EXPECT_EQ(Little(ico, 0, 2), 0u);
    EXPECT_EQ(Little(ico, 2, 2), 1u);
    ASSERT_EQ(Little(ico, 4, 2), 3u);
    const int sizes[3] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        std::size_t e = 6 + 16 * i;
        EXPECT_EQ(ico[e], sizes[i]);
        EXPECT_EQ(ico[e + 1], sizes[i]);
        EXPECT_EQ(Little(ico, e + 6, 2), 32u);
        uint32_t size = Little(ico, e + 8, 4), at = Little(ico, e + 12, 4);
        // Checked before the image header is read, since Little would otherwise run past the end.
        ASSERT_LE(at + size, ico.size());
        EXPECT_EQ(Little(ico, at, 4), 40u);
        EXPECT_EQ(Little(ico, at + 4, 4), static_cast<uint32_t>(sizes[i]));
        // An icon's header counts the colour rows and the mask rows together, hence twice the
        // height.
        EXPECT_EQ(Little(ico, at + 8, 4), static_cast<uint32_t>(2 * sizes[i]));
        // The mask has one bit a pixel, its rows rounded up to 4 bytes: at 48 wide a row takes 8
        // bytes, so the mask is 384 and the whole image 40 + 9216 + 384 = 9640.
        const uint32_t mask = (sizes[i] + 31) / 32 * 4 * sizes[i];
        EXPECT_EQ(size, 40u + sizes[i] * sizes[i] * 4 + mask);
    }
}

}  // namespace
}  // namespace gw
