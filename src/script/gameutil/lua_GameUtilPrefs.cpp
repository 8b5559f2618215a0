/*
 * Lets scripts read and write strings in the engine's preferences and gives them a device id that
 * is stored there on first use. All three functions share one store, so the id is also readable
 * under its key.
 */
#include "script/gameutil/lua_GameUtilPrefs.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "luabind/Guarded.h"
#include "script/ScriptContext.h"

namespace script::gameutil {
namespace {

constexpr const char* kDeviceIdKey = "deviceUniqueIdentifier";

std::string Key(lua_State* L) {
  // lua_isstring also accepts numbers, so the key 5 becomes "5".
  if (!lua_isstring(L, 1)) throw luabind::ScriptError("PlayerPerfsString: param 1 must be string");
  std::size_t length = 0;
  const char* key = lua_tolstring(L, 1, &length);
  return std::string(key, length);
}

int SetString(lua_State* L) {
  const std::string key = Key(L);
  std::size_t length = 0;
  const char* value = lua_tolstring(L, 2, &length);
  // A value that is neither string nor number reads as null and is stored as an empty string.
  ScriptContext::From(L).engine().preferences().SetString(
      key, value != nullptr ? std::string_view(value, length) : std::string_view());
  return 0;
}

int GetString(lua_State* L) {
  const std::string key = Key(L);
  const std::string value = ScriptContext::From(L).engine().preferences().GetString(key);
  lua_pushlstring(L, value.data(), value.size());
  return 1;
}

std::string DeviceUniqueIdentifier(ScriptContext& context) {
  engine::Engine& engine = context.engine();
  engine::Preferences& prefs = engine.preferences();
  std::string id = prefs.GetString(kDeviceIdKey);
  // An empty stored id counts as none. Once saved, the stored id wins over what the application
  // reports later.
  if (id.empty()) {
    id = engine.application().deviceUniqueIdentifier();
    prefs.SetString(kDeviceIdKey, id);
    prefs.Save();
  }
  return id;
}

}  // namespace

const lua_CFunction SetPlayerPerfsString = &luabind::Guarded<&SetString>;
const lua_CFunction GetPlayerPerfsString = &luabind::Guarded<&GetString>;
const lua_CFunction LuaGetDeviceUniqueIdentifier = luabind::Fn<&DeviceUniqueIdentifier>;

}  // namespace script::gameutil
