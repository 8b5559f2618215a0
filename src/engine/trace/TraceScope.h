#pragma once

#include "engine/trace/TraceSink.h"

namespace engine {

// Marks the work of its lifetime as one slice for the current trace sink, if there is one.
// Main thread only.
class TraceScope {
 public:
  // `name` is read only when a sink is there.
  explicit TraceScope(const char* name, TraceKind kind = TraceKind::Phase)
      : sink_(TraceSink::Current()) {
    if (sink_ != nullptr) [[unlikely]]
      sink_->Begin(name, kind);
  }
  ~TraceScope() {
    if (sink_ != nullptr) [[unlikely]]
      sink_->End();
  }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  TraceSink* sink_;
};

}  // namespace engine
