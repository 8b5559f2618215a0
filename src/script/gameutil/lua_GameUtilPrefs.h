#pragma once

#include <lua.hpp>

// GameUtil functions over the persistent preferences.
namespace script::gameutil {

extern const lua_CFunction SetPlayerPerfsString;
extern const lua_CFunction GetPlayerPerfsString;
extern const lua_CFunction LuaGetDeviceUniqueIdentifier;

}  // namespace script::gameutil
