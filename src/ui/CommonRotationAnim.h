#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace ui {

// Turns its object's forward axis from one direction to another over `duration` seconds of game
// time, the direction interpolated linearly.
class CommonRotationAnim : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonRotationAnim";

  float duration = 0;

  void Play(engine::Vector3 from, engine::Vector3 to);
  void Stop() { running = false; }
  bool isRunning() const { return running; }

 protected:
  void Update() override;

 private:
  engine::Vector3 dirFrom;
  engine::Vector3 dirTo;
  bool running = false;
  double timeStart = 0;
  double timeLast = 0;
};

}  // namespace ui
