/*
 * Runs a private Wine session for the tests: an X server on a spare display, a Wine prefix, and
 * helpers that start programs, drive input, edit the registry and take pictures. A global test
 * environment fills the shared state in Wine once and sets Ready as its last step, so any earlier
 * failure leaves it false. Programs start through posix_spawnp with an environment built from that
 * state at that moment, and results come back as exit codes or scratch files in WorkDir. Reading a
 * window, waiting for it and clicking in it all go through one probe program run under Wine.
 */
#include "tests/win32/wine_session.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace gw {

// Display and Prefix are read anew at every spawn, so changing them redirects programs started
// later and leaves running ones where they are.
WineSessionState Wine = {};

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Copies the test's own environment without the four variables that the session sets itself.
// Dropping the inherited entries first matters: with two entries of one name, which of them a
// program sees is up to its lookup.
std::vector<std::string> SessionEnvironment() {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        for (const char* replaced : {"DISPLAY=", "WINEPREFIX=", "WINEDEBUG=", "WINEDLLOVERRIDES="})
            if (entry.rfind(replaced, 0) == 0) entry.clear();
        if (!entry.empty()) variables.push_back(entry);
    }
    variables.push_back("DISPLAY=" + Wine.Display);
    variables.push_back("WINEPREFIX=" + Wine.Prefix);
    variables.push_back("WINEDEBUG=-all");
    // No downloads of the .NET and HTML engines while the prefix is made.
    variables.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    return variables;
}

// Returns the child's pid without waiting for it, or -1 when it could not be started. An empty
// output path sends stdout to /dev/null; stderr goes there in any case. The caller has to collect
// the child, through WaitExit or KillProcess, or it stays as a zombie.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = SessionEnvironment();
    // These pointers refer into the strings of `environment`, so that vector has to be complete
    // before the first is taken and has to outlive the spawn.
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A file that cannot be opened reads as "", the same as an empty one. SpawnServer's polling counts
// on this while the number is not there yet.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for the child, then hands over and deletes its output file. After a timeout the child is
// killed first, and what it wrote until then is still returned along with NoExit. When the spawn
// failed or there is no output file, *text keeps its old value.
int RunAndRead(pid_t pid, const std::string& output, int timeoutMs, std::string* text) {
    if (pid < 0) return NoExit;
    int status = WaitExit(pid, timeoutMs);
    if (status == NoExit) KillProcess(pid);
    // No output file (the output went to /dev/null): nothing to read, and nothing to remove.
    if (output.empty()) return status;
    if (text) *text = ReadWholeFile(output);
    std::remove(output.c_str());
    return status;
}

// Only makes up a name; nothing is created. The counter runs across all stems, so "out-1" may be
// followed by "shot-2", and no name comes twice in one run. WorkDir has to be set before.
std::string ScratchFile(const std::string& stem) {
    static int counter = 0;
    return Wine.WorkDir + "/" + stem + "-" + std::to_string(++counter);
}

