#pragma once

#include <string_view>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "uikit/EventDelegate.h"

namespace uikit {

// Base of the tweens: while enabled, it moves a factor from 0 to 1 over `duration` seconds (after
// `delay`), shapes it by `method` and then by `animationCurve` (linear by default), and hands it
// to OnUpdate. A `Once` tween disables itself at the end and runs its finish list with
// `current()` set to it; `Loop` starts over, `PingPong` turns back. Time is real time unless
// `ignoreTimeScale` is off.
class UITweener : public engine::Component {
 public:
  enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
  enum class Style { Once, Loop, PingPong };

  Method method = Method::Linear;
  Style style = Style::Once;
  engine::AnimationCurve animationCurve = LinearCurve();
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  bool steeperCurves = false;
  // Tweens of one object are told apart by their group (scripts and components look them up).
  int tweenGroup = 0;
  EventDelegateList onFinished;

  static UITweener* current() { return current_; }
  static engine::AnimationCurve LinearCurve();

  float tweenFactor() const { return factor_; }
  // Positive while playing forward.
  float amountPerDelta() const {
    if (duration == lastDuration_) return amountPerDelta_;
    // A changed duration keeps the direction.
    const float speed = duration > 0.0f ? 1.0f / duration : 1000.0f;
    return amountPerDelta_ < 0.0f ? -speed : speed;
  }

  // Applies the factor (clamped, then shaped) at once.
  void Sample(float factor, bool isFinished);
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Back to the start of the current direction, shown at once.
  void ResetToBeginning();
  void Toggle();
  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}

  // The object's tween of type T outside any group (added when there is none), reset to the
  // start, style Once, linear curve, no finish entries, with the duration and delay, enabled.
  template <class T>
  static T& Begin(engine::GameObject& object, float duration, float delay = 0);

 protected:
  void Start() override { DoUpdate(); }
  void Update() override { DoUpdate(); }
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  // For the Begin functions of the tweens: with no duration, jump to the end and stop.
  void FinishIfInstant();

 private:
  void DoUpdate();
  void Restart(float duration, float delay);

  bool started_ = false;
  double startTime_ = 0;
  float factor_ = 0;
  float amountPerDelta_ = 1000;
  float lastDuration_ = 0;
  static inline UITweener* current_ = nullptr;
};

template <class T>
T& UITweener::Begin(engine::GameObject& object, float duration, float delay) {
  T* tween = nullptr;
  for (const auto& c : object.components()) {
    auto* t = dynamic_cast<T*>(c.get());
    if (t != nullptr && !c->destroyed() && t->tweenGroup == 0) {
      tween = t;
      break;
    }
  }
  if (tween == nullptr) tween = &object.AddComponent<T>();
  tween->Restart(duration, delay);
  return *tween;
}

}  // namespace uikit
