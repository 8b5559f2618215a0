/*
 * Holds posted actions against a frame counter and runs the due ones at each step.
 */
#include "sdk/FrameQueue.h"

#include <algorithm>
#include <utility>

namespace sdk {

void FrameQueue::Post(int frames, std::function<void()> action) {
  // With frame_ at 5, a delay of 0 or 1 gives 6 and a delay of 3 gives 8.
  items_.push_back({frame_ + std::max(frames, 1), std::move(action)});
}

void FrameQueue::Step() {
  ++frame_;
  // Due actions are moved out before they run, because an action may call Post and change items_.
  std::vector<std::function<void()>> due;
  std::erase_if(items_, [&](Item& item) {
    if (item.due > frame_) return false;
    due.push_back(std::move(item.action));
    return true;
  });
  for (std::function<void()>& action : due) action();
}

}  // namespace sdk
