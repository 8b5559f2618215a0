#pragma once

#include <lua.hpp>

#include "luabind/ScriptError.h"

namespace luabind {

namespace detail {

// An error caught in a guarded function, kept without any destructor so that lua_error may jump
// over the frame holding it.
struct PendingError {
  char text[1024];
  bool traceback;
};

// Fills `error` from the exception being handled and gives true; false for a script error the VM
// is raising (LuaJIT raises them with the C++ unwinder), which must be rethrown. Call only inside
// a catch block.
bool CaptureCurrentException(PendingError& error) noexcept;
// Pushes the error value and raises it.
int RaisePending(lua_State* L, const PendingError& error);

}  // namespace detail

// `lua_pushcfunction(L, &Guarded<&MyFunction>)`: runs `Body` as a Lua C function and turns a C++
// exception escaping it into a script error whose message is the exception's what() (cut to 1023
// bytes; a `ScriptError` may ask for a traceback). The error is raised only after the exception
// and the body's frame are gone, so Lua's longjmp skips no destructor. The body itself must not
// raise a script error (luaL_check*, lua_error, an unprotected lua_call) while a C++ object with
// a destructor is alive; throwing `ScriptError` is always safe.
template <lua_CFunction Body>
int Guarded(lua_State* L) {
  detail::PendingError error;
  try {
    return Body(L);
  } catch (...) {
    if (!detail::CaptureCurrentException(error)) throw;
  }
  return detail::RaisePending(L, error);
}

}  // namespace luabind
