// Files written whole or not at all: what ends up at the path, what is refused, and that nothing
// is ever left beside the target.
#include "files/atomic_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gw {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; a missing file reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// 0666 is the mode asked for a new file, before the umask takes its bits away; a file that is
// replaced keeps its own.
bool Write(const std::string& path, const std::string& text, std::string& error) {
    return WriteFileAtomically(path, text.data(), text.size(), 0666, error);
}

// Each test gets an empty folder of its own, so Names() can be compared with the full list of what
// should be there, and any leftover shows up.
class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // literal.
        char name[] = "/tmp/gridwitch-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // Every name in the folder, links and all.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder;
};

TEST_F(AtomicWriteTest, ANewFileGetsTheBytesAndItsModeLessTheUmask) {
    // The umask belongs to the whole process, so it is set to a known value and put back after the
    // write. 0666 without the bits of 022 is 0644.
    mode_t saved = umask(022);
    std::string error;
    ASSERT_TRUE(Write(Path("new"), "bytes", error)) << error;
    umask(saved);
    EXPECT_EQ(ReadAll(Path("new")), "bytes");
    struct stat info;
    ASSERT_EQ(stat(Path("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(Names(), std::vector<std::string>{"new"});
}

TEST_F(AtomicWriteTest, AReplacedFileKeepsItsMode) {
    WriteAll(Path("old"), "old");
    // 0640 is neither the 0666 asked for nor the 0644 a usual umask would leave, so finding it
    // afterwards shows that the old file's mode was carried over.
    ASSERT_EQ(chmod(Path("old").c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(Write(Path("old"), "new", error)) << error;
    EXPECT_EQ(ReadAll(Path("old")), "new");
    struct stat info;
    ASSERT_EQ(stat(Path("old").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A dotfile manager keeps the real file elsewhere and a link at the usual place.
TEST_F(AtomicWriteTest, ALinkAtThePathIsWrittenThroughAndStaysALink) {
    fs::create_directory(Path("store"));
    WriteAll(Path("store/real"), "old");
    // A relative target is resolved from the link's own folder, not from the working directory,
    // and the writer has to do the same.
    fs::create_symlink("store/real", Path("link"));
    std::string error;
    ASSERT_TRUE(Write(Path("link"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(ReadAll(Path("store/real")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link", "store"}));
    EXPECT_EQ(fs::directory_iterator(Path("store"))->path().filename(), "real");
}

// Links planted at the names a writer might guess for its temporary lead nowhere it writes.
TEST_F(AtomicWriteTest, LinksBesideTheTargetAreNeverFollowed) {
    WriteAll(Path("victim"), "keep");
    for (const std::string& guess : {std::string("out.tmp") + std::to_string(getpid()), std::string(".out.tmp"),
                                     std::string("out.tmp")})
        fs::create_symlink(Path("victim"), Path(guess));
    std::string error;
    ASSERT_TRUE(Write(Path("out"), "new", error)) << error;
    // Had any of the planted links been opened for writing, the new bytes would have ended up
    // here.
    EXPECT_EQ(ReadAll(Path("victim")), "keep");
    EXPECT_EQ(ReadAll(Path("out")), "new");
    EXPECT_FALSE(fs::is_symlink(Path("out")));
    // The victim, three links and the new file make five; a sixth name would be a temporary left
    // behind.
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(AtomicWriteTest, WhatIsNoRegularFileIsRefusedByKind) {
    fs::create_directory(Path("folder"));
    // Opening a FIFO for writing waits until a reader comes, so the kind has to be found out
    // without such an open, or the test would hang here.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_symlink(Path("fifo"), Path("link-to-fifo"));
    // A device of its own (the null device's numbers): a writer that went wrong would replace
    // this node, not the system's.
    bool device = mknod(Path("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {Path("folder"), "is a directory"},
        {Path("fifo"), "is a FIFO"},
        {Path("link-to-fifo"), "is a FIFO"},
        {device ? Path("device") : Path("folder"), device ? "is a device" : "is a directory"},
        {Path("no/such/folder/file"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(Write(c.path, "x", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    EXPECT_TRUE(fs::is_empty(Path("folder")));
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    if (device) EXPECT_FALSE(fs::is_regular_file(Path("device")));
    EXPECT_EQ(Names().size(), device ? 4u : 3u);
}

TEST_F(AtomicWriteTest, AnAbandonedWriteLeavesTheOldFileAndNothingBesideIt) {
    WriteAll(Path("file"), "old");
    AtomicWrite write;
    std::string error;
    ASSERT_TRUE(BeginAtomicWrite(write, Path("file"), 0666, error)) << error;
    std::fputs("half of the new", write.File);
    EXPECT_EQ(Names().size(), 2u);  // the temporary lies beside it while it is written
    AbandonAtomicWrite(write);
    // The second call checks that abandoning a write twice does no harm.
    AbandonAtomicWrite(write);
    EXPECT_EQ(ReadAll(Path("file")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"file"});
}

// Ended by a signal half way, the temporary goes and the status is the signal's.
TEST_F(AtomicWriteTest, ASignalRemovesTheOpenTemporary) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
        SCOPED_TRACE(signal);
        // The pipe tells the parent when the child is ready: the byte is sent only after the
        // handlers are installed and the temporary is open, so the signal cannot come too early.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            // Called in the child only, so the test process keeps its own signal handling.
            RemoveTemporariesOnSignals();
            AtomicWrite write;
            std::string error;
            // _exit ends the child without running the exit handlers it copied from the test
            // process.
            if (!BeginAtomicWrite(write, Path("file"), 0666, error)) _exit(3);
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) _exit(4);
            for (;;) pause();
        }
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        // The one name is the temporary; nothing was finished, so the target itself does not exist
        // yet.
        EXPECT_EQ(Names().size(), 1u);
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must die of the signal itself and not exit with a code, so that whoever
        // started it sees the true cause.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        // Looked at only after waitpid, when the child's clean-up is certain to be over.
        EXPECT_TRUE(Names().empty());
        close(ready[0]);
        close(ready[1]);
    }
}

}  // namespace
}  // namespace gw
