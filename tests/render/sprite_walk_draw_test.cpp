// The specialised draws against the format's walker: every built-in sprite and every sprite the
// loaders take from the fuzz corpus, drawn at many clips, opaque, keyed and mirrored, must leave
// exactly the pixels that the walker's reading of the sprite says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/sprite_check.h"
#include "assets/sprite_format.h"
#include "assets/sprite_table.h"
#include "render/sprite_draw.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

namespace gw {
namespace {

// A sprite as the checking walker reads it: palette indices, -1 where it is see-through.
struct WalkedSprite {
    int Width = 0, Height = 0;
    std::vector<int> Pixels;
    int At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

bool Walk(const SpriteEntry& entry, WalkedSprite& out) {
    out.Width = entry.Width;
    out.Height = entry.Height;
    out.Pixels.assign(static_cast<std::size_t>(out.Width) * out.Height, -1);
    SpriteCursor cursor = StartSpriteWalk(entry.Pixels, SIZE_MAX, entry.Width, entry.Height);
    for (;;) {
        SpriteRecord r = NextSpriteRecord(cursor);
        if (r.Step == SpriteStep::End) return true;
        if (r.Step == SpriteStep::Fault) return false;
        if (r.Step == SpriteStep::Literal)
            for (unsigned i = 0; i < r.Count; ++i)
                out.Pixels[static_cast<std::size_t>(cursor.Row) * out.Width + r.Column + i] = r.Pixels[i];
    }
}

enum class Kind { Opaque, Keyed, KeyedMirrored };

struct Placement {
    Rect Clip;
    int X, Y;
};

// Frame pixels of the whole buffer, margins included.
uint8_t& Pixel(int x, int y) { return *BufferPixel(Buffers.Frame, x, y); }
int BufferWidth() { return Buffers.W + 8; }
int BufferHeight() { return Buffers.H + 4; }

// A frame of the KeyColour and other colours, so that keyed draws meet both.
uint8_t Background(int x, int y) { return (x * 7 + y * 3) % 5 < 3 ? KeyColour : static_cast<uint8_t>(90 + (x + y) % 4); }

class SpriteWalkDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseSprites();
        ActiveSettings.TilesetName[0] = 0;
        ActiveSettings.HideDesktop = true;
        ASSERT_TRUE(InitSpriteTable());
    }
    void TearDown() override {
        ResetClip();
        FreeFrameBuffers();
        ReleaseSprites();
        ActiveSettings.HideDesktop = false;
    }

    // A frame with room for the largest sprite of the table and a margin of 60 around it.
    void MakeFrame() {
        int w = 0, h = 0;
        for (int id = 0; id < SpriteCount; ++id)
            if (Sprites.Entries[id].Pixels) w = std::max<int>(w, Sprites.Entries[id].Width), h = std::max<int>(h, Sprites.Entries[id].Height);
        FreeFrameBuffers();
        ASSERT_TRUE(CreateFrameBuffers(w + 60, h + 60, false));
        for (int y = 0; y < BufferHeight(); ++y)
            for (int x = 0; x < BufferWidth(); ++x) Pixel(x, y) = Background(x, y);
    }

    // The clips and places a sprite is drawn at: wholly inside, the clip just around it and
    // just on it, cut through its middle, a single row and column, and hanging over every edge
    // and corner of the whole area.
    static std::vector<Placement> Placements(int w, int h) {
        const Rect all = {3, 1, Buffers.W + 5, Buffers.H + 3};
        const int x = 20, y = 20;
        std::vector<Placement> places = {
            {all, x, y},
            {{x - 1, y - 1, x + w + 1, y + h + 1}, x, y},
            {{x, y, x + w, y + h}, x, y},
            {{x + w / 3, y + h / 3, x + 2 * w / 3 + 1, y + 2 * h / 3 + 1}, x, y},
            {{all.left, y + h / 2, all.right, y + h / 2 + 1}, x, y},
            {{x + w / 2, all.top, x + w / 2 + 1, all.bottom}, x, y},
        };
        for (int dx : {-1, 0, 1})
            for (int dy : {-1, 0, 1}) {
                if (!dx && !dy) continue;
                int px = dx < 0 ? all.left - w / 2 : dx > 0 ? all.right - w / 2 : x;
                int py = dy < 0 ? all.top - h / 2 : dy > 0 ? all.bottom - h / 2 : y;
                places.push_back({all, px, py});
            }
        return places;
    }

