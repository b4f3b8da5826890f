// A stand-in for the display settings' preview: a plain white window whose handle the saver is
// given with /p. Usage: preview_parent <handle-file> <x> <y> <width> <height> [lifetime-ms]
// The handle is written, in decimal, to handle-file; with a lifetime the window destroys itself
// after that many milliseconds, as the settings page does when it closes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT_PTR LifetimeTimer = 1;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == LifetimeTimer) DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc < 6) return 2;
    const int x = std::atoi(__argv[2]);
    const int y = std::atoi(__argv[3]);
    const int width = std::atoi(__argv[4]);
    const int height = std::atoi(__argv[5]);
    const int lifetime = __argc > 6 ? std::atoi(__argv[6]) : 0;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "GridwitchPreviewParent";
    if (!RegisterClassA(&windowClass)) return 3;
    // Sized by its client area: the preview fills exactly width x height.
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_POPUP, FALSE);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Preview Parent", WS_POPUP | WS_VISIBLE |
                                  WS_CLIPCHILDREN, x, y, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 4;
    UpdateWindow(window);
    if (lifetime > 0) SetTimer(window, LifetimeTimer, static_cast<UINT>(lifetime), nullptr);

    FILE* out = std::fopen(__argv[1], "w");
    if (!out) return 5;
    std::fprintf(out, "%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    std::fclose(out);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
