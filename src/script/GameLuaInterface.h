#pragma once

#include <lua.hpp>
#include <vector>

#include "script/ScriptContext.h"

namespace script {

// The `GameUtil` table of host functions.
class GameLuaInterface {
 public:
  struct Function {
    const char* name;
    lua_CFunction function;  // null while not built
  };

  // The whole table, in registration order.
  static std::vector<Function> Table();

  // Builds `Lua_funcs` and installs it in the global table `GameUtil` (kept with its other
  // entries when scripts made one already). Each function gets `context` as its upvalue.
  static void Register(lua_State* L, ScriptContext& context);

  // The functions installed by the last Register, in order.
  static inline std::vector<Function> Lua_funcs;
};

}  // namespace script
