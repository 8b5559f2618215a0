#pragma once

#include <lua.hpp>

namespace devtools {

// A frame of a paused script: its thread and its level there.
struct FrameRef {
  lua_State* thread = nullptr;
  int level = 0;
};

// Moves the top value of `from` onto `to`, threads of one state.
inline void MoveTop(lua_State* from, lua_State* to) {
  if (from != to) lua_xmove(from, to, 1);
}

}  // namespace devtools
