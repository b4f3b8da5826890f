#include <cstdio>

#include "platform/notice.h"

namespace gw {

// The tools have no screen: the notice goes to the standard error.
void PlatformShowNotice(const char* title, const char* text) { std::fprintf(stderr, "%s: %s\n", title, text); }

}  // namespace gw
