#pragma once

#include <cstdint>
#include <memory>

#include "engine/task/Task.h"
#include "engine/time/Time.h"

namespace engine {

// Work of the engine that reports done in a frame after the one that started it. The engine
// whose time is given must outlive the operation's queries.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return time_->frameCount() > frame_; }

 protected:
  explicit AsyncOperation(const Time& time) : time_(&time), frame_(time.frameCount()) {}

 private:
  const Time* time_;
  std::int64_t frame_;
};

// `co_await WaitFor(request)` inside a task resumes once the request is done.
inline WaitUntil WaitFor(std::shared_ptr<const AsyncOperation> operation) {
  return WaitUntil{[operation] { return operation->isDone(); }};
}

}  // namespace engine
