/*
 * Exposes the popup button to scripts through small adapters that turn its handles, enum and item
 * list into types the binder can pass. Scripts reach the button in use through the static property
 * current, which the change callbacks rely on because they get no arguments. Those callbacks go
 * through raw Lua functions, while the other members use typed ones.
 */
#include <string>
#include <vector>

#include "luabind/Args.h"
#include "luabind/Class.h"
#include "luabind/Guarded.h"
#include "script/bind/ClassBindings.h"
#include "script/bind/ScriptDelegates.h"
#include "ui/interactive/UIPopupButton.h"

namespace script {
namespace {

using ui::UIPopupButton;

UIPopupButton* Current() { return UIPopupButton::current(); }
void SetCurrent(UIPopupButton* b) { UIPopupButton::setCurrent(b); }
void SetValue(UIPopupButton& b, int index) { b.setValue(index); }
// The three object properties read their handle with get() and are set from a plain pointer, so
// scripts deal in game objects and not in the handle type.
engine::GameObject* HideSprite(UIPopupButton& b) { return b.HideSprite.get(); }
void SetHideSprite(UIPopupButton& b, engine::GameObject* go) { b.HideSprite = go; }
engine::GameObject* PopupSprite(UIPopupButton& b) { return b.PopupSprite.get(); }
void SetPopupSprite(UIPopupButton& b, engine::GameObject* go) { b.PopupSprite = go; }
engine::GameObject* Template(UIPopupButton& b) { return b.templateObject.get(); }
void SetTemplate(UIPopupButton& b, engine::GameObject* go) { b.templateObject = go; }
// 0 auto, 1 above, 2 below; other numbers are ignored.
int Position(const UIPopupButton& b) { return static_cast<int>(b.position); }
// The range check comes before the cast so that no number outside the enum is stored: 2 selects
// below, while 3 or -1 leaves the old position.
void SetPosition(UIPopupButton& b, int p) {
  if (p >= 0 && p <= 2) b.position = static_cast<UIPopupButton::Position>(p);
}
// Returns a copy, so changing the result does not change the button; a changed list has to be
// assigned back through SetItems, which replaces the whole list.
std::vector<std::string> Items(const UIPopupButton& b) { return b.items; }
void SetItems(UIPopupButton& b, std::vector<std::string> items) { b.items = std::move(items); }
// The change callbacks (called with no arguments; read the button from UIPopupButton.current).
int OnChange(lua_State* L) {
  return ScriptDelegates::Push(L, luabind::CheckObjectAs<UIPopupButton>(L, 1).onChange);
}
// The value to store is in slot 2, after the button in slot 1.
int SetOnChange(lua_State* L) {
  ScriptDelegates::Set(L, 2, luabind::CheckObjectAs<UIPopupButton>(L, 1).onChange, "onChange");
  return 0;
}

}  // namespace

void BindUIPopupButton(lua_State* L, ScriptContext& context) {
  luabind::Class<UIPopupButton>(L, "UIPopupButton", "Component", context.upvalue())
      .StaticProperty("current", luabind::Fn<&Current>, luabind::Fn<&SetCurrent>)
      .Property("value", luabind::Fn<&UIPopupButton::value>, luabind::Fn<&SetValue>)
      .Property("isOpen", luabind::Fn<&UIPopupButton::isOpen>)
      .Property("HideSprite", luabind::Fn<&HideSprite>, luabind::Fn<&SetHideSprite>)
      .Property("PopupSprite", luabind::Fn<&PopupSprite>, luabind::Fn<&SetPopupSprite>)
      .Property("template", luabind::Fn<&Template>, luabind::Fn<&SetTemplate>)
      .Property("position", luabind::Fn<&Position>, luabind::Fn<&SetPosition>)
      .Property("items", luabind::Fn<&Items>, luabind::Fn<&SetItems>)
      .Field<&UIPopupButton::yPadding>("yPadding")
      .Property("onChange", &luabind::Guarded<&OnChange>, &luabind::Guarded<&SetOnChange>)
      .Method("Close", luabind::Fn<&UIPopupButton::Close>);
}

}  // namespace script
