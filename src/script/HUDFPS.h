#pragma once

#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace script {

// The frame-rate overlay: counts frames and measures frames per second of real time every
// `updateInterval` seconds. Its text is drawn in `labelRect` (origin top left) once a render
// backend draws immediate-mode text.
class HUDFPS : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HUDFPS";
  static constexpr int kFontSize = 30;

  float updateInterval = 0.5f;
  double _lastTime = 0;
  int _nFrames = 0;
  float test_ups = 0;
  engine::Rect labelRect;

  // "{test_ups:F2} FPS ".
  std::string text() const;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace script
