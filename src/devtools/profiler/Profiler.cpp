/*
 * Turns the host's begin and end calls, together with samples taken by a Lua count hook, into
 * nested trace events and summary totals. Begin and End keep a stack of open slices; while a
 * script call is on top, OnHook compares the sampled Lua stack with the function slices already
 * open beneath it and ends or begins only what differs. Times are microseconds since Start, all
 * taken from Now. Finish ends what is open and completes the trace, whereas destruction merely
 * detaches.
 */
#include "devtools/profiler/Profiler.h"

#include <algorithm>

#include "devtools/StackLevels.h"
#include "luabind/LuaState.h"
#include "luabind/wLua.h"

namespace devtools {
namespace {

using engine::TraceKind;

constexpr int kMaxSampledDepth = 64;

const char* Category(TraceKind kind) {
  switch (kind) {
    case TraceKind::Frame:
      return "frame";
    case TraceKind::ScriptCall:
      return "script";
    case TraceKind::Phase:
      break;
  }
  return "phase";
}

// Sums repeated names into one entry and keeps the order of first appearance: "Update" at 200 and
// again at 300 gives a single entry of 500.
void AddSpent(std::vector<std::pair<std::string, double>>& spent, const std::string& name,
              double us) {
  for (auto& [n, total] : spent) {
    if (n == name) {
      total += us;
      return;
    }
  }
  spent.emplace_back(name, us);
}

}  // namespace

// The trace file is opened before anything is registered, so a failure returns with no sink or
// hook left behind. The clock's origin is set first too, since callbacks may follow as soon as the
// profiler is registered.
std::unique_ptr<Profiler> Profiler::Start(const std::string& file, std::string& error) {
  std::unique_ptr<Profiler> profiler(new Profiler());
  if (!file.empty()) {
    profiler->writer_ = TraceEventWriter::Open(file, error);
    if (!profiler->writer_) return nullptr;
  }
  profiler->start_ = std::chrono::steady_clock::now();
  profiler->running_ = true;
  engine::TraceSink::SetCurrent(profiler.get());
  luabind::LuaState::AddHook(profiler.get());
  return profiler;
}

Profiler::~Profiler() {
  Detach();
}

void Profiler::Detach() {
  if (!running_) return;
  running_ = false;
  // A sink that was set after this one stays in place.
  if (engine::TraceSink::Current() == this) engine::TraceSink::SetCurrent(nullptr);
  luabind::LuaState::RemoveHook(this);
}

double Profiler::Now() {
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_).count();
  last_ = std::max(last_, us);
  return last_;
}

void Profiler::Emit(char phase, std::string_view name, std::string_view category, double ts) {
  if (writer_) writer_->Slice(phase, name, category, ts);
}

void Profiler::Counter(std::string_view name, double value) {
  if (writer_ && running_) writer_->Counter(name, Now(), value);
}

void Profiler::Begin(std::string_view name, TraceKind kind) {
  const double now = Now();
  int base = 0;
  if (kind == TraceKind::ScriptCall) {
    // Levels already on the main thread belong to outer calls. Remembering them lets a nested
    // call's samples leave out functions that outer slices already show.
    if (luabind::wLua::L) base = StackLevels(luabind::wLua::L->Raw());
    lastSample_ = now;
  }
  // The count of sampled slices is the level End goes back to, so a nested slice closes only the
  // functions sampled inside it.
  open_.push_back({std::string(name), kind, now, base, sampled_.size()});
  if (kind == TraceKind::Frame) frameSpent_.clear();
  Emit('B', name, Category(kind), now);
}

