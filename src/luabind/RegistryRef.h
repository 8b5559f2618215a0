#pragma once

#include <lua.hpp>

namespace luabind {

// Registry references: integers from luaL_ref that keep a script value alive so the host can push
// it again later. Referencing nil gives LUA_REFNIL, which pushes nil again; valid only in the state
// that made them.
inline int Reference(lua_State* L, int index) {
  lua_pushvalue(L, index);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}
inline void PushReference(lua_State* L, int ref) {
  if (ref == LUA_REFNIL || ref == LUA_NOREF) {
    lua_pushnil(L);
  } else {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  }
}
inline void ReleaseReference(lua_State* L, int ref) { luaL_unref(L, LUA_REGISTRYINDEX, ref); }

}  // namespace luabind
