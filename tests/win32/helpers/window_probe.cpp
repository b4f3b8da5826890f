// Reports a top-level window and its controls, so that the Wine tests can check a dialog's
// contents without reading pixels. Usage: window_probe <caption>
// Prints "window <left> <top> <right> <bottom>", "owner <handle in decimal, 0 for none>" and
// then for each child:
//   <id> line<n> <text>          (each line of a combo box's list)
//   <id> <class> visible=<0|1> check=<0|1|-> sel=<index|-> text=<text>
//   <id> rect <left> <top> <right> <bottom>
//   <id> style <window style in hexadecimal>
// Exit status 1 when no visible top-level window has that caption.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    wchar_t wide[512] = {};
    // GetWindowText does not ask a control of another process; the message does.
    SendMessageW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide));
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
    RECT frame;
    GetWindowRect(child, &frame);
    std::printf("%d %s visible=%d check=%s sel=%s text=%s\n", id, className, visible ? 1 : 0, check, selection, text);
    std::printf("%d rect %ld %ld %ld %ld\n", id, frame.left, frame.top, frame.right, frame.bottom);
    std::printf("%d style %08lx\n", id, static_cast<unsigned long>(style));
    return TRUE;
}

struct Search {
    const wchar_t* Caption;
    HWND Found;
};

// A dialog that has ended may linger hidden for a moment: only a visible window counts.
BOOL CALLBACK MatchVisible(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t caption[512] = {};
    GetWindowTextW(window, caption, 512);
    if (IsWindowVisible(window) && wcscmp(caption, search->Caption) == 0) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    wchar_t caption[512] = {};
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, caption, 512);
    Search search = {caption, nullptr};
    EnumWindows(MatchVisible, reinterpret_cast<LPARAM>(&search));
    HWND window = search.Found;
    if (!window) return 1;
    RECT frame;
    GetWindowRect(window, &frame);
    std::printf("window %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
    std::printf("owner %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetWindow(window, GW_OWNER))));
    EnumChildWindows(window, PrintChild, 0);
    return 0;
}
