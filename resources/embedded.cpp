#include "resources/embedded.h"

namespace gw {

// Filled once the art generator's output is linked in.
const EmbeddedResource* FindEmbeddedResource(int) { return nullptr; }

}  // namespace gw
