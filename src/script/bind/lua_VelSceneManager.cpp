/*
 * Exposes scene loading to Lua as VelSceneManager: a script gets the manager from GetInstance and
 * calls LoadScene with a scene name and, if it wants, a function to be called back.
 */
#include <memory>
#include <string>

#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "services/VelSceneManager.h"

namespace script {
namespace {

using services::VelSceneManager;

VelSceneManager* SceneManagerInstance(ScriptContext& c) {
  return &VelSceneManager::GetInstance(c.engine());
}

// A callback that is not a function means none.
void LoadScene(VelSceneManager& manager, std::string scene,
               std::shared_ptr<luabind::ScriptCallbackRef> callback) {
  VelSceneManager::Callback done;
  // Without a function, done stays empty, so the manager receives an empty callback and not one
  // that wraps a null pointer.
  if (callback) {
    done = [callback](const std::string& name) { callback->Call(std::string_view(name)); };
  }
  manager.LoadScene(scene, std::move(done));
}

}  // namespace

void BindVelSceneManager(lua_State* L, ScriptContext& context) {
  luabind::Class<VelSceneManager>(L, "VelSceneManager", "Component", context.upvalue())
      .Static("GetInstance", luabind::Fn<&SceneManagerInstance>)
      .Method("LoadScene", luabind::Fn<&LoadScene>);
}

}  // namespace script
