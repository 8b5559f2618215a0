/*
 * Drives a single TweenScale for a button's press and release. Start records the rest scale,
 * derives the squeezed and overshoot scales from it and claims a tween by its group number;
 * OnPress then reloads that tween with new end points and a new curve. Until Start has run,
 * OnPress does nothing.
 */
#include "ui/interactive/UIButtonAnima.h"

#include "engine/math/AnimationCurve.h"
#include "uikit/TweenScale.h"

namespace ui {
namespace {

engine::Vector3 PerAxis(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

uikit::TweenScale* UIButtonAnima::tween() const { return m_twScale.get(); }

void UIButtonAnima::Start() {
  if (!tweenTarget) tweenTarget = engine::Ref<engine::GameObject>(&gameObject());
  engine::GameObject& target = *tweenTarget.get();
  m_oldScale = target.transform().localScale();
  m_minScale = PerAxis(m_oldScale, pressedTrue);
  m_maxScale = PerAxis(m_oldScale, pressedFalse);
  uikit::TweenScale* tween = nullptr;
  for (const auto& c : target.components()) {
    auto* t = dynamic_cast<uikit::TweenScale*>(c.get());
    // Matching the group leaves other scale tweens on the target alone.
    if (t != nullptr && !c->destroyed() && t->tweenGroup == GROUP_ID) {
      tween = t;
      break;
    }
  }
  if (tween == nullptr) {
    tween = &target.AddComponent<uikit::TweenScale>();
    tween->tweenGroup = GROUP_ID;
  }
  tween->setEnabled(false);
  m_twScale = engine::Ref<uikit::TweenScale>(tween);
}

void UIButtonAnima::OnPress(bool pressed) {
  uikit::TweenScale* tween = m_twScale.get();
  if (tween == nullptr || !tweenTarget) return;
  tween->style = uikit::UITweener::Style::Once;
  if (pressed) {
    // Starts from the current scale, so a press during the spring-back doesn't jump.
    tween->from = tweenTarget->transform().localScale();
    tween->to = m_minScale;
    tween->duration = durationTrue;
    tween->animationCurve = engine::AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}});
  } else {
    tween->from = m_minScale;
    tween->to = m_oldScale;
    tween->duration = durationFalse;
    // At 0.4 of the way back the scale peaks at m_maxScale: the curve's value there is the
    // peak's share of the way from the squeezed to the rest scale (none without a squeeze).
    const float squeeze = m_oldScale.x - m_minScale.x;
    // With a rest scale of 1, 0.8 and 1.2 give (1.2 - 0.8) / (1 - 0.8) = 2, twice the way back.
    // Only x is measured, and the result serves all three axes.
    const float v = squeeze != 0 ? (m_maxScale.x - m_minScale.x) / squeeze : 1;
    tween->animationCurve = engine::AnimationCurve({{0, 0, 0, 1}, {0.4f, v, 1, 1}, {1, 1, 1, 0}});
  }
  tween->ResetToBeginning();
  tween->PlayForward();
}

}  // namespace ui
