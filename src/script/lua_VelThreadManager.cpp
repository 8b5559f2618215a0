/*
 * Offers the background write as a function that takes its engine explicitly, and installs it on a
 * Lua table. The installed closure carries the engine pointer as its upvalue, so a script call
 * goes from the guard to the entry function, which recovers the engine, and on to the writer.
 */
#include "script/lua_VelThreadManager.h"

#include <cstdint>
#include <lua.hpp>
#include <span>
#include <stdexcept>
#include <string_view>

#include "luabind/Guarded.h"
#include "script/VelThreadManager.h"

namespace script {
namespace {

// Upvalue 1 is the light userdata stored by SetWriteStringAsync; the cast is valid only for
// closures created there.
int WriteStringAsyncEntry(lua_State* L) {
  return WriteStringAsync(L, *static_cast<engine::Engine*>(lua_touserdata(L, lua_upvalueindex(1))));
}

}  // namespace

int WriteStringAsync(lua_State* L, engine::Engine& engine) {
  // Thrown as a C++ exception, so a direct caller from C++ must be ready to catch it.
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) {
    throw std::invalid_argument("WriteStringAsync: param 1 or 2 must be string");
  }
  std::size_t pathLength = 0;
  std::size_t textLength = 0;
  const char* path = lua_tolstring(L, 1, &pathLength);
  const char* text = lua_tolstring(L, 2, &textLength);
  VelThreadManager::GetInstance(engine).WriteAsync(
      std::span(reinterpret_cast<const std::uint8_t*>(text), textLength),
      std::string_view(path, pathLength));
  return 0;
}

void SetWriteStringAsync(lua_State* L, engine::Engine& engine) {
  lua_pushlightuserdata(L, &engine);
  lua_pushcclosure(L, &luabind::Guarded<&WriteStringAsyncEntry>, 1);
  // The closure is on top, which puts the target table at -2; setfield pops the closure and leaves
  // the table on top.
  lua_setfield(L, -2, "WriteStringAsync");
}

}  // namespace script
