// gridwitch-sim as a user runs it: arguments, trace, dump, determinism.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <glob.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Status is the exit code, or -1 when the program did not exit normally.
struct SimRun {
    int Status;
    std::string Out, Err;
};

// Runs the program through the shell, so args is split at its spaces. A popen pipe carries
// standard output only, so standard error goes to a temporary file that is read back after the
// program has ended.
SimRun RunSim(const std::string& args) {
    char errPath[] = "/tmp/gwsim-err-XXXXXX";
    int fd = mkstemp(errPath);
    // Only the unique name is needed; the shell opens the file again for the redirection.
    close(fd);
    std::string command = std::string(GRIDWITCH_SIM) + " " + args + " 2>" + errPath;
    SimRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 65536> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Out.append(buffer.data(), n);
    // Output was read to its end first, so the program cannot block on a full pipe while pclose
    // waits for it. After the wait the error file is complete.
    int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    run.Err = text.str();
    unlink(errPath);
    return run;
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps test processes running side by side apart; within one process each file
// needs a name of its own.
std::string TempPath(const char* name) { return std::string("/tmp/gwsim-") + std::to_string(getpid()) + "-" + name; }

// Among the cases are options with their value left out, numbers just outside a range, a number
// with trailing letters, and 4294967296, which is one more than 32 bits can hold.
TEST(SimTool, BadArgumentsGiveOneLineAndStatusTwo) {
    const char* cases[] = {"--bogus", "--width", "--width 15", "--width 16385", "--height abc", "--zoom 3",
                           "--zoom -1", "--disasters 2", "--steps -1", "--seed -5", "--seed 4294967296",
                           "--steps 10x", "--dump", "--dump /nonexistent-dir/x.txt --steps 3"};
    for (const char* args : cases) {
        SimRun run = RunSim(args);
        EXPECT_EQ(run.Status, 2) << args;
        // This has to come before the line check: for empty text both find and size() - 1 give the
        // largest size_t, and the comparison would pass.
        ASSERT_FALSE(run.Err.empty()) << args;
        // The first newline must also be the last character, which proves there is exactly one
        // line and that it is ended.
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << "one line for: " << args << ": " << run.Err;
        EXPECT_TRUE(run.Out.empty()) << args;
    }
}

TEST(SimTool, HelpPrintsTheUsage) {
    SimRun run = RunSim("--help");
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("--disasters 0|1"), std::string::npos);
}

TEST(SimTool, TraceHasOneLinePerStepInTheFixedForm) {
    SimRun run = RunSim("--steps 130 --zoom 1 --disasters 0 --trace");
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::istringstream lines(run.Out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        int step, phase, budget, changed, l, t, r, b;
        // All eight numbers must convert before any is used; a line in another form stops the test
        // here, ahead of the unset variables.
        ASSERT_EQ(std::sscanf(line.c_str(), "step %d phase %d budget %d changed %d dirty %d %d %d %d", &step, &phase,
                              &budget, &changed, &l, &t, &r, &b), 8) << line;
        EXPECT_EQ(step, n);
        if (n == 1) {
            EXPECT_EQ(phase, 1);
            EXPECT_EQ(budget, 109) << "the first Roads budget at medium tiles is 110";
        }
        if (n == 111) EXPECT_EQ(phase, 2);
        if (n == 119) EXPECT_EQ(phase, 4);
        if (n == 121) EXPECT_EQ(phase, 3);
        if (n == 123) EXPECT_EQ(phase, 1) << "the first cycle takes 122 steps";
        EXPECT_EQ(l % 4, 0);
        EXPECT_EQ(r % 4, 0);
    }
    EXPECT_EQ(n, 130);
}

TEST(SimTool, DumpHasTheHeaderAndBothPlanes) {
    std::string path = TempPath("dump.txt");
    SimRun run = RunSim("--width 320 --height 200 --zoom 1 --seed 9 --steps 500 --dump " + path);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::istringstream text(ReadText(path));
    std::string line;
    std::getline(text, line);
    EXPECT_EQ(line, "gridwitch-grid 1");
    std::getline(text, line);
    EXPECT_EQ(line, "size 320 200 zoom 1");
    std::getline(text, line);
    EXPECT_EQ(line, "grid 22 52");
    const char* keys[] = {"phase ", "demand ", "crawler ", "zoneblocks ", "band ", "rng "};
    for (const char* key : keys) {
        std::getline(text, line);
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        EXPECT_EQ(line.rfind(key, 0), 0u) << line;
    }
    std::getline(text, line);
    EXPECT_EQ(line, "tiles");
    for (int row = 0; row < 52; ++row) {
        std::getline(text, line);
        // 22 cells of two characters with 21 separators between them make 65.
        ASSERT_EQ(line.size(), 22u * 3 - 1) << row;
    }
    std::getline(text, line);
    EXPECT_EQ(line, "flags");
    int rows = 0;
    while (std::getline(text, line)) ++rows;
    // Counts every line left in the file, so anything written after the flags plane fails the test
    // too.
    EXPECT_EQ(rows, 52);
    unlink(path.c_str());
}

TEST(SimTool, TheSameSeedGrowsTheSameCity) {
    std::string a = TempPath("a.txt"), b = TempPath("b.txt"), c = TempPath("c.txt");
    const std::string common = " --width 800 --height 600 --zoom 0 --steps 4000 --dump ";
    ASSERT_EQ(RunSim("--seed 77" + common + a).Status, 0);
    ASSERT_EQ(RunSim("--seed 77" + common + b).Status, 0);
    ASSERT_EQ(RunSim("--seed 78" + common + c).Status, 0);
    // The whole text is compared, the crawler, demand and rng lines as well as both planes, so
    // equal seeds must also leave equal growth state.
    EXPECT_EQ(ReadText(a), ReadText(b));
    EXPECT_NE(ReadText(a), ReadText(c));
    unlink(a.c_str()), unlink(b.c_str()), unlink(c.c_str());
}

TEST(SimTool, AFailedDumpLeavesNoFileBehind) {
    // A dump onto a folder cannot be renamed into place: status 2 and no temporary left.
    std::string dir = TempPath("target");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    SimRun run = RunSim("--steps 5 --dump " + dir);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("--dump"), std::string::npos);
    glob_t found;
    // The pattern looks beside the folder, at names that begin with its own path and .tmp; no
    // match means the temporary was removed after the failed rename.
    EXPECT_EQ(glob((dir + ".tmp*").c_str(), 0, nullptr, &found), GLOB_NOMATCH);
    globfree(&found);
    rmdir(dir.c_str());
}

TEST(SimTool, MissingSpriteFolderIsAnError) {
    SimRun run = RunSim("--sprites /nonexistent-sprites --steps 1");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("--sprites"), std::string::npos);
}

}  // namespace
