#include "tools/sim/timelapse.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "assets/colour_cycling.h"
#include "assets/desktop_capture.h"
#include "assets/palette.h"
#include "platform/null/null_display.h"
#include "png/png_file.h"
#include "render/frame_buffers.h"
#include "tools/sim/picture_scale.h"

namespace gw {

TimelapseState Timelapse = {};
DesktopRgbPicture SimDesktop = {0, 0, {}};

namespace {

constexpr int LargestPictureSide = 16384;

constexpr int ProgressBarWidth = 32;

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<std::FILE*>(gif->UserData);
    if (std::fwrite(bytes, 1, static_cast<std::size_t>(length), file) != static_cast<std::size_t>(length)) {
        if (!Timelapse.WriteFailed) Timelapse.Error = std::strerror(errno ? errno : EIO);
        Timelapse.WriteFailed = true;
        return 0;
    }
    return length;
}

bool SameColour(const ColourQuad& a, const ColourQuad& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

bool SameColours(const ColourQuad* a, const ColourQuad* b) {
    for (int i = 0; i < 256; ++i)
        if (!SameColour(a[i], b[i])) return false;
    return true;
}

ColorMapObject* MakeColourMap(const ColourQuad* colours) {
    GifColorType entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {colours[i].Red, colours[i].Green, colours[i].Blue};
    return GifMakeMapObject(256, entries);
}

const uint8_t* VisibleRow(int y) { return BufferPixel(Buffers.Frame, FrameOriginX, FrameOriginY + y); }

// The visible frame as W x H indices, rows from the top.
void CopyVisibleFrame(std::vector<uint8_t>& pixels) {
    for (int y = 0; y < Timelapse.Height; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * Timelapse.Width], VisibleRow(y),
                    static_cast<std::size_t>(Timelapse.Width));
}

// Viewers loop a time-lapse for as long as it is shown.
bool PutLoopExtension(GifFileType* gif) {
    static const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof name, name) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrameControl(GifFileType* gif, int transparent) {
    GraphicsControlBlock control = {DISPOSE_DO_NOT, false, TimelapseFrameDelay, transparent};
    GifByteType bytes[4];
    std::size_t length = EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes) == GIF_OK;
}

// Colours packed into one word each, so that "does this pixel look different" is one compare
// whether or not its index changed.
void PackColours(const ColourQuad* colours, uint32_t packed[256]) {
    for (int i = 0; i < 256; ++i)
        packed[i] = (uint32_t{colours[i].Red} << 16) | (uint32_t{colours[i].Green} << 8) | colours[i].Blue;
}

// Marks (1) the pixels that look different, notes the indices they show now in `used`, and
// returns their bounding rectangle.
Rect MarkChangedPixels(const uint8_t* before, const uint32_t* beforeRgb, const uint8_t* after, const uint32_t* afterRgb,
                       int width, int height, uint8_t* marks, uint8_t used[257]) {
    Rect area = {width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * width;
        const uint8_t* b = before + row;
        const uint8_t* a = after + row;
        uint8_t* m = marks + row;
        uint8_t any = 0;
        for (int x = 0; x < width; ++x) {
            uint8_t changed = beforeRgb[b[x]] != afterRgb[a[x]];
            m[x] = changed;
            any |= changed;
            // Stores only, no read: unchanged pixels all land in the spare slot 256.
            used[changed ? a[x] : 256] = 1;
        }
        if (!any) continue;
        int first = static_cast<int>(static_cast<const uint8_t*>(std::memchr(m, 1, static_cast<std::size_t>(width))) - m);
        int last = width - 1;
        while (!m[last]) --last;
        if (first < 0) continue;
        if (first < area.left) area.left = first;
        if (last + 1 > area.right) area.right = last + 1;
        if (y < area.top) area.top = y;
        area.bottom = y + 1;
    }
    if (area.right <= area.left) return {0, 0, 0, 0};
    return area;
}

