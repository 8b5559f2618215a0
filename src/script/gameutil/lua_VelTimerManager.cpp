#include "script/gameutil/lua_VelTimerManager.h"

#include "luabind/Guarded.h"
#include "script/ScriptContext.h"
#include "script/StateToken.h"
#include "script/TickCount.h"
#include "script/VelTimerManager.h"

namespace script::gameutil {
namespace {

int AddTimer(lua_State* L) {
  // Lua calls that may raise come first, while no C++ object is alive here.
  engine::Engine& engine = ScriptContext::From(L).engine();
  StateToken::Of(L);
  const double ttl = lua_tonumber(L, 1);
  const bool once = lua_toboolean(L, 2) != 0;
  lua_pushvalue(L, 3);  // referenced whatever it is; a non-function fails when called
  const int callback = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushinteger(L, VelTimerManager::Instance(engine).AddTimer(L, ttl, once, callback));
  return 1;
}

int RemoveTimer(lua_State* L) {
  engine::Engine& engine = ScriptContext::From(L).engine();
  const auto id = static_cast<int>(lua_tointeger(L, 1));
  VelTimerManager::Instance(engine).RemoveTimer(id);
  return 0;
}

int TickCount(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(script::GetTickCount()));
  return 1;
}

}  // namespace

const lua_CFunction AddGlobalTimer = &luabind::Guarded<&AddTimer>;
// Late timers share the list, the check and the phase of the others.
const lua_CFunction AddGlobalLateTimer = &luabind::Guarded<&AddTimer>;
const lua_CFunction RemoveGlobalTimer = &luabind::Guarded<&RemoveTimer>;
const lua_CFunction GetTickCount = &luabind::Guarded<&TickCount>;

}  // namespace script::gameutil
