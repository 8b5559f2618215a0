/*
 * Gives Lua a key-value store of strings, integers and floats, backed by the engine's Preferences.
 * Everything is static: each function finds the store through the script context, so scripts hold
 * no object. Getters take a fallback that is handed to the store along with the key. The setters
 * and deletions here do not call Save; that is a separate step left to the script.
 */
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

// Single route to the store for the functions below. It looks the store up on each call and keeps
// no pointer, so there is no cached state to refresh.
engine::Preferences& Prefs(ScriptContext& c) { return c.engine().preferences(); }

std::string GetString(ScriptContext& c, std::string_view key, std::string_view fallback) {
  return Prefs(c).GetString(key, fallback);
}
void SetString(ScriptContext& c, std::string_view key, std::string_view value) {
  Prefs(c).SetString(key, value);
}
int GetInt(ScriptContext& c, std::string_view key, int fallback) {
  return Prefs(c).GetInt(key, fallback);
}
void SetInt(ScriptContext& c, std::string_view key, int value) { Prefs(c).SetInt(key, value); }
float GetFloat(ScriptContext& c, std::string_view key, float fallback) {
  return Prefs(c).GetFloat(key, fallback);
}
void SetFloat(ScriptContext& c, std::string_view key, float value) {
  Prefs(c).SetFloat(key, value);
}
bool HasKey(ScriptContext& c, std::string_view key) { return Prefs(c).HasKey(key); }
void DeleteKey(ScriptContext& c, std::string_view key) { Prefs(c).DeleteKey(key); }
void DeleteAll(ScriptContext& c) { Prefs(c).DeleteAll(); }
void Save(ScriptContext& c) { Prefs(c).Save(); }

}  // namespace

// No base class and no instance members are registered; the Preferences type serves here as the
// tag for a table of static functions.
void BindPlayerPrefs(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Preferences>(L, "PlayerPrefs", {}, context.upvalue())
      .Static("GetString", luabind::Fn<&GetString>)
      .Static("SetString", luabind::Fn<&SetString>)
      .Static("GetInt", luabind::Fn<&GetInt>)
      .Static("SetInt", luabind::Fn<&SetInt>)
      .Static("GetFloat", luabind::Fn<&GetFloat>)
      .Static("SetFloat", luabind::Fn<&SetFloat>)
      .Static("HasKey", luabind::Fn<&HasKey>)
      .Static("DeleteKey", luabind::Fn<&DeleteKey>)
      .Static("DeleteAll", luabind::Fn<&DeleteAll>)
      .Static("Save", luabind::Fn<&Save>);
}

}  // namespace script
