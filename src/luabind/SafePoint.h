#pragma once

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <lua.hpp>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace luabind {

// Brings the script thread to a safe point of the script it runs — a count event of the state's
// hook, where the state may be inspected and a script error raised — for the clients that want
// one, and sets the state's hook: the tools' events and count (LuaState::AddHook) and its own.
//
// Lua 5.1 has a count event at least every 10000 instructions and asks every client there. LuaJIT's compiled
// code runs no hooks, so there the hook is off until a safe point is due: a watchdog thread
// asks the clients when they want one, and then signals the script thread, whose handler sets
// the hook and makes compiled code leave its trace at its next line change (LuaJIT's profiler,
// started in line mode with no sampling of its own, puts that check into every trace; the
// handler fires it). Until the hook has run, the signal is repeated every 20 ms.
//
// Async requests reach the newest safe point of the process while it lives (a process has one
// script state); the script thread is the one that made it.
class SafePoint {
 public:
  using Clock = std::chrono::steady_clock;

  class Client {
   public:
    virtual ~Client() = default;
    // On the script thread, inside the hook, also when nothing of this client is due. May raise
    // a script error; nothing with a destructor may then be alive in its frame.
    virtual void AtSafePoint(lua_State* L) = 0;
    // Any thread (the watchdog): when this client next wants a safe point while a script call
    // runs: a time at or before now for at once, Clock::time_point::max() for none.
    virtual Clock::time_point NextDue() = 0;
  };

  // `hook` is the state's one hook function; it calls `Reached` at each count event.
  SafePoint(lua_State* L, lua_Hook hook);
  ~SafePoint();
  SafePoint(const SafePoint&) = delete;
  SafePoint& operator=(const SafePoint&) = delete;

  // Script thread. A client is asked from the next safe point on, until it is removed.
  void AddClient(Client& client);
  void RemoveClient(Client& client);

  // Any thread, also a signal handler: a safe point is wanted as soon as possible.
  void Request();
  // Any thread, also a signal handler: the clients are asked again when they want a safe point
  // (their NextDue changed); of this safe point, or of the process's active one.
  void Wake();
  static void WakeActive();

  // Script thread, around each outermost script call.
  void EnterCall();
  void LeaveCall();

  // Script thread: the events and count the tools want (a count of 0 when they want none).
  void SetToolHook(int mask, int count);
  // The mask and count the state's threads are to run with now.
  int Mask() const { return mask_; }
  int Count() const { return count_; }

  // Script thread, from the state's hook at a count event of `L` (the running coroutine).
  void Reached(lua_State* L);

  // Script thread: a count event at every instruction of every coroutine from now on, until
  // `Rest`; then as before.
  void HookEveryInstruction();
  void Rest();

 private:
  static void OnSignal(int signal);
  // Sets Mask and Count from the tools' hook and the safe point's needs, on the main thread and
  // on `running` (a coroutine) if it is not null.
  void Apply(lua_State* running);

  lua_State* const L_;
  const lua_Hook hook_;
  pthread_t thread_;
  int toolMask_ = 0;
  int toolCount_ = 0;
  std::atomic<int> mask_{0};
  std::atomic<int> count_{0};
  std::mutex clientsMutex_;
  std::vector<Client*> clients_;
  std::atomic<bool> requested_{false};
  std::atomic<bool> inCall_{false};
  bool everyInstruction_ = false;
  lua_State* reachedIn_ = nullptr;  // the coroutine of the count event being served
#ifdef LUAJIT_VERSION
  void Watch();
  Clock::time_point NextDue();

  std::atomic<bool> closing_{false};
  sem_t wake_;
  std::thread watchdog_;
#endif
};

}  // namespace luabind
