#include "platform/notice.h"
#include "tests/fakes/fake_chunk_memory.h"

namespace gw {

// A notice is kept for the tests to read.
void PlatformShowNotice(const char* title, const char* text) {
    NullChunkMemory.Notices.push_back(std::string(title) + "|" + text);
}

}  // namespace gw
