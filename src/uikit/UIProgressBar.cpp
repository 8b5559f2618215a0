/*
 * Keeps the raw 0..1 value and rounds it to steps on reading; a change runs the change list first
 * and updates the foreground sprite's fill last.
 */
#include "uikit/UIProgressBar.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "uikit/UISprite.h"

namespace uikit {

float UIProgressBar::value() const {
  if (numberOfSteps > 1) {
    const float steps = static_cast<float>(numberOfSteps - 1);
    // Five steps make four intervals, so a raw 0.6 reads as round(2.4) / 4 = 0.5.
    return std::round(rawValue_ * steps) / steps;
  }
  return rawValue_;
}

void UIProgressBar::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  const float clamped = engine::MathUtil::Clamp01(v);
  if (rawValue_ == clamped) return;
  rawValue_ = clamped;
  if (lastValue_ != value()) {
    lastValue_ = value();
    if (notify && isActiveAndEnabled() && EventDelegate::IsValid(onChange)) {
      UIProgressBar* before = current_;
      // Put back afterwards, so a bar changed inside another bar's callback does not lose the
      // outer current().
      current_ = this;
      EventDelegate::Execute(onChange);
      current_ = before;
    }
  }
  ForceUpdate();
}

void UIProgressBar::ForceUpdate() {
  if (auto* sprite = dynamic_cast<UISprite*>(foreground())) sprite->fillAmount = value();
}

}  // namespace uikit
