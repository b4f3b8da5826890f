// The program's built-in resources: the palette (101), the sprite containers (102, 104, 105)
// and the about picture (108).
#pragma once
#include <cstddef>

namespace gw {

struct ResourceData {
    const unsigned char* bytes;  // nullptr when the resource is missing
    std::size_t size;
};

ResourceData PlatformFindResource(int id);
// Gives a resource's memory back; its bytes must not be used afterwards.
void PlatformReleaseResource(int id);

}  // namespace gw
