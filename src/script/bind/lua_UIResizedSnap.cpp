/*
 * Exposes the resize snap component to Lua as UIResizedSnap, with its container object, its
 * runOnlyOnce flag and a method that triggers the snap.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/UIResizedSnap.h"

namespace script {
namespace {

engine::GameObject* UIResizedSnapContainer(ui::UIResizedSnap& s) { return s.container.get(); }
void SetUIResizedSnapContainer(ui::UIResizedSnap& s, engine::GameObject* go) { s.container = go; }
// Scripts know this as Reposition, but the component's method is Run, so a change to Run also
// changes what scripts get.
void UIResizedSnapReposition(ui::UIResizedSnap& s) { s.Run(); }

}  // namespace

void BindUIResizedSnap(lua_State* L, ScriptContext& context) {
  luabind::Class<ui::UIResizedSnap>(L, "UIResizedSnap", "Component", context.upvalue())
      .Property("container", luabind::Fn<&UIResizedSnapContainer>, luabind::Fn<&SetUIResizedSnapContainer>)
      .Field<&ui::UIResizedSnap::runOnlyOnce>("runOnlyOnce")
      .Method("Reposition", luabind::Fn<&UIResizedSnapReposition>);
}

}  // namespace script
