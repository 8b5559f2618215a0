#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

std::string Name(const engine::Object& o) { return o.name(); }
void SetName(engine::Object& o, std::string name) { o.setName(std::move(name)); }
double InstanceId(const engine::Object& o) { return static_cast<double>(o.instanceId()); }

// Scene objects and components; anything else (nil, a destroyed object) is left alone.
void Destroy(engine::Object* object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(object)) {
    go->Destroy();
  } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
    component->Destroy();
  }
}

void DontDestroyOnLoad(engine::Object* object) {
  engine::GameObject* go = dynamic_cast<engine::GameObject*>(object);
  if (auto* component = dynamic_cast<engine::Component*>(object)) go = &component->gameObject();
  if (go != nullptr) go->engine().scenes().DontDestroyOnLoad(*go);
}

}  // namespace

void BindObject(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Object>(L, "Object", {}, context.upvalue())
      .Property("name", luabind::Fn<&Name>, luabind::Fn<&SetName>)
      .Method("GetInstanceID", luabind::Fn<&InstanceId>)
      .Static("Destroy", luabind::Fn<&Destroy>)
      .Static("DontDestroyOnLoad", luabind::Fn<&DontDestroyOnLoad>);
}

}  // namespace script