// Takes the first number from 91 to 159 that has neither a socket nor a lock file. The socket's
// appearance is the sign that the server accepts clients; it gets 100 looks 50 ms apart, about 5
// s. If it does not come up, the result is false and no further number is tried.
bool StartDisplay() {
    for (int n = 91; n < 160; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
        Wine.Display = ":" + std::to_string(n);
        const std::string screen = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
        Wine.Xvfb = Spawn({"Xvfb", Wine.Display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, "");
        for (int i = 0; i < 100; ++i) {
            if (std::filesystem::exists(socket)) return true;
            SleepMs(50);
        }
        KillProcess(Wine.Xvfb);
        return false;
    }
    return false;
}

// Starts an X server that writes its display number to fd 3 (-displayfd), with stdout and stderr
// thrown away; the number, or "" when it did not come up.
std::string SpawnServer(std::vector<std::string> arguments, pid_t& pid) {
    // The server picks a free number itself here, unlike in StartDisplay. The arguments are taken
    // by value because -displayfd has to be inserted right behind the program name.
    const std::string numberFile = ScratchFile("display-number");
    arguments.insert(arguments.begin() + 1, {"-displayfd", "3"});
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 3, numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // DISPLAY in here is the current Wine.Display. A nested server such as Xephyr opens its window
    // on that display.
    std::vector<std::string> environment = SessionEnvironment();
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    std::string number;
    // Up to 200 looks 50 ms apart, about 10 s. The closing newline shows that the number is
    // complete: "9" may be the start of "92\n", so text without it is thrown away and read again.
    // After a timeout pid stays set, and the caller can still kill the server.
    for (int i = 0; pid > 0 && i < 200; ++i) {
        number = ReadWholeFile(numberFile);
        if (!number.empty() && number.back() == '\n') break;
        number.clear();
        SleepMs(50);
    }
    std::remove(numberFile.c_str());
    if (number.empty()) return "";
    number.pop_back();
    return ":" + number;
}

// Each early return in SetUp leaves Ready false, on which the tests skip themselves.
class WineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Wine.Scr = EnvOr("GRIDWITCH_SCR", "");
        if (Wine.Scr.empty() || !std::filesystem::exists(Wine.Scr)) return;
        Wine.Helpers = EnvOr("GRIDWITCH_WINE_HELPERS", std::filesystem::path(Wine.Scr).parent_path().string());
        Wine.Palette = EnvOr("GRIDWITCH_PALETTE", "");
        Wine.Shots = EnvOr("GRIDWITCH_SHOTS", "");
        if (!Wine.Shots.empty()) std::filesystem::create_directories(Wine.Shots);
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char work[] = "/tmp/gridwitch-wine-XXXXXX";
        if (!mkdtemp(work)) return;
        Wine.WorkDir = work;
        Wine.Prefix = EnvOr("GRIDWITCH_WINEPREFIX", Wine.WorkDir + "/prefix");
        Wine.OwnPrefix = !std::getenv("GRIDWITCH_WINEPREFIX");
        if (!StartDisplay()) return;
        // Kept apart from Display, which UseDisplay changes, so that the session can go back to
        // its first server.
        Wine.OwnDisplay = Wine.Display;
        // Making a prefix takes several seconds: once for the whole suite. A persistent server
        // keeps every later start quick.
        if (RunTool({"wine", "wineboot", "-i"}, 180000) != 0) return;
        StartTool({"wineserver", "-p"});
        Wine.Ready = true;
    }

    void TearDown() override {
        // An empty WorkDir means that SetUp stopped before it started anything. Otherwise the Wine
        // server goes first, since its processes use the display and write to the prefix; then the
        // X server, then the directory, which also holds the prefix if none was given.
        if (!Wine.WorkDir.empty()) {
            RunTool({"wineserver", "-k"}, 20000);
            if (Wine.Xvfb > 0) KillProcess(Wine.Xvfb);
            // With an error_code, remove_all reports a failure here instead of throwing out of the
            // teardown.
            std::error_code ignored;
            std::filesystem::remove_all(Wine.WorkDir, ignored);
        }
    }
};

// Initialising this variable registers the environment before main runs. GoogleTest owns the
// object and deletes it.
[[maybe_unused]] ::testing::Environment* const Registered = ::testing::AddGlobalTestEnvironment(new WineEnvironment);

const char SettingsKey[] = "HKCU\\Software\\Corvane\\The Gridwitch";

}  // namespace

// Records the pid in Wine.Started, whose processes the test fixture kills after each test.
// StartTool and RunWine do not record theirs. The newest entry is the last one started, which a
// test uses to find the parent window's process.
pid_t StartWine(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<std::string> command = {"wine"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid_t pid = Spawn(command, output);
    if (pid > 0) Wine.Started.push_back(pid);
    return pid;
}

pid_t StartTool(const std::vector<std::string>& arguments, const std::string& output) {
    return Spawn(arguments, output);
}

// Polls every 20 ms. A normal end gives the exit code, of which Unix keeps the low 8 bits, so a
// program that returns -1 shows as 255; an end by signal gives 128 plus its number, 137 for
// SIGKILL. NoExit stands for a timeout and also for a pid that is no child or was collected
// before. The status is looked at before the clock, so even a timeout of 0 looks once.
int WaitExit(pid_t pid, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return NoExit;
        if (std::chrono::steady_clock::now() >= end) return NoExit;
        SleepMs(20);
    }
}

