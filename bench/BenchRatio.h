#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// Runs the system's path and its baseline alternately in the same benchmark and reports both
// per-operation times and their ratio (system / baseline) as counters.
// `prepare` runs untimed before each run of the system's path.
template <class Prepare, class System, class Baseline>
void CompareWithBaseline(benchmark::State& state, Prepare&& prepare, System&& system,
                         Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  double systemNs = 0;
  double baselineNs = 0;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    system();
    const auto t1 = Clock::now();
    baseline();
    const auto t2 = Clock::now();
    systemNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    baselineNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["system_ns"] = systemNs / n;
  state.counters["baseline_ns"] = baselineNs / n;
  state.counters["ratio"] = baselineNs > 0 ? systemNs / baselineNs : 0;
}

template <class System, class Baseline>
void CompareWithBaseline(benchmark::State& state, System&& system, Baseline&& baseline) {
  CompareWithBaseline(
      state, [] {}, system, baseline);
}

}  // namespace bench
