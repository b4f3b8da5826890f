/*
 * Runs the settings dialog: opening it loads the settings into DialogSettings and from there into
 * the controls, and OK takes the way back through SaveSettings to StoreSettings. Cancel closes
 * without storing. The lists carry no values of their own: a line's position is the setting, so
 * the string resources and the stored numbers must keep the same order. Browsing works directly on
 * DialogSettings.TilesetName as well as on the text field.
 */
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "platform/win32/dialogs.h"
#include "platform/win32/host.h"
#include "settings/settings.h"
#include "shell/saver_settings.h"
#include "resources/win32/resource_ids.h"

namespace gw {

namespace {

constexpr int ListLineSize = 32;
constexpr int ZoomLines = 3;
constexpr int SpeedLines = 4;
constexpr int PixelSizeLines = LargestPixelSize + 1;  // automatic, then 1..4

void FillList(HWND dialog, int control, int firstString, int lines, int selected) {
    HWND list = GetDlgItem(dialog, control);
    for (int i = 0; i < lines; ++i) {
        // Cleared each time: a string that fails to load still adds an empty line, which keeps the
        // positions of the lines after it.
        char line[ListLineSize] = {};
        LoadStringA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)), firstString + i, line,
                    ListLineSize);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    // A stored value that matches no line leaves the list without a selection.
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void InitConfigDialog(HWND dialog) {
    LoadSettings(true);
    FillList(dialog, IDC_TILE_SIZE, IDS_ZOOM_FIRST, ZoomLines, DialogSettings.Zoom);
    FillList(dialog, IDC_SPEED, IDS_SPEED_FIRST, SpeedLines, DialogSettings.Speed);
    FillList(dialog, IDC_PIXEL_SIZE, IDS_PIXEL_SIZE_FIRST, PixelSizeLines, DialogSettings.PixelSize);
    CheckDlgButton(dialog, IDC_HIDE_DESKTOP, DialogSettings.HideDesktop ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_NO_DISASTERS, DialogSettings.Disaster == 0 ? BST_CHECKED : BST_UNCHECKED);
    // One less than the buffer, leaving room for the terminator when the text is read back.
    SendDlgItemMessageA(dialog, IDC_TILESET_PATH, EM_LIMITTEXT, TilesetNameSize - 1, 0);
    SetDlgItemTextA(dialog, IDC_TILESET_PATH, DialogSettings.TilesetName);
    CentreOnScreen(dialog);
}

void BrowseTileSet(HWND dialog) {
    static const char filter[] = "Blockwright Tilesets\0*.TSF\0All Files\0*.*\0";
    // Start from what the field holds now: the user may have typed a path since the dialog opened.
    GetDlgItemTextA(dialog, IDC_TILESET_PATH, DialogSettings.TilesetName, TilesetNameSize);
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = DialogSettings.TilesetName;
    request.nMaxFile = TilesetNameSize;
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    // The file dialog works in lpstrFile itself and may write there even when it fails, so the
    // typed path is kept for the cancelled case.
    char before[TilesetNameSize];
    std::memcpy(before, DialogSettings.TilesetName, TilesetNameSize);
    if (GetOpenFileNameA(&request)) {
        SetDlgItemTextA(dialog, IDC_TILESET_PATH, DialogSettings.TilesetName);
    } else {
        std::memcpy(DialogSettings.TilesetName, before, TilesetNameSize);
    }
}

int SelectedLine(HWND dialog, int control) {
    return static_cast<int>(SendDlgItemMessageA(dialog, control, CB_GETCURSEL, 0, 0));
}

}  // namespace

void CentreOnScreen(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    // Half of what the window leaves over: a 400 pixel wide window on a 1920 pixel wide screen
    // goes to x = 760.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void SaveSettings(HWND dialog) {
    DialogSettings.Zoom = SelectedLine(dialog, IDC_TILE_SIZE);
    DialogSettings.Speed = SelectedLine(dialog, IDC_SPEED);
    DialogSettings.PixelSize = SelectedLine(dialog, IDC_PIXEL_SIZE);
    DialogSettings.HideDesktop = IsDlgButtonChecked(dialog, IDC_HIDE_DESKTOP) == BST_CHECKED ? 1 : 0;
    // The box says no disasters while the setting says disasters, so a tick stores 0;
    // InitConfigDialog turns it round the same way.
    DialogSettings.Disaster = IsDlgButtonChecked(dialog, IDC_NO_DISASTERS) == BST_CHECKED ? 0 : 1;
    // Leaves no tail of a longer, older path behind the new terminator.
    std::memset(DialogSettings.TilesetName, 0, TilesetNameSize);
    GetDlgItemTextA(dialog, IDC_TILESET_PATH, DialogSettings.TilesetName, TilesetNameSize);
    StoreSettings();
}

// There are no window classes to register for the dialog; RunConfigure opens it only when this
// gives TRUE.
BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

INT_PTR CALLBACK ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: InitConfigDialog(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            SaveSettings(dialog);
            EndDialog(dialog, TRUE);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        case IDC_BROWSE: BrowseTileSet(dialog); return TRUE;
        case IDC_ABOUT:
            DialogBoxParamA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)),
                            MAKEINTRESOURCEA(IDD_ABOUT), dialog, AboutBoxProc, 0);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

}  // namespace gw
