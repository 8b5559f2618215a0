#pragma once

#include <lua.hpp>

namespace luabind {

// Replaces `math.random` and `math.randomseed` with Lua 5.1's, which draw on the C library's
// rand(): a seed gives scripts the same numbers on either VM (LuaJIT's own generator differs).
void InstallLua51Random(lua_State* L);

}  // namespace luabind
