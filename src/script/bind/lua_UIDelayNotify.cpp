/*
 * Exposes UIDelayNotify to scripts, binding its plain fields directly and its callbacks through
 * raw Lua functions, because ScriptDelegates works on stack slots instead of typed arguments.
 */
#include "luabind/Args.h"
#include "luabind/Class.h"
#include "luabind/Guarded.h"
#include "script/bind/ClassBindings.h"
#include "script/bind/ScriptDelegates.h"
#include "ui/interactive/UIDelayNotify.h"

namespace script {
namespace {

using ui::UIDelayNotify;

// The notification callbacks (called with no arguments).
int OnFinished(lua_State* L) {
  return ScriptDelegates::Push(L, luabind::CheckObjectAs<UIDelayNotify>(L, 1).onFinished);
}
// Slot 1 holds the component and slot 2 the assigned value; the 0 tells Lua that an assignment
// gives no results.
int SetOnFinished(lua_State* L) {
  ScriptDelegates::Set(L, 2, luabind::CheckObjectAs<UIDelayNotify>(L, 1).onFinished,
                       "onFinished");
  return 0;
}

}  // namespace

void BindUIDelayNotify(lua_State* L, ScriptContext& context) {
  luabind::Class<UIDelayNotify>(L, "UIDelayNotify", "Component", context.upvalue())
      .Field<&UIDelayNotify::waitFrames>("waitFrames")
      .Field<&UIDelayNotify::m_invokeCount>("m_invokeCount")
      .Property("onFinished", &luabind::Guarded<&OnFinished>, &luabind::Guarded<&SetOnFinished>)
      .Method("BeginInvoke", luabind::Fn<&UIDelayNotify::BeginInvoke>);
}

}  // namespace script
