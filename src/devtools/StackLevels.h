#pragma once

#include <lua.hpp>

namespace devtools {

// How many frames the thread's stack holds.
inline int StackLevels(lua_State* L) {
  lua_Debug ar;
  int levels = 0;
  while (lua_getstack(L, levels, &ar) != 0) ++levels;
  return levels;
}

}  // namespace devtools
