/*
 * Scales one rand() draw to the range given by the argument count, and overwrites fields of the
 * existing `math` table, which must be there first.
 */
#include "luabind/ScriptRandom.h"

#include <cmath>
#include <cstdlib>

namespace luabind {
namespace {

int Random(lua_State* L) {
  // The remainder keeps r below 1, so the top of a range is never passed: for upper 6, r = 0.99
  // gives 5 + 1 = 6. Drawn before the argument checks, so a failing call also advances the
  // sequence.
  const lua_Number r = static_cast<lua_Number>(std::rand() % RAND_MAX) / RAND_MAX;
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, r);
      return 1;
    case 1: {
      const int upper = luaL_checkint(L, 1);
      luaL_argcheck(L, 1 <= upper, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * upper) + 1);
      return 1;
    }
    case 2: {
      const int lower = luaL_checkint(L, 1);
      const int upper = luaL_checkint(L, 2);
      luaL_argcheck(L, lower <= upper, 2, "interval is empty");
      lua_pushnumber(L, std::floor(r * (upper - lower + 1)) + lower);
      return 1;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
}

int RandomSeed(lua_State* L) {
  std::srand(static_cast<unsigned>(luaL_checkint(L, 1)));
  return 0;
}

}  // namespace

void InstallLua51Random(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "math");
  lua_pushcfunction(L, &Random);
  lua_setfield(L, -2, "random");
  lua_pushcfunction(L, &RandomSeed);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
}

}  // namespace luabind
