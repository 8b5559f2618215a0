/*
 * Exposes the scale snap component to Lua as UIScaledSnap, with its container object, its
 * runOnlyOnce flag and a method that triggers the snap.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/UIScaledSnap.h"

namespace script {
namespace {

engine::GameObject* UIScaledSnapContainer(ui::UIScaledSnap& s) { return s.container.get(); }
void SetUIScaledSnapContainer(ui::UIScaledSnap& s, engine::GameObject* go) { s.container = go; }
// The Lua name Reposition leads to the component's Run; the two names have to be matched when
// either side is renamed.
void UIScaledSnapReposition(ui::UIScaledSnap& s) { s.Run(); }

}  // namespace

void BindUIScaledSnap(lua_State* L, ScriptContext& context) {
  luabind::Class<ui::UIScaledSnap>(L, "UIScaledSnap", "Component", context.upvalue())
      .Property("container", luabind::Fn<&UIScaledSnapContainer>, luabind::Fn<&SetUIScaledSnapContainer>)
      .Field<&ui::UIScaledSnap::runOnlyOnce>("runOnlyOnce")
      .Method("Reposition", luabind::Fn<&UIScaledSnapReposition>);
}

}  // namespace script
