#include "platform/resources.h"
#include "resources/embedded.h"

namespace gw {

// The built-in art is compiled into the WebAssembly module: nothing to fetch, nothing to free.
ResourceData PlatformFindResource(int id) {
    const EmbeddedResource* found = FindEmbeddedResource(id);
    if (!found) return {nullptr, 0};
    return {found->Bytes, found->Size};
}

void PlatformReleaseResource(int) {}

}  // namespace gw
