// One frame of 200 running position tweens and 20 lists of five items asked to arrange again,
// against a plain loop that computes and writes the same positions in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "ui/UIList.h"
#include "uikit/TweenPosition.h"
#include "uikit/UIKitComponents.h"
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
    uikit::RegisterComponents(engine->registry());  // the lists copy their items' widgets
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
    for (ui::UIList* list : lists) {
      auto& widgets = itemWidgets.emplace_back();
      for (const auto& item : list->children())
        widgets.push_back(item->GetComponent<uikit::UISprite>());
    }
    // The tweens started in that frame: their clocks start at 0 as the baseline's do.
    baselineTime.assign(tweens.size(), 0.0);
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

  // The same positions from a plain loop over the same objects: each tween's blend at its own
  // time, and each list's items measured by their widgets and placed along one row.
  void BaselineFrame() {
    const double dt = 1.0 / 60;
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      uikit::TweenPosition& tween = *tweens[i];
      baselineTime[i] += dt;
      const float factor = static_cast<float>(std::fmod(baselineTime[i], tween.duration)) /
                           tween.duration;
      tween.transform().setLocalPosition(tween.from * (1.0f - factor) + tween.to * factor);
    }
    for (std::size_t l = 0; l < lists.size(); ++l) {
      const ui::UIList& list = *lists[l];
      float rowHeight = 0;
      for (const uikit::UISprite* w : itemWidgets[l])
        rowHeight = std::max(rowHeight, w->height * w->transform().localScale().y);
      float x = 0;
      for (const uikit::UISprite* w : itemWidgets[l]) {
        const engine::Vector3 scale = w->transform().localScale();
        const engine::Vector2 pivot = w->pivotOffset();
        const float width = w->width * scale.x;
        const float height = w->height * scale.y;
        const float centerX = (0.5f - pivot.x) * width;
        const float centerY = (0.5f - pivot.y) * height;
        engine::Transform& t = w->transform();
        t.setLocalPosition({x + width / 2 - centerX + list.padding.x,
                            -height / 2 - centerY + ((height - rowHeight) * 0.5f - list.padding.y),
                            t.localPosition().z});
        x += width + 2 * list.padding.x;
      }
    }
  }

  engine::ManualClock* manual;
  std::unique_ptr<engine::Engine> engine;
  std::vector<uikit::TweenPosition*> tweens;
  std::vector<ui::UIList*> lists;
  std::vector<std::vector<uikit::UISprite*>> itemWidgets;
  std::vector<double> baselineTime;
};

void BM_UIFrameTweensAndLists(benchmark::State& state) {
  UIWorld world;
  bench::CompareWithBaseline(
      state, [&] { world.SystemFrame(); }, [&] { world.BaselineFrame(); });
}
BENCHMARK(BM_UIFrameTweensAndLists)->Unit(benchmark::kMicrosecond);

}  // namespace
