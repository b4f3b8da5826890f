// gridwitch-tsf's commands: unpack, pack and check.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "assets/palette.h"
#include "assets/sprite_table.h"
#include "assets/tileset_file.h"
#include "settings/settings.h"
#include "tools/tsf/tsf.h"

namespace gw {

namespace {

// Larger files are no tile set the saver could hold; check refuses to read them whole.
constexpr std::uintmax_t LargestTileSetFile = 256u << 20;

namespace fs = std::filesystem;

// "1 problem", "2 problems", "0 problems".
std::string Counted(int count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// The sprite table and the palette as the saver sets them up, torn down on leaving.
struct SpriteSession {
    // Leaves the program colours, the tile-set name and the sprite table set up in shared globals,
    // so only one session may live at a time. A failed InitSpriteTable is merely recorded in
    // Ready, which callers must test before they load anything.
    explicit SpriteSession(const std::string& tilesetName) {
        SetUpProgramColours();
        // strncat appends at the terminator it finds, so zeroing the first byte makes it replace
        // the old name. It also ends the text itself, after at most TilesetNameSize - 1
        // characters.
        ActiveSettings.TilesetName[0] = 0;
        std::strncat(ActiveSettings.TilesetName, tilesetName.c_str(), TilesetNameSize - 1);
        Ready = InitSpriteTable();
    }
    // Runs even when Ready is false, because the constructor still completed; that is why the
    // early returns in the unpack functions need no clean-up of their own.
    ~SpriteSession() {
        ReleaseSprites();
        ReleasePalettes();
        ActiveSettings.TilesetName[0] = 0;
    }
    bool Ready = false;
};

// The error from create_directories is not looked at: what counts is whether a folder is there
// afterwards. An existing folder therefore passes, while a plain file of that name fails.
bool MakeFolder(const std::string& dir, std::FILE* err) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(err, "gridwitch-tsf: unpack: cannot make the folder '%s'\n", dir.c_str());
        return false;
    }
    return true;
}

// Writes every sprite the table holds; the exit status.
int WriteTablePictures(const std::string& dir, std::FILE* out, std::FILE* err) {
    int written = 0;
    for (int id = 0; id < SpriteCount; ++id) {
        const SpriteEntry& entry = Sprites.Entries[id];
        // Ids without a sprite are passed over silently, since a table need not be full.
        if (!entry.Pixels) continue;
        // A sprite may be 0 pixels wide and draw nothing; a picture cannot.
        if (entry.Width == 0) {
            // Only a notice: the sprite is not counted as written, and the exit status can still
            // be 0.
            std::fprintf(err, "gridwitch-tsf: unpack: sprite %d is 0 pixels wide; no picture of it\n", id);
            continue;
        }
        // Every stored sprite passed the loaders' check, so its length can be walked out.
        std::size_t length = WellFormedSpriteLength(entry.Pixels, SIZE_MAX, entry.Width, entry.Height);
        SpritePicture picture = DecodeSprite(entry.Pixels, length, entry.Width, entry.Height);
        std::string path = (fs::path(dir) / SpritePictureName(id)).string();
        std::string error;
        // The first picture that cannot be written ends the whole run with status 2. Pictures
        // written before it stay in the folder.
        if (!WriteSpritePng(path, picture, error)) {
            std::fprintf(err, "gridwitch-tsf: unpack: %s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        ++written;
    }
    std::fprintf(out, "wrote %d sprite picture%s to %s\n", written, written == 1 ? "" : "s", dir.c_str());
    return 0;
}

// The first row of a picture that cannot be coded within a row start's 253 bytes, or -1.
int RowTooLong(const SpritePicture& picture) {
    // Codes each row alone as a sprite one row high; an empty result marks the row that does not
    // fit. Rows count from 0, so in a picture 40 pixels wide row 3 starts at index 120.
    for (int y = 0; y < picture.Height; ++y)
        if (EncodeSprite(&picture.Pixels[static_cast<std::size_t>(y) * picture.Width], picture.Width, 1).empty())
            return y;
    return -1;
}

// A picture as a sprite ready to be packed; false with the reason.
bool MakeSprite(int id, const SpritePicture& picture, ContainerSprite& sprite, std::string& error) {
    if (picture.Height < 2) {
        error = "it is 1 pixel high; the saver leaves sprites under 2 rows out";
        return false;
    }
    // The whole picture is coded in one go, and an empty result means that it failed. Only then
    // does RowTooLong code it again row by row, to find the number for the message.
    sprite.Data = EncodeSprite(picture.Pixels.data(), picture.Width, picture.Height);
    if (sprite.Data.empty()) {
        error = "row " + std::to_string(RowTooLong(picture)) +
                " needs more than the 253 bytes a sprite row may hold; make the picture narrower or its "
                "see-through parts fewer";
        return false;
    }
    sprite.Id = static_cast<uint16_t>(id);
    sprite.Width = static_cast<uint16_t>(picture.Width);
    sprite.Height = static_cast<uint16_t>(picture.Height);
    // Tests the freshly coded bytes against the picture's own size, so that data the check rejects
    // is reported here and never joins the sprites to be packed.
    if (!IsWellFormedSprite(sprite.Data.data(), sprite.Data.size(), picture.Width, picture.Height)) {
        error = "it does not code into well-formed sprite data";
        return false;
    }
    return true;
}

// The sprite pictures in a folder by id; false with messages written when any name is wrong.
bool ListPictures(const std::string& dir, std::map<int, std::string>& pictures, std::FILE* err) {
    // Once false it stays false, but the scan goes on, so that one run reports every wrong or
    // doubled name it meets.
    bool good = true;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        // Lower-cased so that ".PNG" counts as well. The lambda takes unsigned char because
        // tolower is undefined for negative char values.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Other files, and folders whose names end in .png, are ignored without a message.
        // Subfolders are not entered.
        if (extension != ".png" || !entry.is_regular_file(ec)) continue;
        int id = SpriteIdFromName(name);
        if (id < 0) {
            std::fprintf(err, "gridwitch-tsf: pack: %s: the name is not a sprite id 0..%d and \".png\"\n",
                         entry.path().string().c_str(), SpriteCount - 1);
            good = false;
            continue;
        }
        // emplace keeps the picture already stored under the id and returns its place, so the
        // message can name both files.
        auto [at, added] = pictures.emplace(id, entry.path().string());
        if (!added) {
            std::fprintf(err, "gridwitch-tsf: pack: %s and %s are both sprite %d\n", at->second.c_str(),
                         entry.path().string().c_str(), id);
            good = false;
        }
    }
    if (ec) {
        std::fprintf(err, "gridwitch-tsf: pack: cannot read the folder '%s'\n", dir.c_str());
        return false;
    }
    return good;
}

}  // namespace

// Returns 2 when the folder or the sprite table cannot be made, otherwise the status of writing
// the pictures.
int UnpackBuiltinSets(const std::string& dir, std::FILE* out, std::FILE* err) {
    if (!MakeFolder(dir, err)) return 2;
    SpriteSession session("");
    if (!session.Ready) {
        std::fprintf(err, "gridwitch-tsf: unpack: not enough memory for the sprite table\n");
        return 2;
    }
    // All three sets go into the one table before anything is written, so a single pass over the
    // ids covers them.
    for (int set = 0; set < 3; ++set) LoadSpriteSet(set);
    return WriteTablePictures(dir, out, err);
}

// A tile-set file's bytes; false with the reason a person can act on.
bool ReadTileSetBytes(const std::string& file, std::vector<uint8_t>& bytes, std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        why = "there is no such file";
        return false;
    }
    // fs::status follows links, so a link to a regular file is accepted. Pipes and devices are
    // turned away before anything tries to measure or read them.
    if (!fs::is_regular_file(status)) {
        why = fs::is_directory(status) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    // Tested before reading, so an oversized file is never pulled into memory. The limit is 256 <<
    // 20 = 268435456 bytes, a file of exactly that size passes, and shifting back by 20 gives the
    // 256 in the message.
    if (ec || size > LargestTileSetFile) {
        why = "it is larger than any tile-set file (" + std::to_string(LargestTileSetFile >> 20) + " MB at most)";
        return false;
    }
    if (!ReadFileWhole(file, bytes)) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

int UnpackTileSetFile(const std::string& file, const std::string& dir, std::FILE* out, std::FILE* err) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadTileSetBytes(file, bytes, why)) {
        std::fprintf(err, "gridwitch-tsf: unpack: cannot read '%s': %s\n", file.c_str(), why.c_str());
        return 2;
    }
    // The check comes before MakeFolder, so a file refused here leaves no new folder behind.
    TileSetReport report = CheckTileSet(bytes);
    // Both halves must hold. A file with no sprites counted (0 == 0) and one file problem stops
    // here with 1; one with no sprites and no file problem goes on to the unpacking.
    if (report.Sprites == report.BadSprites && report.FileProblems) {
        std::fprintf(err, "gridwitch-tsf: unpack: the saver loads no sprite from '%s'; see gridwitch-tsf check\n",
                     file.c_str());
        return 1;
    }
    if (!MakeFolder(dir, err)) return 2;
    // What the saver would show: the file's own loader over an empty table.
    SpriteSession session(file);
    if (!session.Ready) {
        std::fprintf(err, "gridwitch-tsf: unpack: not enough memory for the sprite table\n");
        return 2;
    }
    // The loader is given the path, not the bytes checked above; those served only for the report.
    LoadTileSetFile(file.c_str());
    int status = WriteTablePictures(dir, out, err);
    // Sprites left out do not change the status: unpack still returns 0 where check returns 1 for
    // the same file. After a failed write the notice is dropped, as the error is already on err.
    if (status == 0 && (report.BadSprites || report.FileProblems))
        std::fprintf(err, "gridwitch-tsf: unpack: %s of '%s' %s left out; see gridwitch-tsf check\n",
                     Counted(report.BadSprites, "bad sprite").c_str(), file.c_str(),
                     report.BadSprites == 1 ? "was" : "were");
    return status;
}

