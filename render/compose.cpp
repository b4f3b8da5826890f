#include "render/compose.h"

namespace gw {

void ComposeFrame() {}

}  // namespace gw
