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

struct Idle : engine::Component {
  static constexpr std::string_view kTypeName = "Idle";
  void Update() override { benchmark::ClobberMemory(); }
  void LateUpdate() override { benchmark::ClobberMemory(); }
  void CallUpdate() { Update(); }
  void CallLateUpdate() { LateUpdate(); }
};

struct World {
  World() {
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
  std::vector<Idle*> components;
};

void BM_FrameLoopVsVirtualLoop(benchmark::State& state) {
  World world;
  bench::CompareWithBaseline(
      state,
      [&] {
        world.manual->Advance(1.0 / 60);
        world.engine->Step();
      },
      [&] {
        for (Idle* c : world.components) c->CallUpdate();
        for (Idle* c : world.components) c->CallLateUpdate();
      });
}
BENCHMARK(BM_FrameLoopVsVirtualLoop);

}  // namespace
