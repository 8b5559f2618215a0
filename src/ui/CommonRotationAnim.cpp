/*
 * Play stores the two directions and the start time, and Update works out the direction afresh
 * each frame from the time elapsed since then.
 */
#include "ui/CommonRotationAnim.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

namespace ui {

void CommonRotationAnim::Play(engine::Vector3 from, engine::Vector3 to) {
  dirFrom = from;
  dirTo = to;
  running = true;
  timeStart = engine().time().time();
  timeLast = 0;
}

void CommonRotationAnim::Update() {
  if (!running) return;
  timeLast = engine().time().time() - timeStart;
  // No duration: at the end at once (rather than 0 / 0).
  const float t = duration > 0 ? static_cast<float>(timeLast / duration) : 1.0f;
  transform().setForward(dirFrom + (dirTo - dirFrom) * std::clamp(t, 0.0f, 1.0f));
  // t is not clamped here, so the frame that passes the end still shows the end direction before
  // the turning stops.
  if (t >= 1) running = false;
}

}  // namespace ui