// Finding the child ended also collects its status, after which WaitExit on the same pid gives
// NoExit. Ask for the exit code with WaitExit first if it matters.
bool IsRunning(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

void KillProcess(pid_t pid) {
    // To kill and waitpid, 0 and negative numbers mean whole groups of processes, so the -1 of a
    // failed spawn must not get through.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    // Waits without a limit, which is short because SIGKILL cannot be caught, and collects the
    // child so that no zombie remains.
    waitpid(pid, &status, 0);
}

int RunWine(const std::vector<std::string>& arguments, int timeoutMs, std::string* output) {
    const std::string file = ScratchFile("out");
    std::vector<std::string> command = {"wine"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunAndRead(Spawn(command, file), file, timeoutMs, output);
}

int RunTool(const std::vector<std::string>& arguments, int timeoutMs, std::string* output) {
    // Before WorkDir exists there is no place for a scratch file, so the output is dropped and
    // *output stays as it was.
    const std::string file = Wine.WorkDir.empty() ? std::string() : ScratchFile("out");
    int status = RunAndRead(Spawn(arguments, file), file, timeoutMs, output);
    return status;
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool ReadPng(const std::string& path, Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Makes libpng convert whatever the file holds to 3 bytes per pixel. The row stride of 0 below
    // means rows without padding, so pixel (x, y) starts at (y * Width + x) * 3.
    image.format = PNG_FORMAT_RGB;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.Rgb.data(), 0, nullptr) != 0;
}

// Takes the whole root window of the current display, not one program's window. If the capture
// fails the picture comes back as constructed, so callers check its size. A copy is kept under
// keepAs only when a directory for shots was given, and has to be made before the scratch file
// goes.
Picture Screenshot(const std::string& keepAs) {
    const std::string file = ScratchFile("shot") + ".png";
    Picture picture;
    if (RunTool({"import", "-display", Wine.Display, "-window", "root", file}, 30000) == 0) ReadPng(file, picture);
    if (!keepAs.empty() && !Wine.Shots.empty() && picture.Width > 0)
        std::filesystem::copy_file(file, Wine.Shots + "/" + keepAs + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::remove(file.c_str());
    return picture;
}

void SetRootPicture(const Picture& picture) {
    const std::string file = ScratchFile("root") + ".png";
    WritePng(file, picture);
    RunTool({"display", "-display", Wine.Display, "-window", "root", file}, 30000);
    std::remove(file.c_str());
}

void MovePointer(int x, int y) {
    // Not "--sync": that waits for a move, and there is none when the pointer is there already.
    Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    SleepMs(150);
}

void Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    RunTool(command, 10000);
}

// The result is ignored: a key that does not exist is already in the wanted state.
void DeleteSettings() { RunWine({"reg", "delete", SettingsKey, "/f"}, 30000); }

void SetSettingDword(const std::string& name, uint32_t value) {
    // /f overwrites an existing value without asking; stdin is /dev/null, so nobody could answer.
    // The value goes out in decimal: 0xFFFFFFFF as 4294967295.
    RunWine({"reg", "add", SettingsKey, "/v", name, "/t", "REG_DWORD", "/d", std::to_string(value), "/f"}, 30000);
}

void SetSettingString(const std::string& name, const std::string& value) {
    RunWine({"reg", "add", SettingsKey, "/v", name, "/t", "REG_SZ", "/d", value, "/f"}, 30000);
}

void SetSettingBytes(const std::string& name, const std::string& bytes) {
    std::string hex;
    char pair[3];
    // Unsigned, so that byte 0xFF prints as "ff" and is not sign-extended to more digits than
    // `pair` holds. 260 bytes of 'x' become 520 digits, "7878...".
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    RunWine({"reg", "add", SettingsKey, "/v", name, "/t", "REG_BINARY", "/d", hex, "/f"}, 30000);
}

// Gives the data as reg prints it, without converting numbers. A missing key gives an empty map.
std::map<std::string, std::string> ReadSettings() {
    std::string text;
    std::map<std::string, std::string> values;
    if (RunWine({"reg", "query", SettingsKey}, 30000, &text) != 0) return values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "    <name>    <type>    <data>": names hold single spaces, the columns four.
        const size_t typeAt = line.find("    REG_");
        if (line.rfind("    ", 0) != 0 || typeAt == std::string::npos) continue;
        // With "    Pixel Size    REG_DWORD    0x2", typeAt is 14, so the name is the 10
        // characters from 4. The search from 18 passes over the type, finds the next gap at 27,
        // and the data starts at 31.
        const std::string name = line.substr(4, typeAt - 4);
        const size_t dataAt = line.find("    ", typeAt + 4);
        values[name] = dataAt == std::string::npos ? "" : line.substr(dataAt + 4);
    }
    return values;
}

// Returns the probe's lines without carriage returns, or nothing when no attempt succeeded.
// Callers take an empty result as "no such window", and that answer costs all three attempts, with
// at least a second of pauses.
std::vector<std::string> ProbeWindow(const std::string& caption) {
    std::string text;
    std::vector<std::string> lines;
    // On a loaded machine a probe now and then finds Wine not ready to answer: look again.
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        if (attempt > 0) SleepMs(500);
        answered = RunWine({Wine.Helpers + "/window_probe.exe", caption}, 30000, &text) == 0 && !text.empty();
    }
    if (!answered) return lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The probe's first line has to read "window left top right bottom". The click goes to the middle,
// so it also reaches a control that lies there: 100 100 300 200 is clicked at 200, 150.
bool FocusWindow(const std::string& caption) {
    const std::vector<std::string> probe = ProbeWindow(caption);
    long left = 0, top = 0, right = 0, bottom = 0;
    if (probe.empty() || std::sscanf(probe[0].c_str(), "window %ld %ld %ld %ld", &left, &top, &right, &bottom) != 4)
        return false;
    MovePointer((left + right) / 2, (top + bottom) / 2);
    Xdotool({"click", "1"});
    SleepMs(200);
    return true;
}

bool ClickControl(const std::string& caption, int id) {
    // The match at the start of the line, with the blank after the number, keeps id 1 from
    // matching a line for 11.
    const std::string prefix = std::to_string(id) + " rect ";
    for (const std::string& line : ProbeWindow(caption)) {
        long left = 0, top = 0, right = 0, bottom = 0;
        if (line.rfind(prefix, 0) != 0 ||
            std::sscanf(line.c_str() + prefix.size(), "%ld %ld %ld %ld", &left, &top, &right, &bottom) != 4)
            continue;
        MovePointer((left + right) / 2, (top + bottom) / 2);
        Xdotool({"click", "1"});
        SleepMs(200);
        return true;
    }
    return false;
}

// Looks at least once. The time is checked only between probes, and one probe may itself take
// long, so the wait can run past timeoutMs.
bool WaitForWindow(const std::string& caption, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (!ProbeWindow(caption).empty()) return true;
        SleepMs(200);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::vector<uint32_t> BuiltPalette() {
    std::vector<uint32_t> colours;
    const std::string bytes = ReadWholeFile(Wine.Palette);
    // Entries start at byte 24 and take 4 bytes each, so 1048 bytes are needed. A shorter or
    // missing file gives an empty vector, which the tests check for by asking for 256 colours.
    if (bytes.size() < 24 + 4 * 256) return colours;
    for (int i = 0; i < 256; ++i) {
        const auto* e = reinterpret_cast<const uint8_t*>(bytes.data() + 24 + 4 * i);
        // The first byte lands in bits 16 to 23 and the fourth is ignored: 10 20 30 00 in hex
        // becomes 0x102030. Reading through uint8_t keeps bytes above 127 from turning negative.
        colours.push_back((uint32_t{e[0]} << 16) | (uint32_t{e[1]} << 8) | e[2]);
    }
    return colours;
}

// The helper program reports its window handle through a file, which is polled for up to about 15
// s. The handle is returned as text, ready for a command line, or "" if none came.
std::string StartParentWindow(int left, int top, int width, int height, int lifetimeMs) {
    const std::string handleFile = ScratchFile("handle");
    StartWine({Wine.Helpers + "/preview_parent.exe", WindowsPath(handleFile), std::to_string(left),
               std::to_string(top), std::to_string(width), std::to_string(height), std::to_string(lifetimeMs)});
    std::string handle;
    for (int i = 0; i < 150 && handle.empty(); ++i) {
        SleepMs(100);
        std::ifstream in(handleFile);
        std::getline(in, handle);
        // Written by a Windows program: the line ends in a carriage return.
        while (!handle.empty() && (handle.back() == '\r' || handle.back() == ' ')) handle.pop_back();
    }
    return handle;
}

// Without heads this is one plain Xvfb. With heads, that Xvfb becomes the host of a Xephyr that
// shows one screen per head, so width and height must have room for all of them. Wine does not
// move to the new display until UseDisplay is called. After a failure the pids stay in `display`
// for StopExtraDisplay.
bool StartExtraDisplay(ExtraDisplay& display, int width, int height, const std::vector<std::pair<int, int>>& heads) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset a server clears its root when its last client leaves, as the one that
    // puts the desktop picture there does.
    display.Name = SpawnServer({"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, display.Host);
    if (display.Name.empty() || heads.empty()) return !display.Name.empty();
    const std::string saved = Wine.Display;
    Wine.Display = display.Name;  // the nested server's host
    std::vector<std::string> nested = {"Xephyr", "+xinerama", "-extension", "RANDR", "-noreset", "-nolisten", "tcp"};
    for (const auto& [w, h] : heads) nested.insert(nested.end(), {"-screen", std::to_string(w) + "x" + std::to_string(h)});
    display.Name = SpawnServer(nested, display.Nested);
    // Put back whether or not the nested server started, since every later spawn takes its DISPLAY
    // from here.
    Wine.Display = saved;
    return !display.Name.empty();
}

void StopExtraDisplay(ExtraDisplay& display) {
    // The nested server is a client of the host and goes first. Clearing the struct afterwards
    // makes a second call harmless.
    for (pid_t pid : {display.Nested, display.Host})
        if (pid > 0) KillProcess(pid);
    display = {};
}

// Running Wine processes stay on the display they started with, so the session is ended before the
// switch: -k stops it and -w waits until the server is gone. The new persistent server then starts
// with the new DISPLAY. An empty name returns to the session's first display.
void UseDisplay(const std::string& display) {
    RunTool({"wineserver", "-k"}, 20000);
    RunTool({"wineserver", "-w"}, 20000);
    Wine.Display = display.empty() ? Wine.OwnDisplay : display;
    StartTool({"wineserver", "-p"});
}

// Wine maps drive Z: to the Unix root, so the path has to be absolute: /tmp/a becomes Z:\tmp\a.
std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace gw
