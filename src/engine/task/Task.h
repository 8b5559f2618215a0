#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class TaskRunner;

// A resumable task: a C++20 coroutine returning Task. It does nothing until started on a
// component (Component::StartTask) or awaited by another task; both run its first step at once.
class Task {
 public:
  struct promise_type {
    TaskRunner* runner = nullptr;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it inside the awaiting task; the awaiter goes on when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      return Enter(parent.promise().runner, parent);
    }
    void await_resume() const noexcept {}
    std::coroutine_handle<> Enter(TaskRunner* runner, std::coroutine_handle<> parent) noexcept;
  };
  Awaiter operator co_await() const& noexcept { return {handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended task waits for.
struct TaskWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, Condition, Child };
  Kind kind = Kind::None;
  std::int64_t frame = 0;  // the frame in which the task suspended
  double until = 0;        // GameTime/RealTime: resume once that clock reaches this
  std::function<bool()> condition;
};

// Shared view of a started task: done, cancel.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<TaskRunner> runner) : runner_(std::move(runner)) {}
  bool IsDone() const;
  void Cancel();

 private:
  std::weak_ptr<TaskRunner> runner_;
};

// Parks the running task until a later frame, a game-time or a real-time deadline. A task is
// never resumed in the frame in which it suspended.
struct Suspend {
  TaskWait::Kind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Park(*h.promise().runner);
  }
  void await_resume() const noexcept {}
  void Park(TaskRunner& runner) const;
};

inline Suspend NextFrame() { return {TaskWait::Kind::NextFrame}; }
inline Suspend WaitSeconds(double gameSeconds) { return {TaskWait::Kind::GameTime, gameSeconds}; }
inline Suspend WaitRealSeconds(double realSeconds) {
  return {TaskWait::Kind::RealTime, realSeconds};
}

// Resumes once the condition holds, checked once per frame; no wait if it holds already.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Park(*h.promise().runner);
  }
  void await_resume() const noexcept {}
  void Park(TaskRunner& runner);
};

}  // namespace engine
