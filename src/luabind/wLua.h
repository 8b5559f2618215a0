#pragma once

#include <memory>

#include "luabind/LuaState.h"

namespace luabind {

// Holder of the one script state; `L` is null while no state is open. Close it (reset `L`) before
// the process exits, and never while a script call of it runs.
struct wLua {
  static inline std::unique_ptr<LuaState> L;
};

}  // namespace luabind
