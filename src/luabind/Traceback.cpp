#include "luabind/Traceback.h"

#include <string_view>

#include "luabind/LuaState.h"

namespace luabind {
namespace {

int AddTraceback(lua_State* L) {
  if (!lua_isstring(L, 1)) return 1;
  // Host functions raise their errors with the traceback already added: keep it once.
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  if (std::string_view(text, length).find("\nstack traceback:\n") != std::string_view::npos)
    return 1;
  lua_getfield(L, LUA_GLOBALSINDEX, "debug");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return 1;
  }
  lua_getfield(L, -1, "traceback");
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 2);
    return 1;
  }
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

// The tools hear of the error first, while its frames are still on the stack.
int Handle(lua_State* L, bool caught) {
  if (LuaState* state = LuaState::Owning(L)) state->NotifyError(L, caught);
  return AddTraceback(L);
}

int CaughtTraceback(lua_State* L) {
  return Handle(L, true);
}

int PCall(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  // The handler is at 1 and the function at 2, so the rest are arguments: pcall(f, a, b) has four
  // values here and passes two.
  const int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  // The status takes the handler's slot, so it is returned first, ahead of the results or the
  // error.
  lua_replace(L, 1);
  return lua_gettop(L);
}

}  // namespace

int Traceback(lua_State* L) {
  return Handle(L, false);
}

void InstallPCall(lua_State* L) {
  lua_pushcfunction(L, &CaughtTraceback);
  lua_pushcclosure(L, &PCall, 1);
  lua_setglobal(L, "pcall");
}

}  // namespace luabind
