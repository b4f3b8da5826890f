// The Windows host's rules that need no Windows: the command line, the mouse slack, the credits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/command_line.h"
#include "platform/win32/credits.h"
#include "platform/win32/input_rules.h"

namespace gw {
namespace {

// One command line with the three results ParseHostCommand must give for it. Window has 64 bits,
// so a handle from a 32-bit or a 64-bit process fits.
struct CommandCase {
    const char* Line;
    int Mode;
    uint64_t Window;
    bool ForegroundOwner;
};

// The rows fix these rules: leading spaces and any run of '/' and '-' are skipped, then the first
// letter picks the mode in either case, so "screensaver" counts as "s". A handle may follow after
// a space or a colon. ForegroundOwner is set only for an explicit "c" without a handle, not for an
// empty or blank line.
TEST(HostCommandLine, PicksTheModeAndHandle) {
    const CommandCase cases[] = {
        {"/s", HostMode::FullScreen, 0, false},
        {"/S", HostMode::FullScreen, 0, false},
        {"  -s", HostMode::FullScreen, 0, false},
        {"//--S", HostMode::FullScreen, 0, false},
        {"screensaver", HostMode::FullScreen, 0, false},
        {"/p 1234", HostMode::Preview, 1234, false},
        {"/p:1234", HostMode::Preview, 1234, false},
        {"/P  987654321", HostMode::Preview, 987654321, false},
        {"-l 42", HostMode::Preview, 42, false},
        {"/c:1234", HostMode::Configure, 1234, false},
        {"/c 77", HostMode::Configure, 77, false},
        {"/c", HostMode::Configure, 0, true},
        {"-C", HostMode::Configure, 0, true},
        {"", HostMode::Configure, 0, false},
        {"   ", HostMode::Configure, 0, false},
        {"/a", HostMode::ChangePassword, 0, false},
        {"/A 5", HostMode::ChangePassword, 5, false},
        {"/x", HostMode::Invalid, 0, false},
        {"/1234", HostMode::Invalid, 0, false},
        {"?", HostMode::Invalid, 0, false},
    };
    for (const CommandCase& c : cases) {
        HostCommand command = ParseHostCommand(c.Line);
        EXPECT_EQ(command.Mode, c.Mode) << '"' << c.Line << '"';
        EXPECT_EQ(command.Window, c.Window) << '"' << c.Line << '"';
        EXPECT_EQ(command.ForegroundOwner, c.ForegroundOwner) << '"' << c.Line << '"';
    }
}

// Zero counts as no handle, and the long run of nines exceeds 64 bits, so it must be rejected and
// not wrapped into some other window's number.
TEST(HostCommandLine, PreviewWithoutAUsableHandleIsInvalid) {
    // The process then ends with -1 instead of drawing into some window it was never given.
    for (const char* line : {"/p", "/p ", "/p:", "/p abc", "/p 0", "/l", "/p 99999999999999999999999"}) {
        EXPECT_EQ(ParseHostCommand(line).Mode, HostMode::Invalid) << '"' << line << '"';
    }
}

// A null pointer must give the same result as the empty line in the table above.
TEST(HostCommandLine, NoLineAtAllConfiguresWithoutOwner) {
    HostCommand command = ParseHostCommand(nullptr);
    EXPECT_EQ(command.Mode, HostMode::Configure);
    EXPECT_EQ(command.Window, 0u);
    EXPECT_FALSE(command.ForegroundOwner);
}

// The horizontal and vertical distances are added, and only a sum above 4 wakes. From (100,100),
// (102,102) gives 2 + 2 = 4 and stays asleep, while (97,98) gives 3 + 2 = 5 and wakes. The
// negative starts stand for screens left of or above the primary one.
TEST(HostInput, OnlyMovesBeyondTheSlackWake) {
    struct MoveCase {
        int StartX, StartY, X, Y;
        bool Wakes;
    };
    const MoveCase cases[] = {
        {100, 100, 100, 100, false}, {100, 100, 103, 100, false}, {100, 100, 102, 102, false},
        {100, 100, 104, 100, false}, {100, 100, 105, 100, true},  {100, 100, 97, 98, true},
        {100, 100, 110, 100, true},  {-1920, -200, -1917, -201, false}, {-1920, -200, -1925, -200, true},
    };
    for (const MoveCase& c : cases) {
        EXPECT_EQ(CursorMovedTooFar(c.StartX, c.StartY, c.X, c.Y), c.Wakes)
            << "(" << c.StartX << "," << c.StartY << ") to (" << c.X << "," << c.Y << ")";
    }
}

// Starts with one empty line, so n newlines give n + 1 lines and a trailing newline leaves an
// empty last one. The text must not be null.
std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            lines.emplace_back();
        else
            lines.back() += *c;
    }
    return lines;
}

TEST(Credits, HaveTheLayoutTheAboutBoxIsSizedFor) {
    // The exact length makes any edit that adds or drops a character fail here, even if the line
    // layout survives.
    EXPECT_EQ(std::strlen(CreditsText), 928u);
    std::vector<std::string> lines = SplitLines(CreditsText);
    // An ASSERT, because the checks below index up to lines[10] and would read past the end of a
    // shorter vector.
    ASSERT_EQ(lines.size(), 11u);
    for (int blank : {0, 7, 9}) EXPECT_TRUE(lines[blank].empty()) << "line " << blank;
    for (int maker = 1; maker <= 5; ++maker) {
        // A role and who filled it: "role: maker".
        EXPECT_NE(lines[maker].find(": "), std::string::npos) << lines[maker];
    }
    EXPECT_NE(lines[6].find("Gridwitch"), std::string::npos);
    EXPECT_GT(lines[8].size(), 400u);
    EXPECT_GT(lines[10].size(), 250u);
}

// NextCreditsFont changes the font in place and returns false when none is left, so each font is
// recorded before the next is asked for. Heights 16 down to 8 in two faces make 18 entries.
TEST(CreditsFont, TriesEveryHeightOfBothFacesLargestFirstAndThenStops) {
    std::vector<std::string> tried;
    CreditsFont font = FirstCreditsFont();
    int steps = 0;
    do {
        tried.push_back(std::string(font.Face) + " " + std::to_string(font.Height) + " " +
                        std::to_string(font.Weight));
        // The limit turns an endless search into a failure. 18 steps are expected, well below it.
        ASSERT_LT(++steps, 100) << "the search must end even when nothing fits";
    } while (NextCreditsFont(font));
    std::vector<std::string> expected;
    for (int height = 16; height >= 8; --height) expected.push_back("Ariel " + std::to_string(height) + " 600");
    for (int height = 16; height >= 8; --height)
        expected.push_back("MS Sans Serif " + std::to_string(height) + " 400");
    // Comparing whole lists catches a wrong order, a repeat or a skipped height as well as a wrong
    // count.
    EXPECT_EQ(tried, expected);
    // What is kept when nothing fits is the last one tried: the smallest.
    EXPECT_EQ(font.Height, 8);
    EXPECT_STREQ(font.Face, "MS Sans Serif");
}

}  // namespace
}  // namespace gw
