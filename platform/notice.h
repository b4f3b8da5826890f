// A message box without owner window, with an OK button only.
#pragma once

namespace gw {

void PlatformShowNotice(const char* title, const char* text);

}  // namespace gw
