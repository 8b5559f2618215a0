#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

// Work that an SDK delivers in a later frame, on the main thread. Main thread only.
class FrameQueue {
 public:
  // Runs `action` in the Step that is `frames` steps from now (at least the next one).
  void Post(int frames, std::function<void()> action);
  // One frame: runs every action due now, in the order posted. Actions posted meanwhile wait for
  // a later step.
  void Step();
  void Clear() { items_.clear(); }
  std::int64_t frame() const { return frame_; }
  bool empty() const { return items_.empty(); }

 private:
  struct Item {
    std::int64_t due;
    std::function<void()> action;
  };
  std::vector<Item> items_;  // in post order
  std::int64_t frame_ = 0;
};

}  // namespace sdk
