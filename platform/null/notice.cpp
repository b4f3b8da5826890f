#include "platform/notice.h"
#include "platform/null/null_chunk_memory.h"

namespace gw {

// The tools and tests have no screen: a notice is kept for the tests to read.
void PlatformShowNotice(const char* title, const char* text) {
    NullChunkMemory.Notices.push_back(std::string(title) + "|" + text);
}

}  // namespace gw
