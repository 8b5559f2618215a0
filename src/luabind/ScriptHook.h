#pragma once

#include <lua.hpp>

namespace luabind {

// A tool watching the scripts run (the debugger, the profiler), added to the state with
// `LuaState::AddHook`. It gets the Lua hook events it asks for on every thread of the state, and
// each error raised under a protected call before the error is handled. Main thread only.
class ScriptHook {
 public:
  virtual ~ScriptHook() = default;
  // The LUA_MASK* events wanted now; `LuaState::RefreshHooks` reads it again.
  virtual int Mask() const = 0;
  // Instructions between two count events when LUA_MASKCOUNT is asked for.
  virtual int Count() const { return 0; }
  // Every event of the combined mask reaches every tool: each one looks at `ar->event`.
  virtual void OnHook(lua_State* L, lua_Debug* ar) = 0;
  // An error value is on top of `L`, its frames still on the stack from level 1 up. `caught`: a
  // script's `pcall` handles it; otherwise the host's protected call logs it next.
  virtual void OnError(lua_State*, bool /*caught*/) {}
};

}  // namespace luabind
