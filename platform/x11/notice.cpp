#include <cstdio>

#include "platform/notice.h"

namespace gw {

// A saver on X11 has no message box of its own; the notice goes where its other messages go.
void PlatformShowNotice(const char* title, const char* text) { std::fprintf(stderr, "gridwitch: %s: %s\n", title, text); }

}  // namespace gw
