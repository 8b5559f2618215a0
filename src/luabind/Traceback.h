#pragma once

#include <lua.hpp>

namespace luabind {

// The error handler of every protected call: a non-string error value passes through unchanged; a
// string becomes debug.traceback(message, 2), unless it already carries a traceback.
// The state's tools hear of the error first (ScriptHook::OnError, not caught).
int Traceback(lua_State* L);

// Replaces the global `pcall` by one that behaves as Lua's but runs its function under
// `Traceback`, so a failing string error comes back with its traceback (the tools hear of it as
// caught).
void InstallPCall(lua_State* L);

}  // namespace luabind
