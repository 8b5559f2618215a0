/*
 * Copies a C++ exception into a plain buffer while it is being handled, and later raises that
 * buffer as a Lua error. The traceback waits for the second step because making it calls into Lua.
 */
#include "luabind/Guarded.h"

#include <cstring>
#include <exception>

namespace luabind::detail {
namespace {

void Copy(PendingError& error, const char* text) {
  std::strncpy(error.text, text ? text : "", sizeof error.text - 1);
  // strncpy adds no terminator when the text fills its limit: a 2000-byte message keeps 1023
  // bytes, then this null.
  error.text[sizeof error.text - 1] = '\0';
}

}  // namespace

bool CaptureCurrentException(PendingError& error) noexcept {
  error.traceback = false;
  // Foreign to C++: the VM's own.
  if (!std::current_exception()) return false;
  try {
    throw;
  } catch (const ScriptError& e) {
    Copy(error, e.what());
    error.traceback = e.traceback();
  } catch (const std::exception& e) {
    Copy(error, e.what());
  } catch (...) {
    Copy(error, "unknown C++ exception");
  }
  return true;
}

int RaisePending(lua_State* L, const PendingError& error) {
  const int base = lua_gettop(L);
  lua_pushstring(L, error.text);
  if (error.traceback) {
    lua_getfield(L, LUA_GLOBALSINDEX, "debug");
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "traceback");
      lua_pushvalue(L, base + 1);
      lua_pushinteger(L, 1);
      // A broken debug.traceback leaves the plain message as the error.
      if (lua_pcall(L, 2, 1, 0) == 0 && lua_isstring(L, -1)) lua_replace(L, base + 1);
    }
    // Leaves just the message, or its traceback, on top for lua_error.
    lua_settop(L, base + 1);
  }
  return lua_error(L);
}

}  // namespace luabind::detail
