#pragma once

#include <string_view>

#include "engine/log/Log.h"

// Fuzz inputs are mostly rejected with a log line; printing millions of them slows the run.
inline void QuietLogOnce() {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
}
