#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace engine {

class Component;
class TaskScheduler;

// One started task and the chain of tasks it awaits: `current` is the innermost one.
class TaskRunner {
 public:
  TaskRunner(TaskScheduler& scheduler, Ref<Component> owner, Task::Handle root)
      : scheduler(scheduler), owner(std::move(owner)), root(root), current(root) {}
  ~TaskRunner() { DestroyFrames(); }
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  void DestroyFrames() {
    if (root) root.destroy();
    root = {};
    current = {};
  }

  TaskScheduler& scheduler;
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;  // identity only, for StopAllTasks
  Task::Handle root;
  std::coroutine_handle<> current;
  TaskWait wait;
  bool done = false;
  bool cancelled = false;
  bool running = false;
  std::exception_ptr failure;
};

}  // namespace engine
