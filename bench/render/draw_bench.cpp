// DrawSprite of the large built-in sprites, side by side with SDL2's RLE colour-key blit of
// the same pictures on 8-bit surfaces and with memcpy of their boxes row by row (the limit).
// Each reports the sprite box pixels it covers per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/sprite_table.h"
#include "bench_sprites.h"
#include "render/sprite_draw.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

#ifdef GRIDWITCH_WITH_SDL2
#include <SDL.h>
#endif

namespace gw {
namespace {

constexpr int FrameW = 1920, FrameH = 1080;
constexpr uint8_t TransparentKey = 0;  // a display colour that no sprite uses

struct BenchSprite {
    int Id, Width, Height, X, Y;
    std::vector<uint8_t> Box;  // decoded, TransparentKey where nothing is drawn
};

std::vector<BenchSprite> sprites;
long long boxPixels = 0;

// The picture is a series of two-byte headers, a count and an op: op 1 begins the next row, 3
// skips count pixels, 4 is followed by count pixels, 0 does nothing and any other op ends it.
// Skipped pixels keep TransparentKey from the fill. Because row starts at -1, a picture must begin
// a row before its first pixels, and its runs must fit within w by h.
std::vector<uint8_t> Decode(int id, int w, int h) {
    std::vector<uint8_t> box(static_cast<std::size_t>(w) * h, TransparentKey);
    const uint8_t* p = Sprites.Entries[id].Pixels;
    int row = -1, column = 0;
    for (;;) {
        int count = p[0], op = p[1];
        p += 2;
        if (op == 1) {
            ++row;
            column = 0;
        } else if (op == 3) {
            column += count;
        } else if (op == 4) {
            std::memcpy(&box[static_cast<std::size_t>(row) * w + column], p, count);
            column += count;
            // Runs are padded to an even length: after 5 pixels p moves on by 6, after 4 by 4.
            p += count + (count & 1);
        } else if (op != 0) {
            break;
        }
    }
    return box;
}

// The large sprites (ZoomLevel 2) of at least 48 rows, placed strictly inside the frame.
void PrepareSprites() {
    // The benchmarks share one frame, one sprite list and one boxPixels, so whichever runs first
    // prepares them and the others return here.
    static bool done = false;
    if (done) return;
    done = true;
    if (!LoadBenchSprites()) {
        std::fprintf(stderr, "no built-in sprites\n");
        std::exit(1);
    }
    ActiveSettings.HideDesktop = true;
    CreateFrameBuffers(FrameW, FrameH, !ActiveSettings.HideDesktop);
    int x = 8, y = 8, rowHeight = 0;
    for (int id = 1000; id < SpriteCount; ++id) {
        int w = SpriteWidth(id), h = SpriteHeight(id);
        if (w == 0 || h < 48) continue;
        // Sprites fill the frame in rows. With x at 1800 a sprite 120 wide would need 1928
        // columns, so it starts a new row at x 8, below the tallest sprite of the last one.
        if (x + w + 8 > FrameW) {
            x = 8;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        // A full frame is started again from the top, so later sprites may overlap earlier ones
        // and the drawing order decides which pixels remain.
        if (y + h + 8 > FrameH) y = 8;
        sprites.push_back({id, w, h, x, y, Decode(id, w, h)});
        boxPixels += static_cast<long long>(w) * h;
        x += w + 4;
        if (h > rowHeight) rowHeight = h;
    }
}

void BM_DrawSprite(benchmark::State& state) {
    PrepareSprites();
    SetDrawTarget(Buffers.Frame.PixelOrigin, Buffers.Frame.RowStep, {3, 1, FrameW + 5, FrameH + 3});
    for (auto _ : state) {
        for (const BenchSprite& s : sprites) DrawSprite(s.Id, s.X, s.Y);
        benchmark::ClobberMemory();
    }
    // Whole boxes are counted, transparent pixels included, so the three benchmarks' rates can be
    // compared although they write different numbers of pixels.
    state.SetBytesProcessed(state.iterations() * boxPixels);
    state.counters["sprites"] = static_cast<double>(sprites.size());
}
BENCHMARK(BM_DrawSprite);

void BM_MemcpyBoxes(benchmark::State& state) {
    PrepareSprites();
    for (auto _ : state) {
        // The key pixels are copied as well, so this leaves another picture than DrawSprite does.
        for (const BenchSprite& s : sprites)
            for (int r = 0; r < s.Height; ++r)
                std::memcpy(BufferPixel(Buffers.Frame, s.X, s.Y + r), &s.Box[static_cast<std::size_t>(r) * s.Width], s.Width);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * boxPixels);
}
BENCHMARK(BM_MemcpyBoxes);

#ifdef GRIDWITCH_WITH_SDL2
void BM_Sdl2RleBlit(benchmark::State& state) {
    PrepareSprites();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, FrameW + 8, FrameH + 4, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Palette* palette = SDL_AllocPalette(256);
    // The frame and all the sprite surfaces share one palette, so SDL copies the indices without
    // mapping colours.
    SDL_SetSurfacePalette(frame, palette);
    std::vector<SDL_Surface*> surfaces;
    for (const BenchSprite& s : sprites) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.Width, s.Height, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(surface, palette);
        // SDL may pad its rows, so each one is placed by pitch. The pixels have to be in place
        // before the first blit encodes them.
        for (int r = 0; r < s.Height; ++r)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + r * surface->pitch, &s.Box[static_cast<std::size_t>(r) * s.Width], s.Width);
        SDL_SetColorKey(surface, SDL_TRUE, TransparentKey);
        SDL_SetSurfaceRLE(surface, 1);
        surfaces.push_back(surface);
    }
    // The first blit codes each surface; it is not part of what is measured. It also shows that
    // both draws leave the same pixels, so that the figures compare like with like.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // SDL writes the clipped rectangle back into its argument, so each blit gets a new one.
        SDL_Rect to = {sprites[i].X, sprites[i].Y, 0, 0};
        SDL_BlitSurface(surfaces[i], nullptr, frame, &to);
    }
    ClearToBackground({0, 0, FrameW + 8, FrameH + 4});
    // Pixels that no sprite covers must equal those of the SDL frame, which starts out zeroed.
    for (int y = 0; y < FrameH + 4; ++y) std::memset(BufferPixel(Buffers.Frame, 0, y), TransparentKey, FrameW + 8);
    SetDrawTarget(Buffers.Frame.PixelOrigin, Buffers.Frame.RowStep, {0, 0, FrameW + 8, FrameH + 4});
    for (const BenchSprite& s : sprites) DrawSprite(s.Id, s.X, s.Y);
    for (int y = 0; y < FrameH + 4; ++y)
        if (std::memcmp(BufferPixel(Buffers.Frame, 0, y), static_cast<uint8_t*>(frame->pixels) + y * frame->pitch, FrameW + 8) != 0) {
            // After this call the timed loop runs no iterations, but the surfaces are still freed
            // below.
            state.SkipWithError("SDL2 and DrawSprite leave different pixels");
            break;
        }
    for (auto _ : state) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            SDL_Rect to = {sprites[i].X, sprites[i].Y, 0, 0};
            SDL_BlitSurface(surfaces[i], nullptr, frame, &to);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * boxPixels);
    state.counters["rle"] = SDL_HasSurfaceRLE(surfaces[0]) ? 1 : 0;
    for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
    SDL_FreeSurface(frame);
    SDL_FreePalette(palette);
}
BENCHMARK(BM_Sdl2RleBlit);
#endif

}  // namespace
}  // namespace gw
