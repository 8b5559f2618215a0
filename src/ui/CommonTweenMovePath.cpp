/*
 * Start gathers the object's live position tweens and fixes one period for them all; a task then
 * alternates between waiting that long and calling Step.
 */
#include "ui/CommonTweenMovePath.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace ui {

void CommonTweenMovePath::Start() {
  plist.clear();
  float longestDelay = 0;
  for (const auto& c : gameObject().components()) {
    auto* t = dynamic_cast<uikit::TweenPosition*>(c.get());
    if (t == nullptr || c->destroyed()) continue;
    plist.emplace_back(t);
    longestDelay = std::max(longestDelay, t->delay);
  }
  // Tweens with durations 1 and 3, delays 2 and 0.5 and a stayTime of 5 give 3 + 2 + 5 = 10
  // seconds.
  const float last = plist.empty() ? 0 : plist.back()->duration;
  StartTask(Repeat(static_cast<double>(last) + longestDelay + stayTime));
}

engine::Task CommonTweenMovePath::Repeat(double period) {
  for (;;) {
    // The wait comes first, so the first replay is one full period after the start.
    co_await engine::WaitSeconds(period);
    Step();
  }
}

void CommonTweenMovePath::Step() {
  for (const auto& ref : plist) {
    if (uikit::TweenPosition* t = ref.get()) {
      t->ResetToBeginning();
      t->PlayForward();
    }
  }
}

}  // namespace ui
