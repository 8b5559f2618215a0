/*
 * Turns engine time into a factor, shapes it and passes it to the subclass's OnUpdate. DoUpdate
 * does the stepping: the first call after started_ is cleared fixes the start time, later ones add
 * speed times elapsed time, apply the style and call Sample. The sign of amountPerDelta_ is the
 * direction, so reverse play, toggling and ping-pong turns work by changing it. Code that stores a
 * speed for the current duration also sets lastDuration_, or amountPerDelta() would work the speed
 * out anew.
 */
#include "uikit/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"

namespace uikit {
namespace {

float Bounce(float v) {
  if (v < 0.363636f) return 7.5625f * v * v;
  if (v < 0.727272f) {
    v -= 0.545454f;
    return 7.5625f * v * v + 0.75f;
  }
  if (v < 0.90909f) {
    v -= 0.818181f;
    return 7.5625f * v * v + 0.9375f;
  }
  v -= 0.9545454f;
  return 7.5625f * v * v + 0.984375f;
}

}  // namespace

engine::AnimationCurve UITweener::LinearCurve() {
  return {{0, 0, 0, 1}, {1, 1, 1, 0}};
}

void UITweener::Restart(float newDuration, float newDelay) {
  started_ = false;
  factor_ = 0;
  duration = newDuration;
  lastDuration_ = newDuration;
  delay = newDelay;
  amountPerDelta_ = newDuration > 0.0f ? std::fabs(1.0f / newDuration) : 1000.0f;
  style = Style::Once;
  animationCurve = LinearCurve();
  onFinished.clear();
  setEnabled(true);
}

void UITweener::FinishIfInstant() {
  if (duration > 0.0f) return;
  Sample(1.0f, true);
  setEnabled(false);
}

void UITweener::DoUpdate() {
  amountPerDelta_ = amountPerDelta();
  lastDuration_ = duration;
  const engine::Time& time = engine().time();
  float delta = static_cast<float>(ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime());
  const double now = ignoreTimeScale ? time.realtimeSinceStartup() : time.time();
  if (!started_) {
    // The first step counts no elapsed time; at time 10 with a delay of 0.5 it sets the start to
    // 10.5.
    delta = 0;
    started_ = true;
    startTime_ = now + delay;
  }
  if (now < startTime_) return;
  // Only the time past the start counts.
  delta = std::min(delta, static_cast<float>(now - startTime_));
  factor_ += duration == 0.0f ? 1.0f : amountPerDelta_ * delta;
  if (style == Style::Loop) {
    if (factor_ > 1.0f) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    if (factor_ > 1.0f) {
      // A factor of 1.2 has overshot by 0.2 and turns back to 0.8.
      factor_ = 1.0f - (factor_ - std::floor(factor_));
      amountPerDelta_ = -amountPerDelta_;
    } else if (factor_ < 0.0f) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      amountPerDelta_ = -amountPerDelta_;
    }
  }
  if (style == Style::Once && (duration == 0.0f || factor_ > 1.0f || factor_ < 0.0f)) {
    factor_ = engine::MathUtil::Clamp01(factor_);
    Sample(factor_, true);
    // Disabled before the listeners run, so one that plays the tween again leaves it enabled.
    setEnabled(false);
    if (current_ != this) {
      UITweener* before = current_;
      current_ = this;
      EventDelegate::Execute(onFinished);
      current_ = before;
    }
  } else {
    Sample(factor_, false);
  }
}

void UITweener::Sample(float factor, bool isFinished) {
  constexpr float kPi = engine::MathUtil::kPi;
  float v = engine::MathUtil::Clamp01(factor);
  switch (method) {
    case Method::EaseIn:
      v = 1.0f - std::sin(0.5f * kPi * (1.0f - v));
      if (steeperCurves) v *= v;
      break;
    case Method::EaseOut:
      v = std::sin(0.5f * kPi * v);
      if (steeperCurves) {
        v = 1.0f - v;
        v = 1.0f - v * v;
      }
      break;
    case Method::EaseInOut:
      v = v - std::sin(v * 2.0f * kPi) / (2.0f * kPi);
      if (steeperCurves) {
        // For 0.25: -0.5, mirrored to 0.5, raised to 0.75, then back on its own side as 0.125.
        v = v * 2.0f - 1.0f;
        const float sign = v < 0.0f ? -1.0f : 1.0f;
        v = 1.0f - std::fabs(v);
        v = 1.0f - v * v;
        v = sign * v * 0.5f + 0.5f;
      }
      break;
    case Method::BounceIn:
      v = Bounce(v);
      break;
    case Method::BounceOut:
      v = 1.0f - Bounce(1.0f - v);
      break;
    case Method::Linear:
      break;
  }
  OnUpdate(animationCurve.keys().empty() ? v : animationCurve.Evaluate(v), isFinished);
}

void UITweener::Play(bool forward) {
  amountPerDelta_ = std::fabs(amountPerDelta());
  lastDuration_ = duration;
  if (!forward) amountPerDelta_ = -amountPerDelta_;
  if (!enabled()) {
    setEnabled(true);
    // A tween already running keeps its start time, so a change of direction does not wait for the
    // delay again.
    started_ = false;
  }
  DoUpdate();
}

void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
  Sample(factor_, false);
}

void UITweener::Toggle() {
  if (factor_ > 0.0f)
    amountPerDelta_ = -amountPerDelta();
  else
    amountPerDelta_ = std::fabs(amountPerDelta());
  lastDuration_ = duration;
  setEnabled(true);
}

}  // namespace uikit
