#include "luabind/SafePoint.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace luabind {
namespace {

// Instructions between two safe points under Lua 5.1.
[[maybe_unused]] constexpr int kRestingInstructions = 10000;
// How often the watchdog repeats a signal that has not brought the script to its hook yet.
[[maybe_unused]] constexpr auto kResend = std::chrono::milliseconds(20);

std::atomic<SafePoint*> active{nullptr};
// LuaJIT's SIGPROF handler, which makes compiled code leave its trace at its next line change.
std::atomic<void (*)(int)> traceExit{nullptr};

int InterruptSignal() {
  return SIGRTMIN;
}

#ifdef LUAJIT_VERSION
void NoSampling(void*, lua_State*, int, int) {}
#endif

}  // namespace

SafePoint::SafePoint(lua_State* L, lua_Hook hook) : L_(L), hook_(hook), thread_(pthread_self()) {
  Apply(nullptr);
  SafePoint* none = nullptr;
  if (!active.compare_exchange_strong(none, this)) return;
  static const bool handlerInstalled = [] {
    struct sigaction action {};
    action.sa_handler = &SafePoint::OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(InterruptSignal(), &action, nullptr) == 0;
  }();
  (void)handlerInstalled;
#ifdef LUAJIT_VERSION
  // Line mode puts the profiler's check into compiled code; the interval is never reached, so
  // the profiler samples nothing by itself.
  luaJIT_profile_start(L, "li2000000000", &NoSampling, nullptr);
  struct sigaction profiler {};
  sigaction(SIGPROF, nullptr, &profiler);
  traceExit.store((profiler.sa_flags & SA_SIGINFO) == 0 ? profiler.sa_handler : nullptr);
  sem_init(&wake_, 0, 0);
  watchdog_ = std::thread([this] { Watch(); });
#endif
}

SafePoint::~SafePoint() {
  SafePoint* self = this;
  if (!active.compare_exchange_strong(self, nullptr)) return;
#ifdef LUAJIT_VERSION
  closing_.store(true);
  sem_post(&wake_);
  watchdog_.join();
  sem_destroy(&wake_);
  traceExit.store(nullptr);
  luaJIT_profile_stop(L_);
#endif
}

void SafePoint::AddClient(Client& client) {
  std::lock_guard lock(clientsMutex_);
  clients_.push_back(&client);
}

void SafePoint::RemoveClient(Client& client) {
  std::lock_guard lock(clientsMutex_);
  std::erase(clients_, &client);
}

void SafePoint::Request() {
  requested_.store(true);
  Wake();
}

void SafePoint::Wake() {
#ifdef LUAJIT_VERSION
  if (active.load() == this) sem_post(&wake_);
#endif
}

void SafePoint::WakeActive() {
  if (SafePoint* self = active.load()) self->Wake();
}

void SafePoint::EnterCall() {
  inCall_.store(true, std::memory_order_relaxed);
  if (requested_.load(std::memory_order_relaxed)) lua_sethook(L_, hook_, mask_ | LUA_MASKCOUNT, 1);
}

void SafePoint::LeaveCall() {
  inCall_.store(false, std::memory_order_relaxed);
}

void SafePoint::SetToolHook(int mask, int count) {
  toolMask_ = mask;
  toolCount_ = count;
  Apply(nullptr);
}

void SafePoint::Apply(lua_State* running) {
  int mask = toolMask_;
  int count = (mask & LUA_MASKCOUNT) != 0 ? toolCount_ : 0;
#ifndef LUAJIT_VERSION
  mask |= LUA_MASKCOUNT;
  count = count > 0 ? std::min(count, kRestingInstructions) : kRestingInstructions;
#endif
  if (everyInstruction_) {
    mask |= LUA_MASKCOUNT;
    count = 1;
  }
  mask_ = mask;
  count_ = count;
  lua_sethook(L_, mask != 0 ? hook_ : nullptr, mask, count);
  // Lua 5.1 hooks each coroutine apart (new ones inherit the main thread's hook).
  if (running != nullptr && running != L_) lua_sethook(running, mask != 0 ? hook_ : nullptr, mask, count);
}

void SafePoint::HookEveryInstruction() {
  everyInstruction_ = true;
  Apply(reachedIn_);
}

void SafePoint::Rest() {
  everyInstruction_ = false;
  Apply(nullptr);
}

void SafePoint::Reached(lua_State* L) {
  requested_.store(false);
  // Back from a requested count event to the resting hook.
  if (lua_gethookcount(L) != count_ || lua_gethookmask(L) != mask_) Apply(L);
  reachedIn_ = L;
  // By index: a client may raise an error, and none is added or removed meanwhile.
  for (std::size_t i = 0; i < clients_.size(); ++i) clients_[i]->AtSafePoint(L);
  reachedIn_ = nullptr;
}

// Runs on the script thread (a process-directed signal is passed on to it). Setting the hook is
// safe here: the VM expects hooks to be set from signal handlers.
void SafePoint::OnSignal(int) {
  const int savedErrno = errno;
  if (SafePoint* self = active.load()) {
    if (pthread_equal(pthread_self(), self->thread_)) {
      lua_sethook(self->L_, self->hook_, self->mask_ | LUA_MASKCOUNT, 1);
      if (void (*exitTrace)(int) = traceExit.load()) exitTrace(SIGPROF);
    } else {
      pthread_kill(self->thread_, InterruptSignal());
    }
  }
  errno = savedErrno;
}

#ifdef LUAJIT_VERSION
SafePoint::Clock::time_point SafePoint::NextDue() {
  if (requested_.load()) return Clock::time_point::min();
  Clock::time_point due = Clock::time_point::max();
  std::lock_guard lock(clientsMutex_);
  for (Client* client : clients_) due = std::min(due, client->NextDue());
  return due;
}

void SafePoint::Watch() {
  const auto waitUntil = [this](Clock::time_point until) {
    const auto since = until.time_since_epoch();
    timespec at{};
    at.tv_sec = static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    at.tv_nsec = static_cast<long>((since - std::chrono::seconds(at.tv_sec)).count());
    while (sem_clockwait(&wake_, CLOCK_MONOTONIC, &at) != 0 && errno == EINTR) {
    }
  };
  while (!closing_.load()) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = NextDue();
    if (due <= now && inCall_.load()) {
      pthread_kill(thread_, InterruptSignal());
      waitUntil(now + kResend);
    } else if (due <= now || due == Clock::time_point::max()) {
      // Nothing to interrupt: a call that starts while something is due wakes us.
      while (sem_wait(&wake_) != 0 && errno == EINTR) {
      }
    } else {
      waitUntil(due);
    }
  }
}
#endif

}  // namespace luabind
