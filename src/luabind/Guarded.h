#pragma once

#include <lua.hpp>

namespace luabind {

// Runs `body` as a Lua C function and turns a C++ exception escaping it into a script error whose
// message is the exception's what() (cut to 1023 bytes). The error is raised only after the
// exception and the body's frame are gone, so no destructor is skipped by Lua's longjmp.
// The body itself must not raise a script error while a C++ object with a destructor is alive.
int InvokeGuarded(lua_State* L, lua_CFunction body);

// `lua_pushcfunction(L, &Guarded<&MyFunction>)`.
template <lua_CFunction Body>
int Guarded(lua_State* L) {
  return InvokeGuarded(L, Body);
}

}  // namespace luabind
