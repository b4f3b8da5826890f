// The built-in resources linked into the non-Windows programs.
#pragma once
#include <cstddef>

namespace gw {

struct EmbeddedResource {
    int Id;
    const unsigned char* Bytes;
    std::size_t Size;
};

// The resource with that id, or nullptr.
const EmbeddedResource* FindEmbeddedResource(int id);

}  // namespace gw
