/*
 * Passes animation events from the UI component on to a Lua function, and lets scripts call the
 * component's day-change handler.
 */
#include <memory>
#include <string>

#include "luabind/Class.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/bind/ClassBindings.h"
#include "ui/CommonAnimationEvent.h"

namespace script {
namespace {

using ui::CommonAnimationEvent;

// fn(eventName, text) for each animation event; anything but a function clears it.
void AnimationEventCallback(CommonAnimationEvent& e,
                            std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  // The lambda below calls through fn without a test, so a null fn must become an empty
  // std::function instead.
  if (!fn) {
    e.RegCallBackFunc({});
    return;
  }
  // Captured by value, so the ScriptCallbackRef lives as long as a copy of this lambda does.
  e.RegCallBackFunc([fn](const std::string& event, const std::string& value) {
    fn->Call(event, value);
  });
}
void AnimationDayChange(CommonAnimationEvent& e, const std::string& value) { e.OnDayChange(value); }

}  // namespace

void BindCommonAnimationEvent(lua_State* L, ScriptContext& context) {
  luabind::Class<CommonAnimationEvent>(L, "CommonAnimationEvent", "Component", context.upvalue())
      .Method("RegCallBackFunc", luabind::Fn<&AnimationEventCallback>)
      .Method("OnDayChange", luabind::Fn<&AnimationDayChange>);
}

}  // namespace script
