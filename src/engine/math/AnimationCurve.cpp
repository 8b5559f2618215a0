/*
 * Keeps keys in time order and interpolates between the two around a given time. AddKey also sets
 * the flag that lets Evaluate skip EvaluateKeys, so a change to the keys must update it too.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(const Keyframe& key) {
  // A key with the same time as others goes after them, which allows a step in the curve.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
  identity_ = keys_.size() == 2 && keys_[0].time == 0 && keys_[0].value == 0 &&
              keys_[0].outTangent == 1 && keys_[1].time == 1 && keys_[1].value == 1 &&
              keys_[1].inTangent == 1;
}

float AnimationCurve::EvaluateKeys(float time) const {
  if (keys_.empty()) return 0.0f;
  // The negated comparison also sends NaN here.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per unit of time, so dt scales them to s. With flat keys (0, 0) and (2,
  // 10), time 1 gives s = 0.5, weights 0.5 and 0.5, and the value 5.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent * dt +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent * dt;
}

}  // namespace engine
