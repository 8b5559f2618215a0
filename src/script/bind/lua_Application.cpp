/*
 * Gives scripts application paths, the current platform and two actions, plus a second global
 * table of platform numbers to compare with. The bound functions take the ScriptContext and reach
 * the engine's application through App(), so a script needs no instance. BindApplication registers
 * the class first, then builds RuntimePlatform by hand with the Lua stack API.
 */
#include <string>
#include <string_view>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

// The platform numbers scripts compare `Application.platform` with, by name.
constexpr std::pair<const char*, int> kPlatforms[] = {
    {"OSXEditor", 0},     {"OSXPlayer", 1},    {"WindowsPlayer", 2},
    {"WindowsEditor", 7}, {"IPhonePlayer", 8}, {"Android", 11},
    {"LinuxPlayer", 13},  {"LinuxEditor", 16}, {"WebGLPlayer", 17},
};

engine::Application& App(ScriptContext& c) { return c.engine().application(); }

// By the platform folder name; any other platform counts as a Linux player.
int Platform(ScriptContext& c) {
  // Only player numbers come out of here: "Windows" gives 2, not the 7 of WindowsEditor. Each
  // result must stay equal to its entry in kPlatforms, or script comparisons by name stop
  // matching.
  const std::string& folder = App(c).platformFolderName();
  if (folder == "Android") return 11;
  if (folder == "iOS") return 8;
  if (folder == "WebGL") return 17;
  if (folder == "OSX") return 1;
  if (folder == "Windows") return 2;
  return 13;
}
std::string DataPath(ScriptContext& c) { return App(c).dataPath(); }
std::string PersistentDataPath(ScriptContext& c) { return App(c).persistentDataPath(); }
std::string StreamingAssetsPath(ScriptContext& c) { return App(c).streamingAssetsPath(); }
void Quit(ScriptContext& c) { App(c).RequestQuit(); }
void OpenURL(ScriptContext& c, std::string_view url) { App(c).OpenURL(url); }

}  // namespace

void BindApplication(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Application>(L, "Application", {}, context.upvalue())
      .StaticProperty("platform", luabind::Fn<&Platform>)
      .StaticProperty("dataPath", luabind::Fn<&DataPath>)
      .StaticProperty("persistentDataPath", luabind::Fn<&PersistentDataPath>)
      .StaticProperty("streamingAssetsPath", luabind::Fn<&StreamingAssetsPath>)
      .Static("Quit", luabind::Fn<&Quit>)
      .Static("OpenURL", luabind::Fn<&OpenURL>);

  lua_createtable(L, 0, static_cast<int>(std::size(kPlatforms)));
  for (const auto& [name, number] : kPlatforms) {
    lua_pushstring(L, name);
    lua_pushinteger(L, number);
    lua_rawset(L, -3);
  }
  lua_pushliteral(L, "RuntimePlatform");
  // lua_rawset wants the key below the value, but the name was pushed on top of the finished
  // table, so the two swap places. The store then pops both.
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

}  // namespace script
