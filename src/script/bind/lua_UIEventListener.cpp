/*
 * Exposes uikit::UIEventListener to Lua so that scripts can receive UI events. A script obtains a
 * listener with Get and assigns functions to its properties; each setter wraps the function in a
 * C++ delegate stored in the matching slot. When an event fires, the delegate calls the script
 * with the object first and the event's value, if it has one, second.
 */
#include <memory>

#include "engine/scene/GameObject.h"
#include "luabind/Class.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIEventListener.h"

namespace script {
namespace {

using uikit::UIEventListener;

// A null object gives null back instead of being dereferenced for Get.
UIEventListener* ListenerOf(engine::GameObject* object) {
  return object != nullptr ? &UIEventListener::Get(*object) : nullptr;
}

// Builds the function that pushes the object as a call argument. It captures the handle from
// self(), not the reference, and resolves it when the push happens; the cast gives PushObject the
// GameObject type.
auto ListenerObject(engine::GameObject& go) {
  return [hold = go.self()](lua_State* L) {
    luabind::PushObject(L, static_cast<engine::GameObject*>(hold.get()));
  };
}

// The callbacks are write-only properties: a function is called with the object (and the event's
// value); anything else clears the callback.
template <UIEventListener::VoidDelegate UIEventListener::*Slot>
void SetVoid(UIEventListener& listener, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  if (!fn) {
    listener.*Slot = nullptr;
    return;
  }
  // The delegate captures the shared_ptr by value, so the script callback lives at least as long
  // as the slot holds it. Assigning another function or clearing the slot drops that share.
  listener.*Slot = [fn](engine::GameObject& go) { fn->Call(ListenerObject(go)); };
}
// The slot is a template argument, so one body serves press, hover and select, and the event's
// bool goes to the script after the object.
template <UIEventListener::BoolDelegate UIEventListener::*Slot>
void SetBool(UIEventListener& listener, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  if (!fn) {
    listener.*Slot = nullptr;
    return;
  }
  listener.*Slot = [fn](engine::GameObject& go, bool state) { fn->Call(ListenerObject(go), state); };
}
void SetDrag(UIEventListener& listener, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  if (!fn) {
    listener.onDrag = nullptr;
    return;
  }
  listener.onDrag = [fn](engine::GameObject& go, engine::Vector2 delta) {
    // The delta is captured by value and pushed through a function of its own, as the object is,
    // because it needs PushVector2 to reach Lua.
    fn->Call(ListenerObject(go), [delta](lua_State* L) { luabind::PushVector2(L, delta); });
  };
}

}  // namespace

void BindUIEventListener(lua_State* L, ScriptContext& context) {
  luabind::Class<UIEventListener>(L, "UIEventListener", "Component", context.upvalue())
      .Static("Get", luabind::Fn<&ListenerOf>)
      .Property("onClick", nullptr, luabind::Fn<&SetVoid<&UIEventListener::onClick>>)
      .Property("onDoubleClick", nullptr, luabind::Fn<&SetVoid<&UIEventListener::onDoubleClick>>)
      .Property("onLongPress", nullptr, luabind::Fn<&SetVoid<&UIEventListener::onLongPress>>)
      .Property("onDragStart", nullptr, luabind::Fn<&SetVoid<&UIEventListener::onDragStart>>)
      .Property("onDragEnd", nullptr, luabind::Fn<&SetVoid<&UIEventListener::onDragEnd>>)
      .Property("onPress", nullptr, luabind::Fn<&SetBool<&UIEventListener::onPress>>)
      .Property("onHover", nullptr, luabind::Fn<&SetBool<&UIEventListener::onHover>>)
      .Property("onSelect", nullptr, luabind::Fn<&SetBool<&UIEventListener::onSelect>>)
      .Property("onDrag", nullptr, luabind::Fn<&SetDrag>);
}

}  // namespace script
