/*
 * Exposes ui::UIList to Lua with UILayout as its base. Direction crosses as a number, the template
 * as an object and the children as a copied list, while most layout settings are plain fields. A
 * script function can be attached to run after an arrangement.
 */
#include <memory>
#include <vector>

#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/UIList.h"

namespace script {
namespace {

using ui::UIList;

// 0 down, 1 up.
int ListDirection(const UIList& l) { return static_cast<int>(l.direction); }
void SetListDirection(UIList& l, int d) {
  // Any other number is ignored without an error: assigning 2 to a list whose direction is 1
  // leaves it at 1.
  if (d == 0 || d == 1) l.direction = static_cast<UIList::Direction>(d);
}
engine::GameObject* ListTemplate(UIList& l) { return l.templateObject.get(); }
void SetListTemplate(UIList& l, engine::GameObject* go) { l.templateObject = go; }
// Builds a new vector on each read, so changing the result does not alter the list. Entries keep
// the order of children(), and a handle that yields null still takes its place.
std::vector<engine::GameObject*> ListChildren(const UIList& l) {
  std::vector<engine::GameObject*> items;
  for (const auto& child : l.children()) items.push_back(child.get());
  return items;
}
// Called with no arguments after each arrangement; nil removes it.
void SetListReposition(UIList& l, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  if (fn)
    l.onReposition = [fn] { fn->Call(); };
  else
    l.onReposition = nullptr;
}

}  // namespace

void BindUIList(lua_State* L, ScriptContext& context) {
  luabind::Class<UIList>(L, "UIList", "UILayout", context.upvalue())
      .Field<&UIList::columns>("columns")
      .Property("direction", luabind::Fn<&ListDirection>, luabind::Fn<&SetListDirection>)
      .Property("template", luabind::Fn<&ListTemplate>, luabind::Fn<&SetListTemplate>)
      .Field<&UIList::itemCount>("itemCount")
      .Field<&UIList::renameControl>("renameControl")
      .Field<&UIList::keepWithinPanel>("keepWithinPanel")
      .Field<&UIList::padding>("padding")
      .Field<&UIList::alignCenter>("alignCenter")
      .Property("children", luabind::Fn<&ListChildren>)
      .Property("onReposition", nullptr, luabind::Fn<&SetListReposition>)
      .Method("Resize", luabind::Fn<&UIList::Resize>);
}

}  // namespace script
