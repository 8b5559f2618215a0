#pragma once

#include <lua.hpp>
#include <memory>

#include "luabind/LuaState.h"
#include "luabind/Push.h"

namespace luabind {

// A script value kept by the host to be called later through the protected call: one registry
// reference in the state that made it. Calling or dropping it after that state has closed does
// nothing. Main thread only.
class ScriptCallbackRef {
 public:
  // The function at `index`, or null when the value there is not a function (the rule for callback
  // parameters of bound methods).
  static std::shared_ptr<ScriptCallbackRef> FromFunction(lua_State* L, int index);
  // Whatever value is at `index` (the rule for `GameUtil` callbacks): a value that is not a
  // function fails when called, and that failure is logged.
  static std::shared_ptr<ScriptCallbackRef> FromValue(lua_State* L, int index);

  ScriptCallbackRef(lua_State* L, int ref);
  ~ScriptCallbackRef();
  ScriptCallbackRef(const ScriptCallbackRef&) = delete;
  ScriptCallbackRef& operator=(const ScriptCallbackRef&) = delete;

  int ref() const { return ref_; }
  // The state it belongs to, while that state is open.
  LuaState* state() const;

  // Protected call with `args` and no results; a failure is logged. False when the state is gone.
  template <typename... Args>
  bool Call(const Args&... args) const;

 private:
  LuaState::Handle state_;
  int ref_;
};

template <typename... Args>
bool ScriptCallbackRef::Call(const Args&... args) const {
  LuaState* state = this->state();
  if (state == nullptr) return false;
  lua_State* L = state->Raw();
  lua_checkstack(L, static_cast<int>(sizeof...(Args)) + 2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  (Push(L, args), ...);
  state->Call(static_cast<int>(sizeof...(Args)));
  return true;
}

}  // namespace luabind