void Profiler::End() {
  if (open_.empty()) return;
  const double now = Now();
  const Slice slice = std::move(open_.back());
  open_.pop_back();
  // Trace events must nest, so sampled functions end before the slice that encloses them.
  CloseSampled(slice.framesOpen, now);
  Emit('E', slice.name, Category(slice.kind), now);
  const double us = now - slice.start;
  // Looks at the enclosing slices only, as this one is already popped. Within a frame, script
  // calls count at any depth but phases only directly under it. A 5 ms phase holding a 2 ms script
  // call adds both entries, so they overlap and need not sum to the frame's time.
  const bool inFrame = std::any_of(open_.begin(), open_.end(),
                                   [](const Slice& s) { return s.kind == TraceKind::Frame; });
  if (slice.kind == TraceKind::Frame) {
    ++frames_;
    stats_.AddFrame(frames_, us, std::move(frameSpent_));
    frameSpent_.clear();
    Counter("frame time (ms)", us / 1000);
    if (luabind::wLua::L)
      Counter("script heap (KiB)", static_cast<double>(luabind::wLua::L->MemoryUsed()) / 1024);
  } else if (inFrame && (slice.kind == TraceKind::ScriptCall || open_.back().kind == TraceKind::Frame)) {
    AddSpent(frameSpent_, slice.name, us);
  }
  // Keeps the nested call's duration out of the self time of the outer function that is sampled
  // next.
  if (slice.kind == TraceKind::ScriptCall) lastSample_ = now;
}

void Profiler::CloseSampled(std::size_t keep, double ts) {
  while (sampled_.size() > keep) {
    Emit('E', sampled_.back().name, "lua", ts);
    sampled_.pop_back();
  }
}

// Lua numbers levels from the innermost, so the walk gathers innermost first, the coroutine before
// the main thread, and the result is reversed at the end. C functions are skipped, which leaves
// their time with the script function that called them.
std::vector<Profiler::Sampled> Profiler::SampleStack(lua_State* L, int base,
                                                     const std::string& callName) {
  std::vector<Sampled> stack;
  const auto walk = [&stack, &callName](lua_State* thread, int levels) {
    lua_Debug ar;
    for (int level = 0; level < levels && lua_getstack(thread, level, &ar) != 0; ++level) {
      if (lua_getinfo(thread, "Sn", &ar) == 0 || ar.what[0] == 'C') continue;
      std::string key = std::string(ar.short_src) + ":" + std::to_string(ar.linedefined);
      // The function the host called by a global's name has no name of its own at its level.
      const bool entry = level == levels - 1 && callName.find(' ') == std::string::npos;
      const std::string name = ar.what[0] == 'm' ? "main chunk"
                               : ar.name != nullptr ? ar.name
                               : entry             ? callName
                                                   : "?";
      stack.push_back({key, name + " " + key});
    }
  };
  luabind::LuaState* state = luabind::LuaState::From(L);
  lua_State* main = state->Raw();
  if (L != main) walk(L, kMaxSampledDepth);  // a coroutine, resumed from the main thread
  // With 7 levels now and a base of 3, levels 0 to 3 are walked: the four added since the call
  // began. Past the cap the outermost levels are dropped.
  walk(main, std::min(StackLevels(main) - base, kMaxSampledDepth));
  std::reverse(stack.begin(), stack.end());
  return stack;
}

void Profiler::OnHook(lua_State* L, lua_Debug* ar) {
  if (ar->event != LUA_HOOKCOUNT || open_.empty() ||
      open_.back().kind != TraceKind::ScriptCall || luabind::LuaState::Owning(L) == nullptr)
    return;
  const double now = Now();
  const Slice& call = open_.back();
  const std::vector<Sampled> stack = SampleStack(L, call.scriptBase, call.name);
  // lastSample_ stays as it is, so this stretch goes to the next sample that finds a function.
  if (stack.empty()) return;
  // The slices still running stay open; the others end and the new ones begin now.
  std::size_t same = call.framesOpen;
  // Finds the common prefix of open and sampled functions. With main, A, B open and main, A, C
  // sampled, B ends and C begins while main and A run on.
  while (same < sampled_.size() && same - call.framesOpen < stack.size() &&
         sampled_[same].key == stack[same - call.framesOpen].key)
    ++same;
  CloseSampled(same, now);
  for (std::size_t i = same - call.framesOpen; i < stack.size(); ++i) {
    sampled_.push_back(stack[i]);
    Emit('B', stack[i].name, "lua", now);
  }
  // The whole stretch since the last sample is charged to the innermost script function.
  stats_.AddSelfTime(stack.back().key, stack.back().name, now - lastSample_);
  lastSample_ = now;
}

bool Profiler::Finish(std::string& error) {
  while (!open_.empty()) End();
  Detach();
  if (!writer_) return true;
  const bool written = writer_->Close(error);
  // Without a writer, later events are dropped and a second Finish returns true.
  writer_.reset();
  return written;
}

}  // namespace devtools
