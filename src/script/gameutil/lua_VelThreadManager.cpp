/*
 * Checks a path and a text from a script and hands them to the background writer of the engine
 * found through the script context, returning nothing to the script.
 */
#include "script/gameutil/lua_VelThreadManager.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "luabind/Guarded.h"
#include "script/ScriptContext.h"
#include "script/VelThreadManager.h"

namespace script::gameutil {
namespace {

int WriteAsync(lua_State* L) {
  engine::Engine& engine = ScriptContext::From(L).engine();
  // Both arguments are checked before either is converted, so a bad call queues nothing.
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) {
    throw luabind::ScriptError("WriteStringAsync: param 1 or 2 must be string");
  }
  std::size_t pathLength = 0;
  std::size_t textLength = 0;
  const char* path = lua_tolstring(L, 1, &pathLength);
  const char* text = lua_tolstring(L, 2, &textLength);
  // Explicit lengths let the text carry zero bytes, and the path needs no terminator.
  VelThreadManager::GetInstance(engine).WriteAsync(
      std::span(reinterpret_cast<const std::uint8_t*>(text), textLength),
      std::string_view(path, pathLength));
  return 0;
}

}  // namespace

const lua_CFunction WriteStringAsync = &luabind::Guarded<&WriteAsync>;

}  // namespace script::gameutil
