/*
 * Hands each event of an object to the callback set for it, together with the object, and drops
 * the event when none is set. Get finds the existing listener before adding one, so repeated calls
 * for an object share one set of callbacks, and assigning a callback again replaces the earlier
 * one.
 */
#include "uikit/UIEventListener.h"

#include "engine/scene/GameObject.h"

namespace uikit {

UIEventListener& UIEventListener::Get(engine::GameObject& object) {
  if (auto* l = object.GetComponent<UIEventListener>()) return *l;
  return object.AddComponent<UIEventListener>();
}

// Copies: a callback may replace itself.
void UIEventListener::OnPress(bool pressed) {
  if (auto f = onPress) f(gameObject(), pressed);
}
void UIEventListener::OnClick() {
  if (auto f = onClick) f(gameObject());
}
void UIEventListener::OnDoubleClick() {
  if (auto f = onDoubleClick) f(gameObject());
}
void UIEventListener::OnLongPress() {
  if (auto f = onLongPress) f(gameObject());
}
void UIEventListener::OnHover(bool over) {
  if (auto f = onHover) f(gameObject(), over);
}
void UIEventListener::OnSelect(bool selected) {
  if (auto f = onSelect) f(gameObject(), selected);
}
void UIEventListener::OnDragStart() {
  if (auto f = onDragStart) f(gameObject());
}
void UIEventListener::OnDrag(engine::Vector2 delta) {
  if (auto f = onDrag) f(gameObject(), delta);
}
void UIEventListener::OnDragEnd() {
  if (auto f = onDragEnd) f(gameObject());
}

}  // namespace uikit
