// The gesture layer's screen ray query (shared ScreenRaycaster, UI camera rule: every collider
// hit, filtered by the widgets' visibility and panels, highest raycast depth) over a UI of 500
// widgets with 200 more colliders in the world, against a plain linear scan of the same
// rectangles and depths without the toolkit, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "gesture/ScreenRaycaster.h"
#include "uikit/UIPanel.h"
#include "uikit/UISprite.h"

namespace {

constexpr int kWidgets = 500;
constexpr int kColliders = 200;

struct Rect {
  float x0, y0, x1, y1;
  int depth;
};

struct World {
  World() {
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(),
                                              std::make_unique<engine::HeadlessInput>());
    engine->screen().SetResolution(1280, 720);
    auto cam = engine::GameObject::Create(*engine, "ui camera");
    auto& c = cam->AddComponent<engine::Camera>();
    c.orthographic = true;
    c.orthographicSize = 360;
    c.nearClipPlane = -100;
    c.farClipPlane = 100;
    c.cullingMask = gesture::ScreenRaycaster::kUILayerMask;
    gesture::ScreenRaycaster::Shared(*engine).AddCamera(c);
    auto panel = engine::GameObject::Create(*engine, "panel");
    panel->AddComponent<uikit::UIPanel>();
    // Widgets of 120 x 60 on a 25 x 20 grid, overlapping their neighbours.
    for (int i = 0; i < kWidgets; ++i) {
      auto go = engine::GameObject::Create(*engine, "w", panel.get());
      go->setLayer(5);
      const float x = -620 + 50.0f * static_cast<float>(i % 25);
      const float y = -340 + 34.0f * static_cast<float>(i / 25);
      go->transform().setLocalPosition({x, y, 0});
      auto& w = go->AddComponent<uikit::UISprite>();
      w.width = 120;
      w.height = 60;
      w.depth = (i * 7) % 13;
      w.autoResizeBoxCollider = true;
      w.ResizeCollider();
      plain.push_back({x - 60, y - 30, x + 60, y + 30, w.depth});
      widgets.push_back(go.get());
    }
    for (int i = 0; i < kColliders; ++i) {
      auto go = engine::GameObject::Create(*engine, "world");
      go->transform().setLocalPosition({-600 + 6.0f * static_cast<float>(i), 0, 10});
      go->AddComponent<engine::BoxCollider>().setSize({40, 40, 40});
    }
    engine->Step();
  }
  // The linear scan's answer: the widget under the screen point, or null.
  engine::GameObject* Scan(engine::Vector2 p) const {
    const float x = p.x - 640;
    const float y = p.y - 360;
    const Rect* best = nullptr;
    for (const Rect& r : plain)
      if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1 &&
          (best == nullptr || r.depth > best->depth))
        best = &r;
    return best != nullptr ? widgets[static_cast<std::size_t>(best - plain.data())] : nullptr;
  }

  std::unique_ptr<engine::Engine> engine;
  std::vector<Rect> plain;
  std::vector<engine::GameObject*> widgets;
};

const engine::Vector2 kPoints[] = {{640, 360}, {100, 100}, {1200, 650}, {300, 500},
                                   {900, 200}, {50, 700},  {640, 20},   {1000, 400}};

void BM_ScreenRayQueryVsLinearScan(benchmark::State& state) {
  World world;
  gesture::ScreenRaycaster& caster = gesture::ScreenRaycaster::Shared(*world.engine);
  // Both sides must name the same widget all over the screen (off the widgets' edges, where
  // the rounding of the screen-to-world mapping decides).
  for (int gx = 0; gx < 64; ++gx)
    for (int gy = 0; gy < 36; ++gy) {
      const engine::Vector2 p{20.0f * static_cast<float>(gx) + 3.3f,
                              20.0f * static_cast<float>(gy) + 4.7f};
      const auto hit = caster.Raycast(p);
      if ((hit ? hit->object : nullptr) != world.Scan(p)) {
        state.SkipWithError("the query and the linear scan disagree");
        return;
      }
    }
  std::size_t next = 0;
  bench::CompareWithBaseline(
      state,
      [&] {
        const engine::Vector2 p = kPoints[next % std::size(kPoints)];
        benchmark::DoNotOptimize(caster.Raycast(p));
      },
      [&] {
        const engine::Vector2 p = kPoints[next++ % std::size(kPoints)];
        const float x = p.x - 640;
        const float y = p.y - 360;
        const Rect* best = nullptr;
        for (const Rect& r : world.plain)
          if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1 &&
              (best == nullptr || r.depth > best->depth))
            best = &r;
        benchmark::DoNotOptimize(best);
      });
}
BENCHMARK(BM_ScreenRayQueryVsLinearScan);

}  // namespace
