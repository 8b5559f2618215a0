#include <memory>

#include "luabind/Class.h"
#include "luabind/Objects.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/bind/ClassBindings.h"
#include "ui/interactive/UIPlayPanel.h"

namespace script {
namespace {

using ui::UIPlayPanel;

// The object's panel player (added when missing); nil for no object.
UIPlayPanel* Get(engine::GameObject* go) { return go != nullptr ? &UIPlayPanel::Get(*go) : nullptr; }
void Play(UIPlayPanel& panel, bool forward) { panel.Play(forward); }
// Called with the player's object and true (opened) or false (closed); nil removes it.
void SetFinished(UIPlayPanel& panel, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  if (!fn) {
    panel.onAnimationFinished = nullptr;
    return;
  }
  panel.onAnimationFinished = [fn](engine::GameObject& go, bool opened) {
    fn->Call([&go](lua_State* L) { luabind::PushObject(L, &go); }, opened);
  };
}

}  // namespace

void BindUIPlayPanel(lua_State* L, ScriptContext& context) {
  luabind::Class<UIPlayPanel>(L, "UIPlayPanel", "Component", context.upvalue())
      .Static("Get", luabind::Fn<&Get>)
      .Method("Play", luabind::Fn<&Play>)
      .Method("Init", luabind::Fn<&UIPlayPanel::Init>)
      .Property("onAnimationFinished", nullptr, luabind::Fn<&SetFinished>);
}

}  // namespace script
