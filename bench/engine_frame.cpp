// Frame-loop cost with 1,000 components that do nothing, against a plain loop of virtual calls
// over the same components (Update and LateUpdate each) in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"

namespace {

constexpr int kComponents = 1000;

// The baseline's calls go through this interface; the bench hides the dynamic type from the
// compiler so both sides make real virtual calls.
struct Ticker {
  virtual ~Ticker() = default;
  virtual void Tick() = 0;
  virtual void LateTick() = 0;
};

struct Idle : engine::Component, Ticker {
  static constexpr std::string_view kTypeName = "Idle";
  void Update() override { benchmark::ClobberMemory(); }
  void LateUpdate() override { benchmark::ClobberMemory(); }
  // Out of line, so the baseline's calls are real calls and not inlined by devirtualization.
  [[gnu::noinline]] void Tick() override { benchmark::ClobberMemory(); }
  [[gnu::noinline]] void LateTick() override { benchmark::ClobberMemory(); }
};

struct IdleWorld {
  IdleWorld() {
    auto clock = std::make_unique<engine::ManualClock>();
    manual = clock.get();
    engine = std::make_unique<engine::Engine>(std::move(clock),
                                              std::make_unique<engine::HeadlessInput>());
    for (int i = 0; i < kComponents; ++i) {
      auto go = engine::GameObject::Create(*engine, "o");
      components.push_back(&go->AddComponent<Idle>());
    }
    engine->Step();  // Start calls
  }
  engine::ManualClock* manual;
  std::unique_ptr<engine::Engine> engine;
  std::vector<Ticker*> components;
};

void BM_FrameLoopVsVirtualLoop(benchmark::State& state) {
  IdleWorld world;
  bench::CompareWithBaseline(
      state,
      [&] {
        world.manual->Advance(1.0 / 60);
        world.engine->Step();
      },
      [&] {
        for (Ticker* c : world.components) {
          benchmark::DoNotOptimize(c);
          c->Tick();
        }
        for (Ticker* c : world.components) {
          benchmark::DoNotOptimize(c);
          c->LateTick();
        }
      });
}
BENCHMARK(BM_FrameLoopVsVirtualLoop);

}  // namespace
