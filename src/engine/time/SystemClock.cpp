/*
 * Measures from construction on the steady clock, so changes to the system date don't matter.
 */
#include "engine/time/SystemClock.h"

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace engine
