// One frame of 200 running position tweens and 20 lists of five items asked to arrange again,
// against a plain loop that computes and writes the same positions in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "ui/UIList.h"
#include "uikit/TweenPosition.h"
#include "uikit/UISprite.h"

namespace {

constexpr int kTweens = 200;
constexpr int kLists = 20;
constexpr int kItems = 5;
constexpr int kItemWidth = 80;
constexpr float kTweenSeconds = 2;

struct UIWorld {
  UIWorld() {
    auto clock = std::make_unique<engine::ManualClock>();
    manual = clock.get();
    engine = std::make_unique<engine::Engine>(std::move(clock),
                                              std::make_unique<engine::HeadlessInput>());
    for (int i = 0; i < kTweens; ++i) {
      auto go = engine::GameObject::Create(*engine, "moving");
      auto& tween = go->AddComponent<uikit::TweenPosition>();
      tween.from = {0, 0, 0};
      tween.to = {100.0f + i, 50, 0};
      tween.duration = kTweenSeconds;
      tween.style = uikit::UITweener::Style::Loop;
      tweens.push_back(&tween);
    }
    for (int i = 0; i < kLists; ++i) {
      auto go = engine::GameObject::Create(*engine, "list");
      auto cell = engine::GameObject::Create(*engine, "cell", go.get());
      auto& sprite = cell->AddComponent<uikit::UISprite>();
      sprite.width = kItemWidth;
      sprite.height = 30;
      auto& list = go->AddComponent<ui::UIList>();
      list.templateObject = engine::Ref<engine::GameObject>(cell.get());
      list.itemCount = kItems;
      list.padding = {4, 2};
      lists.push_back(&list);
    }
    Frame();  // starts: the lists make their items
  }

  void Frame() {
    manual->Advance(1.0 / 60);
    engine->Step();
  }

  // The system's frame: every list asked to arrange again, then one engine frame.
  void SystemFrame() {
    for (ui::UIList* list : lists) list->setRepositionNow(true);
    Frame();
  }

  // The same positions from a plain loop: each tween's linear blend at its time, each item
  // one cell further along its row.
  void BaselineFrame() {
    baselineTime += 1.0 / 60;
    const float factor =
        static_cast<float>(std::fmod(baselineTime, static_cast<double>(kTweenSeconds))) /
        kTweenSeconds;
    for (uikit::TweenPosition* tween : tweens)
      tween->transform().setLocalPosition(tween->from * (1.0f - factor) + tween->to * factor);
    for (ui::UIList* list : lists) {
      float x = 0;
      for (const auto& item : list->children()) {
        engine::Transform& t = item->transform();
        t.setLocalPosition({x + kItemWidth / 2.0f + list->padding.x, -15 - list->padding.y,
                            t.localPosition().z});
        x += kItemWidth + 2 * list->padding.x;
      }
    }
  }

  engine::ManualClock* manual;
  std::unique_ptr<engine::Engine> engine;
  std::vector<uikit::TweenPosition*> tweens;
  std::vector<ui::UIList*> lists;
  double baselineTime = 0;
};

void BM_UIFrameTweensAndLists(benchmark::State& state) {
  UIWorld world;
  bench::CompareWithBaseline(
      state, [&] { world.SystemFrame(); }, [&] { world.BaselineFrame(); });
}
BENCHMARK(BM_UIFrameTweensAndLists)->Unit(benchmark::kMicrosecond);

}  // namespace
