#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A curve through key frames, cubic Hermite between neighbours using their tangents; constant
// before the first and after the last key.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // Keeps the keys sorted by time.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  // 0 without keys.
  float Evaluate(float time) const {
    // The identity holds its end keys' values outside 0..1 (and for NaN the first one's).
    if (identity_) return time > 0.0f ? (time < 1.0f ? time : 1.0f) : 0.0f;
    return EvaluateKeys(time);
  }

 private:
  float EvaluateKeys(float time) const;

  std::vector<Keyframe> keys_;
  // Two keys, (0, 0) leaving and (1, 1) entering with slope 1: the curve is the identity on
  // 0..1 (the tweens' default, evaluated every frame).
  bool identity_ = false;
};

}  // namespace engine