// All or nothing: each picture is tried and each fault reported, but one bad name or picture among
// many means that no file is written. Faults in the pictures give 1; a folder or file that cannot
// be used gives 2.
int PackPictures(const std::string& dir, const std::string& file, std::FILE* out, std::FILE* err) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(err, "gridwitch-tsf: pack: '%s' is not a folder\n", dir.c_str());
        return 2;
    }
    // Ordered by id, so the sprites are packed in ascending id order whatever order the folder
    // lists them in.
    std::map<int, std::string> pictures;
    bool good = ListPictures(dir, pictures, err);
    // Skipped when a name was already refused, because that has its own message; the run then
    // still ends in "nothing written".
    if (good && pictures.empty()) {
        std::fprintf(err, "gridwitch-tsf: pack: '%s' holds no sprite pictures (named like 0180.png)\n", dir.c_str());
        return 1;
    }
    // The program colours are needed only while pictures are read and coded. They are released
    // right after the loop, ahead of both the failing and the successful return.
    SetUpProgramColours();
    std::vector<ContainerSprite> sprites;
    for (const auto& [id, path] : pictures) {
        SpritePicture picture;
        ContainerSprite sprite;
        std::string error;
        // The second call runs only if the first succeeded, so error holds the reason of whichever
        // step failed.
        if (!ReadSpritePng(path, picture, error) || !MakeSprite(id, picture, sprite, error)) {
            std::fprintf(err, "gridwitch-tsf: pack: %s: %s\n", path.c_str(), error.c_str());
            good = false;
            continue;
        }
        sprites.push_back(std::move(sprite));
    }
    ReleasePalettes();
    if (!good) {
        std::fprintf(err, "gridwitch-tsf: pack: nothing written\n");
        return 1;
    }
    std::string error;
    if (!WriteFileWhole(file, BuildTileSetFile(sprites), error)) {
        std::fprintf(err, "gridwitch-tsf: pack: cannot write '%s': %s\n", file.c_str(), error.c_str());
        return 2;
    }
    std::fprintf(out, "packed %zu sprite%s into %s\n", sprites.size(), sprites.size() == 1 ? "" : "s", file.c_str());
    return 0;
}

int CheckTileSetFile(const std::string& file, std::FILE* out, std::FILE* err) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadTileSetBytes(file, bytes, why)) {
        std::fprintf(err, "gridwitch-tsf: check: cannot read '%s': %s\n", file.c_str(), why.c_str());
        return 2;
    }
    TileSetReport report = CheckTileSet(bytes);
    for (const std::string& line : report.Lines) std::fprintf(out, "%s\n", line.c_str());
    // With 12 sprites, 1 of them bad, and 2 file problems, the line reads "12 sprites, 1 problem,
    // 2 problems with the file" after the file name. The last part is left out when the file
    // itself has no problem.
    std::fprintf(out, "%s: %s, %s", file.c_str(), Counted(report.Sprites, "sprite").c_str(),
                 Counted(report.BadSprites, "problem").c_str());
    if (report.FileProblems) std::fprintf(out, ", %s with the file", Counted(report.FileProblems, "problem").c_str());
    std::fprintf(out, "\n");
    return report.BadSprites || report.FileProblems ? 1 : 0;
}

}  // namespace gw
