#pragma once

#include <string_view>

namespace engine {

// What a slice of work is: a phase of the frame, the whole frame, or a call from the host into
// the scripts.
enum class TraceKind { Phase, Frame, ScriptCall };

// Receives the slices of work the main thread marks with `TraceScope` (the profiler). Slices nest:
// every Begin is followed by its End before the End of the slice around it.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Begin(std::string_view name, TraceKind kind) = 0;
  virtual void End() = 0;

  // The sink of the main thread; null when nobody traces, and then each scope costs one branch.
  static TraceSink* Current() { return current_; }
  static void SetCurrent(TraceSink* sink) { current_ = sink; }

 private:
  static inline TraceSink* current_ = nullptr;
};

}  // namespace engine
