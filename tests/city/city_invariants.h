// Checks that hold for every grid the engine can grow.
#pragma once
#include <string>

namespace gw {

// Empty when every invariant holds, else a description of the first broken one.
std::string CheckCityInvariants();

}  // namespace gw
