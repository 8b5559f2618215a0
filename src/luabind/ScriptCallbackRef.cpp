/*
 * Keeps script values alive through registry references, each released by the destructor of the
 * object that owns it. The state is held weakly, so an object that outlives it finds null and
 * skips the release.
 */
#include "luabind/ScriptCallbackRef.h"

namespace luabind {

std::shared_ptr<ScriptCallbackRef> ScriptCallbackRef::FromFunction(lua_State* L, int index) {
  if (!lua_isfunction(L, index)) return nullptr;
  return FromValue(L, index);
}

std::shared_ptr<ScriptCallbackRef> ScriptCallbackRef::FromValue(lua_State* L, int index) {
  // luaL_ref pops the value it stores, so a copy is pushed to leave the caller's stack unchanged.
  lua_pushvalue(L, index);
  return std::make_shared<ScriptCallbackRef>(L, luaL_ref(L, LUA_REGISTRYINDEX));
}

ScriptCallbackRef::ScriptCallbackRef(lua_State* L, int ref)
    : state_(LuaState::From(L)->handle()), ref_(ref) {}

ScriptCallbackRef::~ScriptCallbackRef() {
  if (LuaState* state = this->state()) luaL_unref(state->Raw(), LUA_REGISTRYINDEX, ref_);
}

LuaState* ScriptCallbackRef::state() const {
  const auto held = state_.lock();
  return held ? *held : nullptr;
}

}  // namespace luabind
