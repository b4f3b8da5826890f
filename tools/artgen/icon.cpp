// The program icon: a glass tower beside a red-roofed house on a green diamond.
#include "tools/artgen/build.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"

namespace gw::art {
namespace {

// Draws the program icon at three sizes and packs the results into one ICO file in memory.
// BuildIcon renders each size afresh through IconPicture, so small icons are not scaled copies,
// and IconImage turns each palette picture into a 32-bit bitmap with a transparency mask. The
// images must all exist before the directory is written, because each entry records its image's
// length and offset.
Picture IconPicture(int size) {
    Scene scene;
    scene.TileW = (size * 3 / 4) / 4 * 4;  // a diamond narrower than the icon leaves room to rise
    scene.TileH = scene.TileW / 2;
    scene.Shadows = true;
    Build b(scene);
    b.Ground(GroundKind::Grass, lawn::Fill, lawn::Fleck, lawn::Shade);
    Wall w;
    w.Kind = WallKind::Curtain;
    w.Storey = 4;
    w.GlassLeft = 85;
    w.GlassRight = 88;
    w.Accent = 83;
    // The tower fills the square above the diamond, its tip one pixel below the top edge.
    float tall = (size - scene.TileH - 4) / b.F;
    // Dividing by F turns pixels into scene units, so the concrete cap stays two pixels high at
    // each size. At 32 the tower rises 32 - 12 - 4 = 16 pixels.
    b.Box(1.5f, 1, 4.5f, 4, 0, tall - 2 / b.F, ramp::Glass, w);
    b.Box(1, 0.5f, 5, 4.5f, tall - 2 / b.F, tall, ramp::Concrete);
    b.Box(4.5f, 4.5f, 7, 7, 0, 6, ramp::Cream);
    b.Add(ShapeKind::GableU, 4.2f, 4.2f, 7.3f, 7.3f, 6, 6.5f, ramp::RedRoof, 4);
    Picture pic = RenderScene(scene);
    // Centre it in a square image, standing on the bottom.
    Picture out;
    out.Width = size;
    out.Height = size;
    out.Pixels.assign(static_cast<std::size_t>(size) * size, TransparentPixel);
    // dy goes negative when the render is taller than the icon; the test below then drops its top
    // rows.
    int dx = (size - pic.Width) / 2, dy = size - pic.Height;
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x)
            if (y + dy >= 0 && x + dx >= 0 && x + dx < size) out.At(x + dx, y + dy) = pic.At(x, y);
    return out;
}

void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back((v >> (8 * i)) & 0xFF);
}

std::vector<uint8_t> IconImage(const Picture& pic) {
    const int n = pic.Width;
    // Mask rows hold one bit per pixel, padded to four bytes: 16 pixels take 4 bytes, 48 take 8.
    const int maskStride = (n + 31) / 32 * 4;
    std::vector<uint8_t> o;
    Put32(o, 40);
    Put32(o, n);
    Put32(o, n * 2);  // colour rows and mask rows
    Put16(o, 1);
    Put16(o, 32);
    Put32(o, 0);
    Put32(o, n * n * 4 + maskStride * n);
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    // Bitmap rows run bottom to top, with bytes in blue, green, red, alpha order.
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            int c = pic.At(x, y);
            uint32_t rgb = c < 0 ? 0 : ProgramColours[c];
            o.push_back(rgb & 0xFF);
            o.push_back((rgb >> 8) & 0xFF);
            o.push_back((rgb >> 16) & 0xFF);
            o.push_back(c < 0 ? 0 : 255);
        }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        // A set bit means transparent, leftmost pixel in the high bit: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < n; ++x)
            if (pic.At(x, y) < 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        o.insert(o.end(), row.begin(), row.end());
    }
    return o;
}

}  // namespace

std::vector<uint8_t> BuildIcon() {
    const int sizes[3] = {16, 32, 48};
    std::vector<std::vector<uint8_t>> images;
    for (int s : sizes) images.push_back(IconImage(IconPicture(s)));
    std::vector<uint8_t> o;
    Put16(o, 0);
    Put16(o, 1);
    Put16(o, 3);
    // The first image follows the 6-byte header and three 16-byte entries, at 54; the 16-pixel
    // image takes 40 + 1024 + 64 = 1128 bytes, so the next starts at 1182.
    uint32_t offset = 6 + 16 * 3;
    for (int i = 0; i < 3; ++i) {
        o.push_back(static_cast<uint8_t>(sizes[i]));
        o.push_back(static_cast<uint8_t>(sizes[i]));
        o.push_back(0);
        o.push_back(0);
        Put16(o, 1);
        Put16(o, 32);
        Put32(o, static_cast<uint32_t>(images[i].size()));
        Put32(o, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    // Keep the directory's order here, or the offsets point at the wrong images.
    for (auto& img : images) o.insert(o.end(), img.begin(), img.end());
    return o;
}

}  // namespace gw::art