void DrawProgress(long long done, long long total) {
    if (!Timelapse.Progress || total <= 0) return;
    int perMille = static_cast<int>(done * 1000 / total);
    if (perMille == Timelapse.ProgressShown) return;
    Timelapse.ProgressShown = perMille;
    std::fprintf(stderr, "\r%s", ProgressLine(done, total, ProgressBarWidth).c_str());
    std::fflush(stderr);
}

void ClearProgress() {
    if (!Timelapse.Progress || Timelapse.ProgressShown < 0) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    Timelapse.ProgressShown = -1;
}

// Closes the GIF; the file under it stays open for FinishAtomicWrite or AbandonAtomicWrite.
void CloseGif() {
    if (Timelapse.Gif) {
        int error = 0;
        if (EGifCloseFile(Timelapse.Gif, &error) != GIF_OK) Timelapse.WriteFailed = true;
        Timelapse.Gif = nullptr;
    }
}

}  // namespace

Rect ChangedArea(const uint8_t* before, const ColourQuad* beforeColours, const uint8_t* after,
                 const ColourQuad* afterColours, int width, int height) {
    uint32_t beforeRgb[256], afterRgb[256];
    PackColours(beforeColours, beforeRgb);
    PackColours(afterColours, afterRgb);
    std::vector<uint8_t> marks(static_cast<std::size_t>(width) * height);
    uint8_t used[257] = {};
    return MarkChangedPixels(before, beforeRgb, after, afterRgb, width, height, marks.data(), used);
}

std::string ProgressLine(long long done, long long total, int width) {
    if (total <= 0) total = 1;
    if (done > total) done = total;
    int filled = static_cast<int>(done * width / total);
    std::string line = "gridwitch-sim: [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(width - filled), '.');
    char tail[64];
    std::snprintf(tail, sizeof tail, "] %3d%%  step %lld of %lld", static_cast<int>(done * 100 / total), done, total);
    return line + tail;
}

bool BeginTimelapse(const std::string& path, long long every, long long lastStep, int stepInterval,
                    bool progress, int scale) {
    AbandonTimelapse();
    if (scale < 1) scale = 1;
    if (!Buffers.Frame.Memory || Buffers.W <= 0 || Buffers.H <= 0 || Buffers.W * scale > 65535 ||
        Buffers.H * scale > 65535)
        return false;
    // A folder in the way would only be found once the whole time-lapse is made.
    Timelapse.Path = path;
    Timelapse.Error.clear();
    Timelapse.Width = Buffers.W;
    Timelapse.Height = Buffers.H;
    Timelapse.Scale = scale;
    Timelapse.Every = every < 1 ? 1 : every;
    Timelapse.LastStep = lastStep;
    Timelapse.StepInterval = stepInterval;
    Timelapse.CycleClock = 0;
    Timelapse.Frames = 0;
    Timelapse.WriteFailed = false;
    Timelapse.Progress = progress;
    Timelapse.ProgressShown = -1;
    if (!BeginAtomicWrite(Timelapse.Output, path, 0666, Timelapse.Error)) return false;
    int error = 0;
    Timelapse.Gif = EGifOpen(Timelapse.Output.File, WriteToFile, &error);
    if (!Timelapse.Gif) {
        AbandonTimelapse();
        Timelapse.Error = "the GIF writer could not start";
        return false;
    }
    EGifSetGifVersion(Timelapse.Gif, true);
    std::memcpy(Timelapse.GlobalColours, ColourTable, sizeof Timelapse.GlobalColours);
    ColorMapObject* global = MakeColourMap(Timelapse.GlobalColours);
    bool ok = global && EGifPutScreenDesc(Timelapse.Gif, Timelapse.Width * scale, Timelapse.Height * scale, 8, 0, global) == GIF_OK &&
              PutLoopExtension(Timelapse.Gif);
    GifFreeMapObject(global);
    const std::size_t pixels = static_cast<std::size_t>(Timelapse.Width) * Timelapse.Height;
    Timelapse.Shown.assign(pixels, 0);
    Timelapse.Now.assign(pixels, 0);
    Timelapse.Marks.assign(pixels, 0);
    if (!ok || !AddTimelapseFrame()) {
        AbandonTimelapse();
        return false;
    }
    DrawProgress(0, lastStep);
    return true;
}

