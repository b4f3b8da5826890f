/*
 * Shows a message box with no owner window and returns once the user dismisses it.
 */
#include <windows.h>

#include "platform/notice.h"

namespace gw {

void PlatformShowNotice(const char* title, const char* text) { MessageBoxA(nullptr, text, title, MB_OK); }

}  // namespace gw