    // Draws one sprite every way at every placement; the failures, named.
    static std::string CompareDraws(int id, const WalkedSprite& sprite) {
        for (const Placement& p : Placements(sprite.Width, sprite.Height))
            for (Kind kind : {Kind::Opaque, Kind::Keyed, Kind::KeyedMirrored}) {
                SetDrawTarget(Buffers.Frame.PixelOrigin, Buffers.Frame.RowStep, p.Clip);
                if (kind == Kind::Opaque)
                    DrawSprite(id, p.X, p.Y);
                else
                    DrawSpriteKeyed(id, p.X, p.Y, kind == Kind::KeyedMirrored);
                // The sprite's box and two pixels around it, within the buffer; restored as it
                // is compared.
                const int left = std::max(0, p.X - 2), right = std::min(BufferWidth(), p.X + sprite.Width + 2);
                const int top = std::max(0, p.Y - 2), bottom = std::min(BufferHeight(), p.Y + sprite.Height + 2);
                std::string fault;
                for (int fy = top; fy < bottom; ++fy)
                    for (int fx = left; fx < right; ++fx) {
                        uint8_t want = Background(fx, fy);
                        int sx = kind == Kind::KeyedMirrored ? p.X + sprite.Width - 1 - fx : fx - p.X;
                        int sy = fy - p.Y;
                        bool inside = fx >= p.Clip.left && fx < p.Clip.right && fy >= p.Clip.top && fy < p.Clip.bottom;
                        if (inside && sx >= 0 && sx < sprite.Width && sy >= 0 && sy < sprite.Height &&
                            sprite.At(sx, sy) >= 0 && (kind == Kind::Opaque || want == KeyColour))
                            want = static_cast<uint8_t>(sprite.At(sx, sy));
                        if (Pixel(fx, fy) != want && fault.empty())
                            fault = "sprite " + std::to_string(id) + " kind " + std::to_string(static_cast<int>(kind)) +
                                    " at " + std::to_string(p.X) + "," + std::to_string(p.Y) + " clip " +
                                    std::to_string(p.Clip.left) + "," + std::to_string(p.Clip.top) + "," +
                                    std::to_string(p.Clip.right) + "," + std::to_string(p.Clip.bottom) + ": pixel " +
                                    std::to_string(fx) + "," + std::to_string(fy) + " is " + std::to_string(Pixel(fx, fy)) +
                                    ", not " + std::to_string(want);
                        Pixel(fx, fy) = Background(fx, fy);
                    }
                if (!fault.empty()) return fault;
            }
        return "";
    }

    // Every sprite of the table through every draw; the number compared.
    static int CompareTable() {
        int compared = 0;
        for (int id = 0; id < SpriteCount; ++id) {
            const SpriteEntry& entry = Sprites.Entries[id];
            if (!entry.Pixels || entry.Width == 0) continue;
            WalkedSprite sprite;
            EXPECT_TRUE(Walk(entry, sprite)) << "sprite " << id << " was stored though the walker refuses it";
            std::string fault = CompareDraws(id, sprite);
            EXPECT_EQ(fault, "");
            if (!fault.empty()) return compared;
            ++compared;
        }
        return compared;
    }
};

TEST_F(SpriteWalkDraw, EveryBuiltInSpriteDrawsAsTheWalkerReadsIt) {
    for (int set = 0; set < 3; ++set) ASSERT_GT(LoadSpriteSet(set), 0) << set;
    MakeFrame();
    EXPECT_GT(CompareTable(), 1000);
}

TEST_F(SpriteWalkDraw, CorpusSpritesThatPassTheCheckDrawAsTheWalkerReadsThem) {
    int compared = 0;
    for (const auto& file : std::filesystem::directory_iterator(GRIDWITCH_CORPUS "/container")) {
        std::ifstream in(file.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1u);
        ReleaseSprites();
        ASSERT_TRUE(InitSpriteTable());
        // The first byte of a corpus file is the fuzz target's choice of mode.
        LoadSpriteContainer(bytes.data() + 1, bytes.size() - 1);
        MakeFrame();
        compared += CompareTable();
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace gw
