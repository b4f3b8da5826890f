// The test platform's chunk memory, which records what the loader asks of it, and its notices.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace gw {

struct NullChunkMemoryLog {
    std::vector<std::size_t> Shrinks;  // the new sizes asked for, in order
    int Compactions;
    int FailuresLeft;  // the next this many chunk allocations fail
    int Allocations;   // allocations asked for (failed ones included)
    std::vector<std::string> Notices;  // "title|text" of every notice shown
};

extern NullChunkMemoryLog NullChunkMemory;

// Empties the log and lets every allocation succeed.
void NullPlatformResetChunkMemory();

}  // namespace gw
