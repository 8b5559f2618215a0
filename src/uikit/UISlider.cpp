/*
 * Turns a press or drag into a bar value. The current touch becomes a ray from the UI camera, the
 * ray is met with the slider's plane, and the hit point is measured across the widget in the
 * widget's own space. The result goes through setValue, so the change list and the fill follow as
 * for any other change.
 */
#include "uikit/UISlider.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "uikit/UICamera.h"
#include "uikit/UIWidget.h"

namespace uikit {

float UISlider::WorldToValue(const engine::Vector3& worldPoint) {
  const UIWidget* w = foreground();
  if (w == nullptr) w = gameObject().GetComponent<UIWidget>();
  if (w == nullptr) return value();
  const auto c = w->localCorners();
  const engine::Vector3 p = w->transform().InverseTransformPoint(worldPoint);
  const auto frac = [](float v, float lo, float hi) {
    // A widget without extent gives 0 instead of dividing by zero, which the reversed directions
    // turn into 1.
    return hi != lo ? engine::MathUtil::Clamp01((v - lo) / (hi - lo)) : 0.0f;
  };
  switch (fillDirection) {
    case FillDirection::LeftToRight:
      // Corners at -100 and 100 with the point at 50 give 0.75 here and 0.25 from right to left.
      return frac(p.x, c[0].x, c[2].x);
    case FillDirection::RightToLeft:
      return 1.0f - frac(p.x, c[0].x, c[2].x);
    case FillDirection::BottomToTop:
      return frac(p.y, c[0].y, c[2].y);
    case FillDirection::TopToBottom:
      return 1.0f - frac(p.y, c[0].y, c[2].y);
  }
  return value();
}

void UISlider::SetFromCurrentTouch() {
  const UICamera::Touch* touch = UICamera::currentTouch();
  const UICamera* ui = UICamera::currentCamera();
  const engine::Camera* cam = ui != nullptr ? ui->cachedCamera() : nullptr;
  if (touch == nullptr || cam == nullptr) return;
  const engine::Ray ray = cam->ScreenPointToRay({touch->pos.x, touch->pos.y, 0});
  const engine::Plane plane(transform().rotation() * engine::Vector3::Back, transform().position());
  float t = 0;
  if (plane.Raycast(ray, &t)) setValue(WorldToValue(ray.GetPoint(t)));
}

void UISlider::OnPress(bool pressed) {
  if (pressed && isActiveAndEnabled()) SetFromCurrentTouch();
}

void UISlider::OnDrag(engine::Vector2 /*delta*/) {
  // Uses the touch's position and not the delta, so missed or clamped movement does not add up to
  // an error.
  if (isActiveAndEnabled()) SetFromCurrentTouch();
}

}  // namespace uikit
