/*
 * Start takes the first clock reading and places the label; Update then counts frames and
 * refreshes the rate once per interval.
 */
#include "script/HUDFPS.h"

#include "engine/core/Engine.h"
#include "script/NumberText.h"

namespace script {

std::string HUDFPS::text() const {
  return FormatFixed2(test_ups, false) + " FPS ";
}

void HUDFPS::Start() {
  _lastTime = engine().time().realtimeSinceStartup();
  const engine::Screen& screen = engine().screen();
  labelRect = {static_cast<float>(screen.width() - 160), static_cast<float>(screen.height() - 40),
               100, 30};
}

void HUDFPS::Update() {
  ++_nFrames;
  const double now = engine().time().realtimeSinceStartup();
  const double elapsed = now - _lastTime;
  if (elapsed > updateInterval) {
    // Divides by the time really elapsed, not by the interval: 30 frames in 0.6 seconds give 50.
    test_ups = static_cast<float>(_nFrames / elapsed);
    _nFrames = 0;
    _lastTime = now;
  }
}

}  // namespace script
