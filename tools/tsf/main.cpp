/*
 * Turns the command line into one call of an unpack, pack or check function and passes its result
 * on as the exit status. Wrong arguments end in a message on stderr and status 2 before any
 * command runs. Signal handling is set up first, so that it is in place before a command can open
 * a temporary file. Exceptions that escape a command end up in main, which removes open
 * temporaries before it reports them.
 */
#include <cstdio>
#include <string>

#include <exception>
#include <new>

#include "files/atomic_write.h"
#include "tools/tsf/tsf.h"

namespace {

const char* const Usage =
    "usage: gridwitch-tsf unpack FILE DIR       write every sprite of a tile-set file as DIR/NNNN.png\n"
    "       gridwitch-tsf unpack --builtin DIR  write every built-in sprite as DIR/NNNN.png\n"
    "       gridwitch-tsf pack DIR FILE         make a tile-set file of the pictures DIR/NNNN.png\n"
    "       gridwitch-tsf check FILE            list every sprite of a tile-set file and what is wrong\n"
    "NNNN is the sprite id: the tile id plus 0 (small), 500 (medium) or 1000 (large).\n"
    "Pictures are 8-bit indexed PNGs in the program palette; full-colour pictures are matched to\n"
    "the nearest program colours. check exits with 1 when any sprite or the file is bad.\n";

int BadArguments(const char* message) {
    std::fprintf(stderr, "gridwitch-tsf: %s; see --help\n", message);
    return 2;
}

bool Missing(const std::string& value) { return value.empty(); }

}  // namespace

namespace {

int RunTsf(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    // Absent arguments become empty strings, so argv is never read past argc.
    std::string a = argc > 2 ? argv[2] : "", b = argc > 3 ? argv[3] : "";
    if (command == "--help" || command == "-h") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (command == "unpack") {
        // argc counts the program name and the command too, so two operands make 4. Missing also
        // refuses an operand given as "".
        if (argc != 4 || Missing(a) || Missing(b)) return BadArguments("unpack: needs FILE DIR or --builtin DIR");
        // The word takes FILE's place, so a file of that very name has to be given as ./--builtin.
        if (a == "--builtin") return gw::UnpackBuiltinSets(b, stdout, stderr);
        return gw::UnpackTileSetFile(a, b, stdout, stderr);
    }
    if (command == "pack") {
        if (argc != 4 || Missing(a) || Missing(b)) return BadArguments("pack: needs DIR FILE");
        return gw::PackPictures(a, b, stdout, stderr);
    }
    if (command == "check") {
        if (argc != 3 || Missing(a)) return BadArguments("check: needs FILE");
        return gw::CheckTileSetFile(a, stdout, stderr);
    }
    if (command.empty()) return BadArguments("a command is missing: unpack, pack or check");
    std::string message = "unknown command '" + command + "': unpack, pack or check";
    return BadArguments(message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    gw::RemoveTemporariesOnSignals();
    try {
        return RunTsf(argc, argv);
    } catch (const std::bad_alloc&) {
        // This handler must stay ahead of the one for std::exception, the base class of bad_alloc,
        // which would otherwise catch it.
        gw::RemoveOpenTemporaries();
        std::fprintf(stderr, "gridwitch-tsf: not enough memory\n");
        return 1;
    } catch (const std::exception& failure) {
        gw::RemoveOpenTemporaries();
        std::fprintf(stderr, "gridwitch-tsf: %s\n", failure.what());
        return 2;
    }
}
