#pragma once

#include <lua.hpp>

// GameUtil functions over resource packs and version information.
namespace script::gameutil {

extern const lua_CFunction AsyncLoad;
extern const lua_CFunction LuaForceUnloadResource;
extern const lua_CFunction ABS;
extern const lua_CFunction GetLoadResourcesMode;
extern const lua_CFunction GetIsRealtimeResources;
extern const lua_CFunction GetAppUpdateInfo;
extern const lua_CFunction GetLocalResourceVersionString;
extern const lua_CFunction GetNewestResourceVersionString;

}  // namespace script::gameutil
