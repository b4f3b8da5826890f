#include "platform/win32/host.h"

#include <imm.h>

#include "platform/win32/command_line.h"
#include "platform/win32/input_rules.h"
#include "resources/win32/resource_ids.h"

namespace gw {

HostState Host = {};

namespace {

constexpr char FullScreenTitle[] = "Screen Saver";
constexpr UINT_PTR ParentWatchTimer = 1;
constexpr UINT ParentWatchMilliseconds = 250;

bool IsFullScreen() { return Host.Mode == HostMode::FullScreen; }

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// There is no saver-password service on NT-family Windows: a close request always goes through.
void RequestClose(HWND window) {
    if (Host.Closing) return;
    Host.Closing = true;
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void CheckMouseMove(HWND window) {
    POINT now;
    if (!GetCursorPos(&now)) return;
    if (!Host.CursorKnown) {
        Host.StartCursor = now;
        Host.CursorKnown = true;
        return;
    }
    if (CursorMovedTooFar(Host.StartCursor.x, Host.StartCursor.y, now.x, now.y)) RequestClose(window);
}

// System commands that would start another saver or switch away are not for a running saver.
// Powering the monitor down is let through: the saver must not keep a display awake.
bool IsSwallowedSystemCommand(WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_SCREENSAVE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_TASKLIST:
    case SC_KEYMENU: return true;
    default: return false;
    }
}

// Wine shows nothing that a process paints into a child of another process's window. There the
// preview is a pop-up owned by the parent and laid over its client area instead.
bool ChildrenOfOtherProcessesShowNothing() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

POINT ParentClientOrigin(HWND parent) {
    POINT origin = {0, 0};
    ClientToScreen(parent, &origin);
    return origin;
}

void FollowParent(HWND window) {
    const POINT origin = ParentClientOrigin(Host.PreviewParent);
    if (origin.x == Host.PreviewOrigin.x && origin.y == Host.PreviewOrigin.y) return;
    Host.PreviewOrigin = origin;
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WatchParent(HWND window) {
    // A preview outlives its parent only if nobody tells it: end with the parent.
    if (!IsWindow(Host.PreviewParent)) {
        DestroyWindow(window);
        return;
    }
    if (Host.PreviewOverParent) FollowParent(window);
}

void HandleHostMessage(HWND window, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_ERASEBKGND: Host.EraseSeen = true; break;
    case WM_TIMER:
        if (wParam == ParentWatchTimer && Host.PreviewParent) WatchParent(window);
        break;
    case WM_DESTROY:
        if (Host.Mode == HostMode::Preview) KillTimer(window, ParentWatchTimer);
        ImmAssociateContext(window, nullptr);
        PostQuitMessage(0);
        break;
    default: break;
    }
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HandleHostMessage(window, message, wParam);
    LRESULT result = ScreenSaverProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) Host.Window = nullptr;
    return result;
}

bool RegisterSaverClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    // A private device context per window: the palette selected at set-up stays selected.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_GRIDWITCH));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = SaverClassName;
    return RegisterClassA(&windowClass) != 0;
}

// The saver starts on its window's first erase request; make sure one comes before any paint.
// A preview must not take the activation from the settings page it lives in.
void ShowSaverWindow(HWND window) {
    ShowWindow(window, Host.Mode == HostMode::Preview ? SW_SHOWNA : SW_SHOW);
    if (!Host.EraseSeen) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    UpdateWindow(window);
}

int RunMessageLoop() {
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) return -1;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int RunFullScreen(HINSTANCE instance) {
    // By title too: a preview's window has the same class and must not keep the saver away.
    HWND running = FindWindowA(SaverClassName, FullScreenTitle);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!RegisterSaverClass(instance)) return -1;
    // Every monitor: the virtual desktop's origin is negative when a monitor lies left of or
    // above the primary one.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    Host.CursorKnown = GetCursorPos(&Host.StartCursor) != 0;
    HWND window = CreateWindowExA(WS_EX_TOPMOST, SaverClassName, FullScreenTitle, WS_POPUP, left, top, width,
                                  height, nullptr, nullptr, instance, nullptr);
    if (!window) return -1;
    Host.Window = window;
    ImmAssociateContext(window, nullptr);
    ShowCursor(FALSE);
    Host.CursorHidden = true;
    ShowSaverWindow(window);
    SetForegroundWindow(window);
    int status = RunMessageLoop();
    if (Host.CursorHidden) ShowCursor(TRUE);
    return status;
}

int RunPreview(HINSTANCE instance, uint64_t handle) {
    HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    if (!IsWindow(parent)) return -1;
    if (!RegisterSaverClass(instance)) return -1;
    RECT client;
    if (!GetClientRect(parent, &client)) return -1;
    Host.PreviewParent = parent;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HWND window = nullptr;
    if (ChildrenOfOtherProcessesShowNothing()) {
        Host.PreviewOverParent = true;
        Host.PreviewOrigin = ParentClientOrigin(parent);
        window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, SaverClassName, "Preview", WS_POPUP,
                                 Host.PreviewOrigin.x, Host.PreviewOrigin.y, width, height, parent, nullptr,
                                 instance, nullptr);
    } else {
        window = CreateWindowExA(0, SaverClassName, "Preview", WS_CHILD, 0, 0, width, height, parent, nullptr,
                                 instance, nullptr);
    }
    if (!window) return -1;
    Host.Window = window;
    ImmAssociateContext(window, nullptr);
    SetTimer(window, ParentWatchTimer, ParentWatchMilliseconds, nullptr);
    ShowSaverWindow(window);
    return RunMessageLoop();
}

int RunConfigure(HINSTANCE instance, const HostCommand& command) {
    HWND owner = nullptr;
    if (command.Window) {
        owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(command.Window));
        if (!IsWindow(owner)) owner = nullptr;
    } else if (command.ForegroundOwner) {
        owner = GetForegroundWindow();
    }
    if (!RegisterDialogClasses(instance)) return 0;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIGURE), owner, ScreenSaverConfigureDialog, 0);
    return 0;
}

}  // namespace

LRESULT CALLBACK DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsFullScreen()) {
        if (Host.Closing && IsInputMessage(message)) return 0;
        switch (message) {
        case WM_SETCURSOR: SetCursor(nullptr); return TRUE;
        case WM_MOUSEMOVE: CheckMouseMove(window); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: RequestClose(window); return 0;
        case WM_SYSCOMMAND:
            if (IsSwallowedSystemCommand(wParam)) return 0;
            break;
        default: break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int RunHost(HINSTANCE instance, const char* arguments) {
    Host = {};
    Host.Instance = instance;
    const HostCommand command = ParseHostCommand(arguments);
    Host.Mode = command.Mode;
    switch (command.Mode) {
    case HostMode::FullScreen: return RunFullScreen(instance);
    case HostMode::Preview: return RunPreview(instance, command.Window);
    case HostMode::Configure: return RunConfigure(instance, command);
    case HostMode::ChangePassword: return 0;
    default: return -1;
    }
}

}  // namespace gw

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) { return gw::RunHost(instance, arguments); }
