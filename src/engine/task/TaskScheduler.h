#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/task/Task.h"
#include "engine/task/TaskRunner.h"

namespace engine {

class Component;

// Runs the started tasks in start order, once per frame after the per-frame calls.
class TaskScheduler {
 public:
  struct Clocks {
    std::int64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
  };

  TaskHandle Start(Component& owner, Task task);
  void ResumeAll(const Clocks& now);
  void StopAll(const Component& owner);
  void CancelAll();

  const Clocks& now() const { return now_; }
  void SetNow(const Clocks& now) { now_ = now; }
  std::size_t count() const { return runners_.size(); }

 private:
  void Step(TaskRunner& runner);
  bool Ready(TaskRunner& runner) const;

  std::vector<std::shared_ptr<TaskRunner>> runners_;
  Clocks now_;
};

}  // namespace engine
