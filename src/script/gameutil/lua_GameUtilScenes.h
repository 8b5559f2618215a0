#pragma once

#include <lua.hpp>

// GameUtil functions over scenes.
namespace script::gameutil {

extern const lua_CFunction LuaLoadScene;

}  // namespace script::gameutil
