/*
 * Routes script output to the engine log. `print` and `warn` share one template, reach the host's
 * switch through an upvalue and build their line on the Lua stack. The logging functions of
 * `Debug` take one string and do not consult that switch.
 */
#include "luabind/ScriptOutput.h"

#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "luabind/Guarded.h"
#include "luabind/LuaState.h"

namespace luabind {
namespace {

using engine::LogType;

constexpr std::string_view kPrintNull =
    "lua print return null....  *******************************";
constexpr std::string_view kWarnNull = "lua warn return null....  *******************************";

template <LogType kType>
int Output(lua_State* L) {
  const auto* enabled =
      static_cast<const std::function<bool()>*>(lua_touserdata(L, lua_upvalueindex(1)));
  // Asked on each call and before any conversion, so disabled output runs no script `tostring`.
  // The emptiness test comes first because calling an empty std::function throws.
  if (!*enabled || !(*enabled)()) return 0;
  const int count = lua_gettop(L);
  lua_getglobal(L, "tostring");
  // From here the stack holds the arguments, `tostring` at count + 1 and the growing line above
  // it; each turn of the loop must end with the line on top again.
  const int tostring = count + 1;
  lua_pushliteral(L, "LUA: ");
  bool first = true;
  for (int i = 1; i <= count; ++i) {
    lua_pushvalue(L, tostring);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    // A number passes as well, since lua_tostring converts it in place; other non-string results
    // give null.
    if (!lua_tostring(L, -1)) {
      lua_pop(L, 1);
      engine::Log::Error(kType == LogType::Info ? kPrintNull : kWarnNull);
      continue;
    }
    if (!first) {
      lua_pushliteral(L, "\t");
      lua_insert(L, -2);
    }
    // The first text joins the prefix as two pieces, later ones come as line, tab and text.
    // `first` changes only once a text was added, so a skipped argument leaves no stray tab.
    lua_concat(L, first ? 2 : 3);
    first = false;
  }
  std::size_t length = 0;
  const char* line = lua_tolstring(L, -1, &length);
  engine::Log::Write(kType, std::string_view(line, length));
  return 0;
}

template <LogType kType>
int DebugLog(lua_State* L) {
  // Compares the exact type because lua_isstring would let numbers through too.
  if (lua_type(L, 1) != LUA_TSTRING) return 0;
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  const char* prefix = kType == LogType::Error     ? "LuaError:"
                       : kType == LogType::Warning ? "LuaWarning:"
                                                   : "[info] ";
  engine::Log::Write(kType, std::string(prefix).append(text, length));
  return 0;
}

int GetObjectCount(lua_State* L) {
  LuaState* state = LuaState::From(L);
  lua_pushinteger(L, state != nullptr ? static_cast<lua_Integer>(state->objects().Count()) : 0);
  return 1;
}

void SetFunction(lua_State* L, const char* name, lua_CFunction function) {
  lua_pushcfunction(L, function);
  lua_setfield(L, -2, name);
}

}  // namespace

void InstallScriptOutput(lua_State* L, const std::function<bool()>* debugEnabled) {
  // Only the address is stored in the closure. Light userdata has no const, so it is cast away
  // here and put back in `Output`.
  lua_pushlightuserdata(L, const_cast<std::function<bool()>*>(debugEnabled));
  lua_pushcclosure(L, &Guarded<&Output<LogType::Info>>, 1);
  lua_setglobal(L, "print");
  lua_pushlightuserdata(L, const_cast<std::function<bool()>*>(debugEnabled));
  lua_pushcclosure(L, &Guarded<&Output<LogType::Warning>>, 1);
  lua_setglobal(L, "warn");

  lua_newtable(L);
  SetFunction(L, "LogError", &Guarded<&DebugLog<LogType::Error>>);
  SetFunction(L, "LogWarning", &Guarded<&DebugLog<LogType::Warning>>);
  SetFunction(L, "LogInfo", &Guarded<&DebugLog<LogType::Info>>);
  SetFunction(L, "GetObjectCount", &GetObjectCount);
  lua_setglobal(L, "Debug");
}

}  // namespace luabind
