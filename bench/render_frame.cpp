// A frame of 1,000 sprites, 300 widgets and 100 labels drawn into the 1280x720 software surface
// (cameras, draw item collection, sorting, batching by texture, drawing), against a baseline
// that hands the same triangles, pre-built, straight to the backend in one call per texture, in
// the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UISprite.h"

namespace {

using engine::GameObject;

// Builds a 32 by 32 RGBA checkerboard, row by row, 4,096 bytes in all. Squares are 4 pixels wide:
// pixel (0,0) gives 0 + 0, even, so alpha 255; pixel (4,0) gives 1 + 0, odd, so alpha 128; pixel
// (4,4) is opaque again. The colour is the same throughout and only alpha alternates, so the
// sprites need blending.
std::shared_ptr<engine::Texture2D> Checker(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool on = ((x / 4) + (y / 4)) % 2 == 0;
      rgba.insert(rgba.end(), {r, g, b, static_cast<std::uint8_t>(on ? 255 : 128)});
    }
  return engine::Texture2D::Create(32, 32, std::move(rgba));
}

// Passes everything on to the backend and keeps the triangles drawn, merged by texture.
class Recorder : public engine::Renderer {
 public:
  explicit Recorder(engine::Renderer& inner) : inner_(inner) {}
  struct Batch {
    std::vector<engine::RenderVertex> vertices;
    std::vector<int> indices;
  };
  // Keyed by raw pointer, so the textures must outlive the recording, and walking the map visits
  // them in pointer order, not in the order they were drawn. Entries are only ever added: a second
  // frame sent through the same recorder would double the triangles.
  std::map<const engine::Texture2D*, Batch> batches;

  void BeginFrame(int w, int h) override { inner_.BeginFrame(w, h); }
  // Clip rectangles reach the backend but are not kept with the batch, so a replay of the batches
  // draws without them.
  void SetClip(const engine::PixelRect& clip) override { inner_.SetClip(clip); }
  void Clear(engine::Color32 color) override { inner_.Clear(color); }
  // Indices count from the start of each call's own vertices, so they are renumbered before
  // joining the batch. The map of copied vertices lives for one call, because index 0 of the next
  // call is a different vertex.
  void Draw(const engine::Texture2D* texture, std::span<const engine::RenderVertex> vertices,
            std::span<const int> indices) override {
    Batch& b = batches[texture];
    std::map<int, int> copied;  // vertex of the call -> vertex of the batch, shared as drawn
    for (const int i : indices) {
      // With 4 vertices already in the batch, the indices 0 1 2 2 1 3 become 4 5 6 6 5 7: a first
      // use takes the current vertex count as its new number, and a repeat finds the number
      // already given and copies nothing.
      auto [it, added] = copied.try_emplace(i, static_cast<int>(b.vertices.size()));
      if (added) b.vertices.push_back(vertices[static_cast<std::size_t>(i)]);
      b.indices.push_back(it->second);
    }
    inner_.Draw(texture, vertices, indices);
  }
  bool ReadPixels(engine::Image& out) override { return inner_.ReadPixels(out); }
  void Present() override { inner_.Present(); }

 private:
  engine::Renderer& inner_;
};

