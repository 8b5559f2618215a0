#include "luabind/ScriptLoader.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "luabind/Guarded.h"

namespace luabind {
namespace {

enum class LoadResult { Loaded, Missing, Broken };

ScriptSource& SourceOf(lua_State* L) {
  return *static_cast<ScriptSource*>(lua_touserdata(L, lua_upvalueindex(1)));
}

std::string ModuleName(std::string_view name) {
  std::string module(name);
  std::replace(module.begin(), module.end(), '.', '/');
  return module;
}

std::string FileModuleName(std::string_view name) {
  constexpr std::string_view kExtension = ".lua";
  // The extension has to go before the dots are replaced, or "ui/Main.lua" would become
  // "ui/Main/lua". A name that is just ".lua" is not stripped.
  if (name.size() > kExtension.size() && name.ends_with(kExtension)) {
    name.remove_suffix(kExtension.size());
  }
  return ModuleName(name);
}

// Leaves the compiled chunk, the path that was missing, or the compiler's message on the stack.
// Never raises a script error (its C++ objects would be skipped).
LoadResult Load(lua_State* L, ScriptSource& source, const std::string& moduleName) {
  const ScriptSource::Script script = source.Load(moduleName);
  if (!script.bytes) {
    engine::Log::Error("lua file not found = " + script.path);
    lua_pushlstring(L, script.path.data(), script.path.size());
    return LoadResult::Missing;
  }
  const std::vector<std::uint8_t>& bytes = *script.bytes;
  const int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                     script.chunkName.c_str());
  return status == 0 ? LoadResult::Loaded : LoadResult::Broken;
}

int Loader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const LoadResult result = Load(L, SourceOf(L), ModuleName(name));
  if (result == LoadResult::Missing) {
    lua_pushfstring(L, "\n\tno file '%s'", lua_tostring(L, -1));
  } else if (result == LoadResult::Broken) {
    // The module is there but does not compile: require stops with the compiler's message
    // ("Game.lua:3: ... near 'end'"), not with a search that found nothing.
    return lua_error(L);
  }
  return 1;
}

// As `Load`, for a file name: on failure leaves the message that loadfile and dofile report.
bool LoadFile(lua_State* L, const char* name) {
  const LoadResult result = Load(L, SourceOf(L), FileModuleName(name));
  if (result == LoadResult::Missing) {
    lua_pushfstring(L, "cannot open %s", lua_tostring(L, -1));
    // Drops the bare path from below the message, so that one value is left as on the other
    // outcomes.
    lua_remove(L, -2);
  }
  return result == LoadResult::Loaded;
}

int LoadFileFunction(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  if (!name) {
    lua_pushnil(L);
    lua_pushliteral(L, "loadfile: a script name is required");
    return 2;
  }
  if (LoadFile(L, name)) return 1;
  lua_pushnil(L);
  // Moves nil below the message, giving the pair nil, message.
  lua_insert(L, -2);
  return 2;
}

int DoFileFunction(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  if (!name) return luaL_error(L, "dofile: a script name is required");
  const int base = lua_gettop(L);
  if (!LoadFile(L, name)) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  // The chunk sat just above `base` and the call replaced it with its results, so the difference
  // is their count: one argument and three results give 4 - 1 = 3.
  return lua_gettop(L) - base;
}

void PushWithSource(lua_State* L, ScriptSource* source, lua_CFunction function) {
  lua_pushlightuserdata(L, source);
  lua_pushcclosure(L, function, 1);
}

}  // namespace

void InstallScriptLoader(lua_State* L, ScriptSource* source) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaders");
  // Goes from the last loader down so that none is overwritten before it has moved: with four, 4
  // goes to 5, then 3 to 4, until slot 1 can be reused.
  for (int i = static_cast<int>(lua_objlen(L, -1)); i >= 1; --i) {
    lua_rawgeti(L, -1, i);
    lua_rawseti(L, -2, i + 1);
  }
  PushWithSource(L, source, &Guarded<&Loader>);
  lua_rawseti(L, -2, 1);
  lua_pop(L, 2);

  PushWithSource(L, source, &Guarded<&LoadFileFunction>);
  lua_setglobal(L, "loadfile");
  PushWithSource(L, source, &Guarded<&DoFileFunction>);
  lua_setglobal(L, "dofile");
}

}  // namespace luabind
