// One Wine prefix and one Xvfb display for the whole Wine suite, and the tools the tests drive
// them with: processes, screenshots, xdotool, the registry, the window probe.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gw {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

struct WineSessionState {
    bool Ready;
    std::string Display;     // ":93": where the Windows programs run now
    std::string OwnDisplay;  // the session's Xvfb
    std::string Prefix;
    std::string Scr;      // the cross-built gridwitch.scr
    std::string Helpers;  // folder of preview_parent.exe and window_probe.exe
    std::string Palette;  // the palette file the .scr was built with
    std::string Shots;    // where screenshots are kept, for the documentation; may be empty
    std::string WorkDir;  // scratch files of this run
    pid_t Xvfb;
    bool OwnPrefix;
    std::vector<pid_t> Started;  // every Windows process a test started, for the clean-up
};

extern WineSessionState Wine;

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;  // row by row, 3 bytes a pixel
    uint32_t At(int x, int y) const {
        const uint8_t* p = &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

// Processes. Windows programs run as "wine <program> <arguments>" in the session's prefix.
pid_t StartWine(const std::vector<std::string>& arguments, const std::string& output = "");
pid_t StartTool(const std::vector<std::string>& arguments, const std::string& output = "");
// The exit status, or NoExit when the process was still running after timeoutMs.
constexpr int NoExit = -1000;
int WaitExit(pid_t pid, int timeoutMs);
bool IsRunning(pid_t pid);
void KillProcess(pid_t pid);
// Runs to the end (or kills it after timeoutMs) and gives what it printed.
int RunWine(const std::vector<std::string>& arguments, int timeoutMs, std::string* output = nullptr);
int RunTool(const std::vector<std::string>& arguments, int timeoutMs, std::string* output = nullptr);
void SleepMs(int milliseconds);

// The screen and input.
Picture Screenshot(const std::string& keepAs = "");
bool ReadPng(const std::string& path, Picture& picture);
bool WritePng(const std::string& path, const Picture& picture);
void SetRootPicture(const Picture& picture);
void Xdotool(const std::vector<std::string>& arguments);
void MovePointer(int x, int y);

// The saver's settings key.
void DeleteSettings();
void SetSettingDword(const std::string& name, uint32_t value);
void SetSettingString(const std::string& name, const std::string& value);
// Raw bytes, as REG_BINARY: a value whose type the saver does not examine, with no terminator.
void SetSettingBytes(const std::string& name, const std::string& bytes);
std::map<std::string, std::string> ReadSettings();  // value name -> data as "wine reg" prints it

// A top-level window by caption, as the window probe reports it: the "window ..." line and one
// line per child control. Empty when no such window exists.
std::vector<std::string> ProbeWindow(const std::string& caption);
// Gives the window the keyboard: without a window manager Wine moves the focus on a click, so
// this clicks the middle of the window (in both dialogs a frame or group box lies there). False when there is no such window.
bool FocusWindow(const std::string& caption);
// Clicks the middle of the control with that id in the window; false when there is none.
bool ClickControl(const std::string& caption, int id);
// Waits until a window with that caption exists (true) or timeoutMs has passed.
bool WaitForWindow(const std::string& caption, int timeoutMs);

// The palette the saver was built with: 256 colours as 0xRRGGBB.
std::vector<uint32_t> BuiltPalette();

// Starts preview_parent.exe with its client area at (left, top), width x height, and gives its
// window handle in decimal, or "" when it did not come up. The process is in Wine.Started. With
// a lifetime the window destroys itself after that many milliseconds.
std::string StartParentWindow(int left, int top, int width, int height, int lifetimeMs = 0);

// A display of the test's own: an Xvfb screen and, with heads, an Xephyr nested in it whose
// Xinerama heads (RandR off, so that Wine sees each one as a monitor) lie side by side.
struct ExtraDisplay {
    pid_t Host = -1;
    pid_t Nested = -1;
    std::string Name;  // ":N" of the nested server when there is one, else of the Xvfb
};
bool StartExtraDisplay(ExtraDisplay& display, int width, int height,
                       const std::vector<std::pair<int, int>>& heads = {});
void StopExtraDisplay(ExtraDisplay& display);
// Moves every later Windows program to that display (the session's own when empty): the Wine
// server is restarted, as Wine learns a display's monitors when its server starts.
void UseDisplay(const std::string& display);

// A Unix path as the Windows programs see it (the Z: drive).
std::string WindowsPath(const std::string& unixPath);

}  // namespace gw
