/*
 * Slides or resizes a rectangle by blending its four relative anchors. The tween writes only the
 * anchor numbers and leaves it to the rectangle to turn them into a place.
 */
#include "ui/TweenPositionAnchor.h"

namespace ui {

void TweenPositionAnchor::Awake() {
  auto* rect = gameObject().GetComponent<uikit::UIRect>();
  m_uiRect = rect;
  // Needed for the written anchors to take effect while the tween runs; the setting is not put
  // back afterwards.
  if (rect != nullptr) rect->updateAnchors = uikit::UIRect::AnchorUpdate::OnUpdate;
}

engine::Vector4 TweenPositionAnchor::value() const {
  const auto* r = m_uiRect.get();
  if (r == nullptr) return {};
  // The order left, right, bottom, top must match setValue, or reading and writing back would swap
  // sides.
  return {r->leftAnchor.relative, r->rightAnchor.relative, r->bottomAnchor.relative,
          r->topAnchor.relative};
}

void TweenPositionAnchor::setValue(const engine::Vector4& v) {
  auto* r = m_uiRect.get();
  if (r == nullptr) return;
  r->leftAnchor.relative = v.x;
  r->rightAnchor.relative = v.y;
  r->bottomAnchor.relative = v.z;
  r->topAnchor.relative = v.w;
}

void TweenPositionAnchor::OnUpdate(float factor, bool /*isFinished*/) {
  // Left 0 to -1 with right 1 to 0 slides by one full width: halfway they are -0.5 and 0.5.
  setValue(from * (1.0f - factor) + to * factor);
}

TweenPositionAnchor& TweenPositionAnchor::Begin(engine::GameObject& object, float duration,
                                                const engine::Vector4& from,
                                                const engine::Vector4& to) {
  auto& t = UITweener::Begin<TweenPositionAnchor>(object, duration);
  t.from = from;
  t.to = to;
  t.setValue(from);
  t.FinishIfInstant();
  return t;
}

}  // namespace ui
