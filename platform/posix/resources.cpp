#include "platform/resources.h"
#include "resources/embedded.h"

namespace gw {

ResourceData PlatformFindResource(int id) {
    const EmbeddedResource* found = FindEmbeddedResource(id);
    if (!found) return {nullptr, 0};
    return {found->Bytes, found->Size};
}

// Linked-in data lives as long as the program.
void PlatformReleaseResource(int) {}

}  // namespace gw
