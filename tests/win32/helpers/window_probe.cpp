// Reports a top-level window and its controls, so that the Wine tests can check a dialog's
// contents without reading pixels. Usage: window_probe <caption>
// Prints "window <left> <top> <right> <bottom>" and then one line per child:
//   <id> <class> check=<0|1|-> sel=<index|-> text=<text>
// Exit status 1 when no window has that caption.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    wchar_t wide[512] = {};
    GetWindowTextW(child, wide, 512);
    char text[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    const int id = GetDlgCtrlID(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    char check[8] = "-";
    char selection[16] = "-";
    if (_stricmp(className, "Button") == 0 && ((style & 0x0F) == BS_AUTOCHECKBOX || (style & 0x0F) == BS_CHECKBOX))
        std::snprintf(check, sizeof check, "%d", SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    if (_stricmp(className, "ComboBox") == 0) {
        const LRESULT selected = SendMessageA(child, CB_GETCURSEL, 0, 0);
        std::snprintf(selection, sizeof selection, "%d", static_cast<int>(selected));
        // The lines of the list, one by one, for the check of their order.
        const LRESULT count = SendMessageA(child, CB_GETCOUNT, 0, 0);
        // Asked in wide characters: that is how the text crosses between processes intact.
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t line[128] = {};
            if (SendMessageW(child, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 128)
                SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            char narrow[256] = {};
            WideCharToMultiByte(CP_UTF8, 0, line, -1, narrow, sizeof narrow, nullptr, nullptr);
            std::printf("%d line%d %s\n", id, static_cast<int>(i), narrow);
        }
    }
    const bool visible = (style & WS_VISIBLE) != 0;
    std::printf("%d %s visible=%d check=%s sel=%s text=%s\n", id, className, visible ? 1 : 0, check, selection, text);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) return 1;
    RECT frame;
    GetWindowRect(window, &frame);
    std::printf("window %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
    EnumChildWindows(window, PrintChild, 0);
    return 0;
}
