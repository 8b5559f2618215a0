/*
 * Provides the timer functions for scripts with the engine passed explicitly, and installs them on
 * a Lua table. The closures for adding and removing hold the engine pointer as an upvalue; the
 * entry functions recover it and call the public functions, which use that engine's timer manager.
 * The tick count needs no engine and is installed without an upvalue.
 */
#include "script/lua_VelTimerManager.h"

#include <lua.hpp>

#include "luabind/Guarded.h"
#include "script/StateToken.h"
#include "script/TickCount.h"
#include "script/VelTimerManager.h"

namespace script {
namespace {

// Valid only inside closures built by SetTimerFunctions, which store the engine as light userdata
// in upvalue 1.
engine::Engine& EngineUpvalue(lua_State* L) {
  return *static_cast<engine::Engine*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int AddGlobalTimerEntry(lua_State* L) {
  return AddGlobalTimer(L, EngineUpvalue(L));
}
int RemoveGlobalTimerEntry(lua_State* L) {
  return RemoveGlobalTimer(L, EngineUpvalue(L));
}

}  // namespace

int AddGlobalTimer(lua_State* L, engine::Engine& engine) {
  // Lua calls that may raise come first, while no C++ object is alive here.
  StateToken::Of(L);
  // A value that isn't convertible to a number reads as 0; no error is raised.
  const double ttl = lua_tonumber(L, 1);
  const bool once = lua_toboolean(L, 2) != 0;
  lua_pushvalue(L, 3);  // referenced whatever it is; a non-function fails when called
  // luaL_ref pops the copy and returns an integer key. The registry entry keeps the function from
  // being collected while the timer holds that key.
  const int callback = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushinteger(L, VelTimerManager::Instance(engine).AddTimer(L, ttl, once, callback));
  return 1;
}

int RemoveGlobalTimer(lua_State* L, engine::Engine& engine) {
  // A missing or non-numeric id reads as 0 and is passed on as such.
  const auto id = static_cast<int>(lua_tointeger(L, 1));
  VelTimerManager::Instance(engine).RemoveTimer(id);
  return 0;
}

int GetTickCount(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(script::GetTickCount()));
  return 1;
}

void SetTimerFunctions(lua_State* L, engine::Engine& engine) {
  // The late variant is bound to the same entry as the plain one, so the two names behave
  // identically.
  const struct {
    const char* name;
    lua_CFunction function;
  } entries[] = {
      {"AddGlobalTimer", &luabind::Guarded<&AddGlobalTimerEntry>},
      {"AddGlobalLateTimer", &luabind::Guarded<&AddGlobalTimerEntry>},
      {"RemoveGlobalTimer", &luabind::Guarded<&RemoveGlobalTimerEntry>},
  };
  for (const auto& entry : entries) {
    // Every closure needs its own push of the engine, because lua_pushcclosure pops the upvalue it
    // captures.
    lua_pushlightuserdata(L, &engine);
    lua_pushcclosure(L, entry.function, 1);
    // The closure lies above the table, hence -2. Each setfield pops it, so the table is on top
    // again for the next round.
    lua_setfield(L, -2, entry.name);
  }
  lua_pushcfunction(L, &luabind::Guarded<&GetTickCount>);
  lua_setfield(L, -2, "GetTickCount");
}

}  // namespace script
