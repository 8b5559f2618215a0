/*
 * Accumulates running time over any number of Start and Stop pairs, reading time through a
 * replaceable clock. Elapsed adds the current run to the stored total without ending it.
 */
#include "services/Stopwatch.h"

#include <cstdio>

namespace services {

Stopwatch::Stopwatch(Clock now) : now_(std::move(now)) {
  if (!now_) {
    now_ = [] {
      return std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
    };
  }
}

void Stopwatch::Start() {
  // A second Start keeps the first start time, so the run in progress is not cut short.
  if (running_) return;
  started_ = now_();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  // Adds to the total: runs of 2 s and 3 s give 5 s until Reset.
  elapsed_ += now_() - started_;
  running_ = false;
}

void Stopwatch::Reset() {
  running_ = false;
  elapsed_ = std::chrono::nanoseconds(0);
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

std::chrono::nanoseconds Stopwatch::Elapsed() const {
  return running_ ? elapsed_ + (now_() - started_) : elapsed_;
}

std::string Stopwatch::FormatTimeSpan(std::chrono::nanoseconds span) {
  const bool negative = span.count() < 0;
  // Counts 100 ns ticks, dropping any remainder. Dividing before negating keeps the most negative
  // span from overflowing.
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(negative ? -(span.count() / 100) : span.count() / 100);
  const std::uint64_t fraction = ticks % 10'000'000;
  const std::uint64_t seconds = ticks / 10'000'000;
  const std::uint64_t days = seconds / 86400;
  char text[64];
  // 90061 s is 1 day, 1 hour, 1 minute and 1 second, giving "1.01:01:01.0000000".
  if (days > 0) {
    std::snprintf(
        text, sizeof text, "%s%llu.%02llu:%02llu:%02llu.%07llu", negative ? "-" : "",
        static_cast<unsigned long long>(days), static_cast<unsigned long long>(seconds / 3600 % 24),
        static_cast<unsigned long long>(seconds / 60 % 60),
        static_cast<unsigned long long>(seconds % 60), static_cast<unsigned long long>(fraction));
  } else {
    std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu.%07llu", negative ? "-" : "",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60),
                  static_cast<unsigned long long>(fraction));
  }
  return text;
}

}  // namespace services
