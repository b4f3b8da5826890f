/*
 * Turns a set number into the bytes of one sprite container. The set's id list fixes which sprites
 * are drawn and in what order; each is drawn, encoded and checked before the container is written
 * with a closing entry. Sprite ids are 500 times the size plus the tile id, so 1200 is tile 200 at
 * the largest size.
 */
#include "tools/artgen/sets.h"

#include <stdexcept>
#include <string>

#include "assets/container_writer.h"
#include "tools/artgen/art.h"

namespace gw::art {
namespace {

void AddRange(std::vector<int>& ids, int first, int last) {
    for (int id = first; id <= last; ++id) ids.push_back(id);
}

bool IsLandmark(int t) {
    return (t >= 200 && t <= 220) || t == 235 || t == 238 || t == 239 || (t >= 243 && t <= 245) || t == 248 ||
           t == 249 || (t >= 251 && t <= 255);
}

}  // namespace

// Expects a tile id below 500, so a sprite id has to be reduced first: 1492 lies in none of these
// ranges, but 1492 % 500 = 492 does.
bool IsShownTile(int t) {
    return (t >= 1 && t <= 4) || (t >= 6 && t <= 12) || (t >= 29 && t <= 30) || (t >= 35 && t <= 43) || (t >= 112 && t <= 197) ||
           IsLandmark(t) || t == 284 || (t >= 291 && t <= 296) || (t >= 396 && t <= 409) || t == 492;
}

// Each branch appends in ascending order without repeats; a set number other than 0, 1 or 2 yields
// an empty list.
std::vector<int> SetSpriteIds(int set) {
    std::vector<int> ids;
    if (set == 0) {
        const int ranges[][2] = {{1001, 1013}, {1029, 1030}, {1035, 1043}, {1112, 1197}, {1200, 1220},
                                 {1235, 1235}, {1238, 1239}, {1243, 1245}, {1247, 1249}, {1251, 1357},
                                 {1359, 1359}, {1361, 1369}, {1371, 1374}, {1376, 1379}, {1381, 1389},
                                 {1391, 1499}};
        for (auto& r : ranges) AddRange(ids, r[0], r[1]);
    } else if (set == 1) {
        const int ranges[][2] = {{1, 13},     {29, 30},   {35, 43},   {112, 197}, {200, 220}, {235, 235},
                                 {238, 239},  {243, 245}, {247, 249}, {251, 359}, {361, 363}, {369, 369},
                                 {371, 373},  {382, 389}, {391, 426}, {450, 499}, {501, 513}, {529, 530},
                                 {535, 543},  {612, 697}, {708, 720}, {735, 735}, {738, 739}, {743, 745},
                                 {747, 749},  {756, 859}, {861, 863}, {869, 869}, {871, 873}, {882, 889},
                                 {891, 998}};
        for (auto& r : ranges) AddRange(ids, r[0], r[1]);
    } else if (set == 2) {
        // The medium sprites that set 1 lacks, 700 included so that the one-cell landmark
        // shows at the medium size too.
        AddRange(ids, 700, 707);
        AddRange(ids, 750, 755);
    }
    return ids;
}

int SetClosingId(int set) {
    // Ids no set draws, so that a closing entry never blanks a real sprite.
    if (set == 0) return 1000;
    if (set == 1) return 999;
    return 500;
}

std::vector<uint8_t> BuildSpriteSet(int set) {
    std::vector<ContainerSprite> sprites;
    for (int id : SetSpriteIds(set)) {
        Picture pic = DrawSpriteById(id);
        ContainerSprite s;
        s.Id = static_cast<uint16_t>(id);
        s.Width = static_cast<uint16_t>(pic.Width);
        s.Height = static_cast<uint16_t>(pic.Height);
        s.Data = EncodeSprite(pic.Pixels.data(), pic.Width, pic.Height);
        // An empty encoding or a picture taller than 235 rows stops the whole set, so no container
        // is returned with a sprite missing.
        if (s.Data.empty() || pic.Height > 235) throw std::runtime_error("sprite " + std::to_string(id) + " cannot be coded");
        sprites.push_back(std::move(s));
    }
    int closing = SetClosingId(set);
    // Only set 1 gives its closing entry a size: the tile's width, and half of it as height. The
    // other sets pass zero for both.
    int w = set == 1 ? TileWidthOf(closing) : 0;
    return WriteContainer(sprites, static_cast<uint16_t>(closing), static_cast<uint16_t>(w / 2),
                          static_cast<uint16_t>(w));
}

}  // namespace gw::art
