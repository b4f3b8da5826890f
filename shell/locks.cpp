#include "shell/locks.h"

namespace gw {

SaverLocks Locks = {nullptr, nullptr};

}  // namespace gw
