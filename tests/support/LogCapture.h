/*
 * Swaps the engine's log sink for one that stores each line under a mutex, so a test can query
 * what any thread logged. The queries return copies or a bool, not references into the shared
 * list. The sink captures this, so the object must stay in place and cannot be copied.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace testsupport {

// Captures every log line (any thread) while alive; restores the previous sink afterwards.
class LogCapture {
 public:
  struct Line {
    engine::LogType type;
    std::string message;
    std::string stackTrace;
  };

  explicit LogCapture(bool echo = false) : echo_(echo) {
    // The earlier sink is kept but not called, so captured lines don't reach it; echo prints them
    // to stderr instead.
    previous_ = engine::Log::SetSink(
        [this](engine::LogType type, std::string_view message, std::string_view trace) {
          std::lock_guard lock(mutex_);
          lines_.push_back({type, std::string(message), std::string(trace)});
          if (echo_) fprintf(stderr, "[%s] %.*s\n", engine::Log::TypeName(type),
                             static_cast<int>(message.size()), message.data());
        });
  }
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> Messages(engine::LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Line& l : lines_)
      if (l.type == type) out.push_back(l.message);
    return out;
  }
  std::vector<std::string> Errors() const { return Messages(engine::LogType::Error); }
  bool Contains(const std::string& needle) const {
    std::lock_guard lock(mutex_);
    // Case-sensitive substring match on the message alone, whatever the type; an empty needle
    // matches once one line exists.
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
      return l.message.find(needle) != std::string::npos;
    });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  engine::Log::Sink previous_;
  bool echo_;
};

}  // namespace testsupport