namespace {

// The rectangle of the frame in Now that looks different from what is shown, its pixels marked
// in Marks and the indices they show now in `used`.
Rect FindChangedArea(uint8_t used[257]) {
    const int width = Timelapse.Width, height = Timelapse.Height;
    if (Timelapse.Frames == 0) {
        // The first frame is drawn over nothing: all of it is new.
        std::fill(Timelapse.Marks.begin(), Timelapse.Marks.end(), uint8_t{1});
        for (uint8_t v : Timelapse.Now) used[v] = 1;
        return {0, 0, width, height};
    }
    uint32_t shownRgb[256], nowRgb[256];
    PackColours(Timelapse.ShownColours, shownRgb);
    PackColours(ColourTable, nowRgb);
    Rect area = MarkChangedPixels(Timelapse.Shown.data(), shownRgb, Timelapse.Now.data(), nowRgb, width, height,
                                  Timelapse.Marks.data(), used);
    // A frame in which nothing moved still holds its place in time: one unchanged pixel.
    return IsRectEmpty(area) ? Rect{0, 0, 1, 1} : area;
}

// The lowest index that no changed pixel uses, or NO_TRANSPARENT_COLOR when they use all 256.
int FreeIndex(const uint8_t used[257]) {
    for (int i = 0; i < 256; ++i)
        if (!used[i]) return i;
    return NO_TRANSPARENT_COLOR;
}

// The rectangle's rows: changed pixels as they are, the others see-through.
bool PutFrameRows(const Rect& area, int transparent) {
    const int areaWidth = area.right - area.left;
    // Without a free index every pixel of the rectangle is written as it is.
    const uint8_t hole = transparent == NO_TRANSPARENT_COLOR ? 0 : static_cast<uint8_t>(transparent);
    const uint8_t keepAll = transparent == NO_TRANSPARENT_COLOR ? 0xff : 0;
    const int scale = Timelapse.Scale;
    Timelapse.Rows.resize(static_cast<std::size_t>(areaWidth) * (scale + 1));
    uint8_t* out = Timelapse.Rows.data();
    // The enlarged row goes after the row as the frame has it.
    uint8_t* enlarged = scale == 1 ? out : out + areaWidth;
    for (int y = area.top; y < area.bottom; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * Timelapse.Width + area.left;
        const uint8_t* now = &Timelapse.Now[row];
        const uint8_t* marks = &Timelapse.Marks[row];
        for (int x = 0; x < areaWidth; ++x) {
            uint8_t keep = static_cast<uint8_t>(-marks[x]) | keepAll;
            out[x] = static_cast<uint8_t>((now[x] & keep) | (hole & ~keep));
        }
        if (scale != 1) EnlargeRow(out, areaWidth, scale, enlarged);
        for (int copy = 0; copy < scale; ++copy)
            if (EGifPutLine(Timelapse.Gif, enlarged, areaWidth * scale) != GIF_OK) return false;
    }
    return true;
}

bool PutFrame(const Rect& area, int transparent) {
    ColorMapObject* local = SameColours(ColourTable, Timelapse.GlobalColours) ? nullptr : MakeColourMap(ColourTable);
    // giflib forgets the previous frame's colour map, without freeing it, when a frame has none.
    if (!local && Timelapse.Gif->Image.ColorMap) {
        GifFreeMapObject(Timelapse.Gif->Image.ColorMap);
        Timelapse.Gif->Image.ColorMap = nullptr;
    }
    bool ok = PutFrameControl(Timelapse.Gif, transparent) &&
              EGifPutImageDesc(Timelapse.Gif, area.left * Timelapse.Scale, area.top * Timelapse.Scale,
                               (area.right - area.left) * Timelapse.Scale, (area.bottom - area.top) * Timelapse.Scale,
                               false, local) == GIF_OK &&
              PutFrameRows(area, transparent);
    if (local) GifFreeMapObject(local);
    return ok;
}

}  // namespace

