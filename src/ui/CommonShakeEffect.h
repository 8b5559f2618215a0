#pragma once

#include <random>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace ui {

// Shakes the main camera for `shakeTime` seconds after Play: in the late phase of every frame it
// moves the camera by a random offset of up to `shakeDir` on each axis, shrinking linearly to
// nothing. The offsets add up; the camera is not put back afterwards.
class CommonShakeEffect : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonShakeEffect";

  engine::Vector3 shakeDir{1, 1, 1};
  float shakeTime = 1;
  float currentTime = 0;
  float totalTime = 0;

  void Play() { currentTime = totalTime = shakeTime; }
  void Stop() { currentTime = totalTime = 0; }

 protected:
  void LateUpdate() override;

 private:
  // Uniform in [-limit, limit].
  float Offset(float limit);

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace ui