void BM_RenderFrame(benchmark::State& state) {
  engine::Engine engine(std::make_unique<engine::ManualClock>(),
                        std::make_unique<engine::HeadlessInput>());
  engine.screen().SetResolution(1280, 720);
  // A fixed seed keeps the scene the same from run to run, so timings can be compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);

  auto worldCamera = GameObject::Create(engine, "world camera");
  worldCamera->transform().setLocalPosition({0, 0, -10});
  auto& camera = worldCamera->AddComponent<engine::Camera>();
  camera.orthographic = true;
  // Only bit 0 is set, so the UI objects, put on layer 5 below, stay out of this camera's view.
  camera.cullingMask = 1u;
  camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
  const std::shared_ptr<engine::Texture2D> textures[4] = {
      Checker(255, 80, 80), Checker(80, 255, 80), Checker(80, 80, 255), Checker(255, 255, 80)};
  std::vector<std::shared_ptr<GameObject>> sprites;
  for (int i = 0; i < 1000; ++i) {
    auto go = GameObject::Create(engine, "sprite");
    go->transform().setLocalPosition({unit(random) * 17 - 8.5f, unit(random) * 9 - 4.5f,
                                      unit(random)});
    auto& r = go->AddComponent<engine::SpriteRenderer>();
    // Four textures and three sorting orders share no factor, so the sprites cover all 12 pairings
    // and sorting by order alone does not group them by texture.
    r.sprite = engine::Sprite::Create(textures[i % 4], {0, 0, 32, 32}, {0.5f, 0.5f}, 64);
    r.sortingOrder = i % 3;
    sprites.push_back(go);
  }

  auto root = GameObject::Create(engine, "UI Root");
  root->setLayer(5);
  root->AddComponent<uikit::UIRoot>().setActiveHeight(720);
  auto uiCamera = GameObject::Create(engine, "UI camera", root.get());
  uiCamera->setLayer(5);
  auto& ui = uiCamera->AddComponent<engine::Camera>();
  ui.orthographic = true;
  ui.orthographicSize = 1;
  ui.nearClipPlane = -10;
  ui.farClipPlane = 10;
  ui.depth = 1;
  ui.cullingMask = 1u << 5;
  ui.clearFlags = engine::Camera::ClearFlags::Depth;
  auto panelObject = GameObject::Create(engine, "panel", root.get());
  panelObject->setLayer(5);
  panelObject->AddComponent<uikit::UIPanel>();
  // Callers drop the returned pointer at the end of their statement yet go on using the component
  // reference, so this relies on the scene keeping the object alive.
  const auto child = [&](const char* name, float x, float y) {
    auto go = GameObject::Create(engine, name, panelObject.get());
    go->setLayer(5);
    go->transform().setLocalPosition({x, y, 0});
    return go;
  };
  for (int i = 0; i < 300; ++i) {
    auto& s = child("widget", unit(random) * 1200 - 600, unit(random) * 660 - 330)
                  ->AddComponent<uikit::UISprite>();
    s.width = 60;
    s.height = 40;
    s.depth = i % 5;
    s.color = {unit(random), unit(random), unit(random), 0.8f};
    // Odd widgets are left without a sprite, so 150 of the 300 use the first checkerboard.
    if (i % 2 == 0) s.sprite = engine::Sprite::Create(textures[0], {0, 0, 32, 32}, {0.5f, 0.5f});
  }
  for (int i = 0; i < 100; ++i) {
    auto& label = child("label", unit(random) * 1000 - 500, unit(random) * 600 - 300)
                      ->AddComponent<uikit::UILabel>();
    label.width = 240;
    label.height = 30;
    // Higher than any widget's depth, which runs from 0 to 4.
    label.depth = 10;
    label.fontSize = 20;
    label.text = "得分 " + std::to_string(i * 37) + " Score";
  }
  // Stepped once, outside the timed part: both sides then draw an unchanging scene.
  engine.Step();

  auto backend = engine::SdlRenderer::CreateHeadless(1280, 720);
  if (!backend) {
    state.SkipWithError("no software surface");
    return;
  }
  engine::SceneRenderer scene;
  Recorder recorder(*backend);
  // Warms the glyph atlas first: while labels add glyphs the atlas pages get new textures and
  // the ones they replace are freed a frame later, so only a settled frame may be recorded.
  scene.Render(engine, *backend);
  scene.Render(engine, recorder);
  const engine::Color32 background = engine::Color32::FromColor(camera.backgroundColor);

  bench::CompareWithBaseline(
      state,
      [&] {
        scene.Render(engine, *backend);
        backend->Present();  // SDL draws queued commands here
      },
      [&] {
        // Repeats the frame's fixed costs, two full clears and a Present, so that the difference
        // left is the scene work and the number of draw calls.
        backend->BeginFrame(1280, 720);
        backend->Clear({0, 0, 0, 255});
        backend->Clear({background.r, background.g, background.b, 255});
        for (const auto& [texture, batch] : recorder.batches)
          backend->Draw(texture, batch.vertices, batch.indices);
        backend->Present();
      });
  // Three indices make a triangle, counted from the one recorded frame.
  std::size_t triangles = 0;
  for (const auto& [texture, batch] : recorder.batches) triangles += batch.indices.size() / 3;
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
