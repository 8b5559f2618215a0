/*
 * Exposes the tween base component to Lua as UITweener: its timing fields, its style and easing
 * method as numbers, its playback controls and its finish callbacks. Scripts add callbacks one at
 * a time and remove them together, since no single callback can be taken out from here.
 */
#include <memory>

#include "luabind/Class.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/bind/ClassBindings.h"
#include "uikit/EventDelegate.h"
#include "uikit/UITweener.h"

namespace script {
namespace {

using uikit::UITweener;

// 0 once, 1 loop, 2 ping-pong.
int TweenStyle(const UITweener& t) { return static_cast<int>(t.style); }
void SetTweenStyle(UITweener& t, int style) {
  // A number outside 0 to 2 leaves the style unchanged, so a wrong value cannot put the enum in a
  // state it does not name.
  if (style >= 0 && style <= 2) t.style = static_cast<UITweener::Style>(style);
}
// 0 linear, 1 ease in, 2 ease out, 3 ease in-out, 4 bounce in, 5 bounce out.
int TweenMethod(const UITweener& t) { return static_cast<int>(t.method); }
void SetTweenMethod(UITweener& t, int method) {
  // Works as for the style, with six values: 5 is stored as bounce out, 6 is ignored.
  if (method >= 0 && method <= 5) t.method = static_cast<UITweener::Method>(method);
}
// Called with no arguments each time the tween finishes (a Once tween at its end); a value that
// is not a function adds nothing.
void AddTweenFinished(UITweener& t, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  // The delegate shares ownership of the function reference and so keeps it alive until the list
  // is cleared. A null function does not clear the list, unlike the popup button's onChange.
  if (fn) uikit::EventDelegate::Add(t.onFinished, uikit::EventDelegate([fn] { fn->Call(); }));
}
// Empties the whole list, including callbacks that were added from C++ and not by a script.
void ClearTweenFinished(UITweener& t) { t.onFinished.clear(); }
void PlayTween(UITweener& t, bool forward) { t.Play(forward); }
void SampleTween(UITweener& t, float factor, bool isFinished) { t.Sample(factor, isFinished); }

}  // namespace

void BindUITweener(lua_State* L, ScriptContext& context) {
  luabind::Class<UITweener>(L, "UITweener", "Component", context.upvalue())
      .Field<&UITweener::duration>("duration")
      .Field<&UITweener::delay>("delay")
      .Field<&UITweener::ignoreTimeScale>("ignoreTimeScale")
      .Field<&UITweener::tweenGroup>("tweenGroup")
      .Property("style", luabind::Fn<&TweenStyle>, luabind::Fn<&SetTweenStyle>)
      .Property("method", luabind::Fn<&TweenMethod>, luabind::Fn<&SetTweenMethod>)
      .Property("tweenFactor", luabind::Fn<&UITweener::tweenFactor>)
      .Method("PlayForward", luabind::Fn<&UITweener::PlayForward>)
      .Method("PlayReverse", luabind::Fn<&UITweener::PlayReverse>)
      .Method("Play", luabind::Fn<&PlayTween>)
      .Method("Toggle", luabind::Fn<&UITweener::Toggle>)
      .Method("ResetToBeginning", luabind::Fn<&UITweener::ResetToBeginning>)
      .Method("Sample", luabind::Fn<&SampleTween>)
      .Method("SetStartToCurrentValue", luabind::Fn<&UITweener::SetStartToCurrentValue>)
      .Method("SetEndToCurrentValue", luabind::Fn<&UITweener::SetEndToCurrentValue>)
      .Method("AddOnFinished", luabind::Fn<&AddTweenFinished>)
      .Method("ClearOnFinished", luabind::Fn<&ClearTweenFinished>);
}

}  // namespace script