bool AddTimelapseFrame() {
    if (!Timelapse.Gif || Timelapse.WriteFailed) return false;
    CopyVisibleFrame(Timelapse.Now);
    // Unchanged pixels inside the rectangle are left transparent (they compress to nearly
    // nothing), in an index that no changed pixel of this frame uses.
    uint8_t used[257] = {};
    Rect area = FindChangedArea(used);
    if (!PutFrame(area, FreeIndex(used)) || Timelapse.WriteFailed) {
        Timelapse.WriteFailed = true;
        return false;
    }
    // Every pixel now shows its current index in the current colours: the unchanged ones look
    // the same either way.
    Timelapse.Shown.swap(Timelapse.Now);
    std::memcpy(Timelapse.ShownColours, ColourTable, sizeof Timelapse.ShownColours);
    ++Timelapse.Frames;
    return true;
}

bool TimelapseAfterStep(long long step) {
    if (!Timelapse.Gif || Timelapse.WriteFailed) return false;
    // The palette thread cycles every 100 ms while the city thread steps every StepInterval.
    Timelapse.CycleClock += Timelapse.StepInterval;
    while (Timelapse.CycleClock >= CycleIntervalMs) {
        CycleColours();
        Timelapse.CycleClock -= CycleIntervalMs;
    }
    if (step % Timelapse.Every == 0 || step == Timelapse.LastStep) {
        if (!AddTimelapseFrame()) return false;
    }
    DrawProgress(step, Timelapse.LastStep);
    return true;
}

bool FinishTimelapse() {
    if (!Timelapse.Gif) return false;
    ClearProgress();
    CloseGif();
    bool done = false;
    if (Timelapse.WriteFailed) {
        if (Timelapse.Error.empty()) Timelapse.Error = std::strerror(errno ? errno : EIO);
        AbandonAtomicWrite(Timelapse.Output);
    } else {
        done = FinishAtomicWrite(Timelapse.Output, Timelapse.Error);
    }
    Timelapse.Shown.clear();
    Timelapse.Now.clear();
    Timelapse.Marks.clear();
    Timelapse.Rows.clear();
    return done;
}

void AbandonTimelapse() {
    ClearProgress();
    CloseGif();
    AbandonAtomicWrite(Timelapse.Output);
    Timelapse.Shown.clear();
    Timelapse.Now.clear();
    Timelapse.Marks.clear();
    Timelapse.Rows.clear();
    Timelapse.WriteFailed = false;
}

bool ReadDesktopPicture(const std::string& path) {
    SimDesktop = {0, 0, {}};
    const PngLimits limits = {LargestPictureSide, LargestPictureSide,
                              std::size_t{LargestPictureSide} * LargestPictureSide * 3};
    PngPicture picture;
    std::string error;
    // Transparent parts of a picture are shown over black, as a desktop has no holes.
    if (!ReadPng(path, limits, PngLayout::RgbOnBlack, picture, error)) return false;
    SimDesktop = {picture.Width, picture.Height, std::move(picture.Pixels)};
    return true;
}

void UseCaptureDisplayPalette(bool on) {
    PaletteEntry entries[256];
    BuildCaptureColours(&SimDesktop, entries);
    NullPlatformSetDisplayPalette(entries, on ? 256 : 0);
}

void CaptureDesktopPicture() {
    PixelBuffer& background = Buffers.Background;
    if (!background.PixelOrigin) return;
    ReduceDesktopPicture(SimDesktop, 1, Palettes.SystemPaletteCopy.Entries, BackgroundViewOf(Buffers));
    FitDesktopColours(background.PixelOrigin, Buffers.W, Buffers.H, background.RowStep);
}

}  // namespace gw
