/*
 * Runs coroutine tasks for components, stepping each through a runner that remembers the innermost
 * coroutine and what it waits for. Starting a task runs it at once to its first suspension; later
 * frames resume it when its wait is met. Awaiting a child makes the child current, and a child
 * that finishes hands control straight back to its parent. The waits are computed from the clocks
 * last given to the scheduler. Stopping a task while it executes just flags it, and its frames go
 * once it has suspended.
 */
#include "engine/task/TaskScheduler.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace engine {

// --- Task plumbing -------------------------------------------------------------------------

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  TaskRunner* runner = p.runner;
  // After a failure the parent is not resumed, so it cannot catch a child's exception: the whole
  // chain ends and control returns to Step, which logs it.
  if (p.continuation && runner != nullptr && !runner->failure) {
    runner->current = p.continuation;
    return p.continuation;
  }
  if (runner != nullptr) runner->done = true;
  return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  if (runner != nullptr) runner->failure = std::current_exception();
}

std::coroutine_handle<> Task::Awaiter::Enter(TaskRunner* runner,
                                             std::coroutine_handle<> parent) noexcept {
  child.promise().runner = runner;
  child.promise().continuation = parent;
  runner->current = child;
  return child;
}

void Suspend::Park(TaskRunner& runner) const {
  const TaskScheduler::Clocks& now = runner.scheduler.now();
  runner.wait.kind = kind;
  // Ready refuses this same frame, so a task parked in frame 7 resumes in frame 8 at the earliest,
  // even with a wait of 0 seconds.
  runner.wait.frame = now.frame;
  runner.wait.condition = nullptr;
  if (kind == TaskWait::Kind::GameTime) runner.wait.until = now.gameTime + seconds;
  if (kind == TaskWait::Kind::RealTime) runner.wait.until = now.realTime + seconds;
}

void WaitUntil::Park(TaskRunner& runner) {
  runner.wait.kind = TaskWait::Kind::Condition;
  runner.wait.frame = runner.scheduler.now().frame;
  runner.wait.condition = std::move(condition);
}

bool TaskHandle::IsDone() const {
  auto r = runner_.lock();
  // An expired pointer means the scheduler has already dropped the runner, so it counts as done.
  return !r || r->done || r->cancelled;
}

void TaskHandle::Cancel() {
  // Sets the flag and nothing more; the frames are destroyed by Step if the task is running,
  // otherwise by ResumeAll.
  if (auto r = runner_.lock()) r->cancelled = true;
}

// --- Scheduler -------------------------------------------------------------------------------

TaskHandle TaskScheduler::Start(Component& owner, Task task) {
  if (!task.valid()) return {};
  Task::Handle root = task.release();
  auto runner = std::make_shared<TaskRunner>(*this, Ref<Component>(&owner), root);
  runner->ownerRaw = &owner;
  root.promise().runner = runner.get();
  // Listed before its first step, so a StopAll made from inside that step finds it.
  runners_.push_back(runner);
  Step(*runner);  // the first step runs inside this call
  return TaskHandle(runner);
}

bool TaskScheduler::Ready(TaskRunner& runner) const {
  const TaskWait& w = runner.wait;
  if (now_.frame <= w.frame) return false;
  switch (w.kind) {
    case TaskWait::Kind::None:
    case TaskWait::Kind::NextFrame: return true;
    case TaskWait::Kind::GameTime: return now_.gameTime >= w.until;
    case TaskWait::Kind::RealTime: return now_.realTime >= w.until;
    case TaskWait::Kind::Condition: return !w.condition || w.condition();
    case TaskWait::Kind::Child: return false;
  }
  return false;
}

void TaskScheduler::Step(TaskRunner& runner) {
  // Cleared before resuming because the coroutine records its next wait during resume().
  runner.wait = {};
  runner.running = true;
  runner.current.resume();
  runner.running = false;
  if (runner.failure) {
    try {
      std::rethrow_exception(runner.failure);
    } catch (const std::exception& e) {
      Log::Error(std::string("task failed: ") + e.what());
    } catch (...) {
      Log::Error("task failed: unknown exception");
    }
    runner.done = true;
  }
  if (runner.done || runner.cancelled) runner.DestroyFrames();
}

void TaskScheduler::ResumeAll(const Clocks& now) {
  now_ = now;
  if (runners_.empty()) return;
  // Tasks started while this runs are appended and first resumed in a later frame.
  const std::size_t count = runners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Stays valid if a step starts tasks and the vector grows, since the vector holds pointers to
    // the runners.
    TaskRunner& runner = *runners_[i];
    if (runner.done) continue;
    if (runner.cancelled || !runner.owner) {
      runner.cancelled = true;
      runner.DestroyFrames();
      continue;
    }
    if (Ready(runner)) Step(runner);
  }
  // Removal waits until the loop is over so that its indices hold. DestroyFrames clears the
  // handles, so repeating it does nothing.
  std::erase_if(runners_, [](const std::shared_ptr<TaskRunner>& r) {
    if (r->done || r->cancelled) {
      r->DestroyFrames();
      return true;
    }
    return false;
  });
}

void TaskScheduler::StopAll(const Component& owner) {
  for (auto& r : runners_) {
    if (r->ownerRaw != &owner || r->done) continue;
    r->cancelled = true;
    // A running coroutine must not be destroyed under itself; Step does it after resume() returns.
    if (!r->running) r->DestroyFrames();
  }
}

void TaskScheduler::CancelAll() {
  for (auto& r : runners_) {
    r->cancelled = true;
    if (!r->running) r->DestroyFrames();
  }
}

}  // namespace engine
