#pragma once

#include <lua.hpp>

// GameUtil functions over the host and the engine: memory, the object registry, time scale,
// release, profiling marks, animation states.
namespace script::gameutil {

extern const lua_CFunction GC;
extern const lua_CFunction GetMonoTotalMemory;
extern const lua_CFunction DetachObjectFromLuaUserdata;
extern const lua_CFunction IsRunningInEditor;
extern const lua_CFunction SetTimeScale;
extern const lua_CFunction ReleaseGame;
extern const lua_CFunction BeginSamp;
extern const lua_CFunction EndSamp;
extern const lua_CFunction GetAnimationNameList;

}  // namespace script::gameutil
