// The configuration dialog and the about box.
#pragma once
#include <windows.h>

namespace gw {

// Moves a window to the middle of the primary screen, keeping its size and Z order.
void CentreOnScreen(HWND window);

INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the dialog's controls into DialogSettings and writes them to the registry.
void SaveSettings(HWND dialog);

}  // namespace gw
