#include "script/gameutil/lua_GameUtilScenes.h"

#include <memory>
#include <string>

#include "luabind/Guarded.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/ScriptContext.h"
#include "services/VelSceneManager.h"

namespace script::gameutil {
namespace {

// The callback (any value but nil, which means none) is called with the loaded scene's name on
// every later scene load, until the next LuaLoadScene.
int LoadScene(lua_State* L) {
  const char* name = lua_tostring(L, 1);
  services::VelSceneManager::Callback done;
  if (!lua_isnoneornil(L, 2)) {
    std::shared_ptr<luabind::ScriptCallbackRef> callback =
        luabind::ScriptCallbackRef::FromValue(L, 2);
    done = [callback](const std::string& scene) { callback->Call(std::string_view(scene)); };
  }
  services::VelSceneManager::GetInstance(ScriptContext::From(L).engine())
      .LoadScene(name != nullptr ? name : "", std::move(done));
  return 0;
}

}  // namespace

const lua_CFunction LuaLoadScene = &luabind::Guarded<&LoadScene>;

}  // namespace script::gameutil
