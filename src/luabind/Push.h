#pragma once

#include <concepts>
#include <lua.hpp>
#include <string_view>

namespace luabind {

// Pushes one host value as a script value.
inline void Push(lua_State* L, bool value) {
  lua_pushboolean(L, value);
}
inline void Push(lua_State* L, int value) {
  lua_pushinteger(L, value);
}
inline void Push(lua_State* L, double value) {
  lua_pushnumber(L, value);
}
inline void Push(lua_State* L, float value) {
  lua_pushnumber(L, value);
}
inline void Push(lua_State* L, std::string_view value) {
  lua_pushlstring(L, value.data(), value.size());
}
inline void Push(lua_State* L, const char* value) {
  lua_pushstring(L, value);
}

// A value the caller builds itself (a script vector, a host object): `pusher(L)` pushes exactly
// one value.
template <std::invocable<lua_State*> Pusher>
void Push(lua_State* L, const Pusher& pusher) {
  pusher(L);
}

}  // namespace luabind
