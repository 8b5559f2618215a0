#pragma once

#include <lua.hpp>

// The GameUtil timer functions, each reaching the timer manager of the engine of its script
// context:
//   AddGlobalTimer(interval, once, function) -> id, AddGlobalLateTimer (the same),
//   RemoveGlobalTimer(id), GetTickCount() -> milliseconds since 1 January of year 1.
namespace script::gameutil {

extern const lua_CFunction AddGlobalTimer;
extern const lua_CFunction AddGlobalLateTimer;
extern const lua_CFunction RemoveGlobalTimer;
extern const lua_CFunction GetTickCount;

}  // namespace script::gameutil
