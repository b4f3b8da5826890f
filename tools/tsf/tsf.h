// gridwitch-tsf: tile-set files to PNG pictures and back, and a plain-spoken check of a file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/container_writer.h"

namespace gw {

// A sprite as pictures hold it: width x height palette indices, rows from the top, with
// TransparentPixel where the sprite leaves the frame alone.
struct SpritePicture {
    int Width = 0;
    int Height = 0;
    std::vector<int16_t> Pixels;
};

// Decodes run-length pixel data; the data must be well formed for the given size.
SpritePicture DecodeSprite(const uint8_t* data, std::size_t size, int width, int height);

// The colours pictures are written in and matched against: the program palette as the saver
// sets it up on a display without a hardware palette.
void SetUpProgramColours();
// The program colour nearest to a colour, never a static or an animated entry.
uint8_t NearestProgramColour(uint8_t red, uint8_t green, uint8_t blue);

// Writes an 8-bit indexed PNG in the program palette; transparent pixels are an index the
// sprite does not use, marked see-through. Written beside path and renamed into place.
bool WriteSpritePng(const std::string& path, const SpritePicture& sprite, std::string& error);
// Reads a PNG as a sprite. An indexed picture keeps each index whose palette colour is the
// program's colour of that index (so animated colours survive); every other colour, and every
// pixel of a full-colour picture, becomes the nearest program colour. Pixels less than half
// opaque are transparent.
bool ReadSpritePng(const std::string& path, SpritePicture& sprite, std::string& error);

// A whole tile-set file ("TSFF" ... "TWFG", one "TILE" chunk of "SHAP" sub-chunks, all of even
// length) holding the sprites in the order given.
std::vector<uint8_t> BuildTileSetFile(const std::vector<ContainerSprite>& sprites);
// Writes bytes as the file at path, whole or not at all (see files/atomic_write.h); on failure
// nothing new is left at path and error says why.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadFileWhole(const std::string& path, std::vector<uint8_t>& bytes);

// What is wrong with a sprite's run-length pixel data, in words; empty when the saver's
// loaders accept it.
std::string DescribeSpriteFault(const uint8_t* data, std::size_t size, int width, int height);

struct TileSetReport {
    std::vector<std::string> Lines;  // one per sub-chunk, and the file's own problems
    int Sprites = 0;
    int BadSprites = 0;
    int FileProblems = 0;  // faults outside the sprites that change what the saver loads
};
// Walks a tile-set file as the saver's loader walks it and describes every sub-chunk.
TileSetReport CheckTileSet(const std::vector<uint8_t>& bytes);

// The sprite's file name in a folder of pictures: its id as four digits, ".png".
std::string SpritePictureName(int id);
// The sprite id a picture's file name gives, or -1 when the name is not an id 0..1499 and ".png".
int SpriteIdFromName(const std::string& name);

// The commands; each returns the program's exit status and writes its messages to out and err.
int UnpackTileSetFile(const std::string& file, const std::string& dir, std::FILE* out, std::FILE* err);
int UnpackBuiltinSets(const std::string& dir, std::FILE* out, std::FILE* err);
int PackPictures(const std::string& dir, const std::string& file, std::FILE* out, std::FILE* err);
int CheckTileSetFile(const std::string& file, std::FILE* out, std::FILE* err);

}  // namespace gw
