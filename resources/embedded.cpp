#include "resources/embedded.h"

namespace gw {

// The table generated from the committed resource files (embed.cmake).
extern const EmbeddedResource EmbeddedResources[];
extern const int EmbeddedResourceCount;

const EmbeddedResource* FindEmbeddedResource(int id) {
    for (int i = 0; i < EmbeddedResourceCount; ++i)
        if (EmbeddedResources[i].Id == id) return &EmbeddedResources[i];
    return nullptr;
}

}  // namespace gw
