/*
 * Gives scripts the members that components share: name, owner, transform, enabled flag, sibling
 * lookup and tag test. Name, lookup and tag test are passed on to the owning GameObject, while the
 * enabled flag belongs to the component itself. Many other bindings name "Component" as their
 * parent, so a change here concerns them too.
 */
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

engine::GameObject* Owner(const engine::Component& c) { return &c.gameObject(); }
// A component is named after its object.
std::string Name(const engine::Component& c) { return c.gameObject().name(); }
// Renames the owning object, so its other components report the new name as well.
void SetName(engine::Component& c, std::string name) { c.gameObject().setName(std::move(name)); }
engine::Transform* OwnerTransform(const engine::Component& c) { return &c.transform(); }
bool Enabled(const engine::Component& c) { return c.enabled(); }
void SetEnabled(engine::Component& c, bool enabled) { c.setEnabled(enabled); }
// Searches the owner, not this component.
engine::Component* Sibling(const engine::Component& c, std::string_view type) {
  return c.gameObject().GetComponent(type);
}
bool CompareTag(const engine::Component& c, std::string_view tag) {
  return c.gameObject().CompareTag(tag);
}

}  // namespace

void BindComponent(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Component>(L, "Component", "Object", context.upvalue())
      .Property("name", luabind::Fn<&Name>, luabind::Fn<&SetName>)
      .Property("gameObject", luabind::Fn<&Owner>)
      .Property("transform", luabind::Fn<&OwnerTransform>)
      .Property("enabled", luabind::Fn<&Enabled>, luabind::Fn<&SetEnabled>)
      .Method("GetComponent", luabind::Fn<&Sibling>)
      .Method("CompareTag", luabind::Fn<&CompareTag>);
}

}  // namespace script
