#pragma once

#include <cstdint>
#include <lua.hpp>
#include <vector>

#include "engine/math/Vector3.h"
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

  // The ground rays of the geometry functions: their length, the viewport point of the screen
  // centre, and the layer mask of the ground (the layer "Plane").
  static inline float m_rayLength = 2000;
  static inline engine::Vector3 m_screenCenterPos{0.5f, 0.5f, 0};
  static std::uint32_t m_landLayer();
};

}  // namespace script
