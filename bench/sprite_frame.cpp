// Frames drawn through the SDL backend on the 1280x720 software surface.
// BM_SpritesOfOneImageAndChangingLabels: 1,000 texture widgets showing one image loaded from a
// pack (assigned as scripts assign it) and 100 labels whose text changes every frame, one engine
// frame and its drawing, against a baseline that hands the very draw calls the frame made (the
// same vertex arrays, recorded once) straight to the backend. BM_IdleFrame: an engine frame
// with one camera and nothing to draw, against a bare clear and present.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UITexture.h"

namespace {

using engine::GameObject;

// The engine's screen, the SDL surface and the baseline's BeginFrame all take this size, so both
// sides of a comparison draw to the same area.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Passes everything on to the backend and keeps a copy of each draw call as it was made.
class CallRecorder : public engine::Renderer {
 public:
  explicit CallRecorder(engine::Renderer& inner) : inner_(inner) {}
  struct Call {
    // Not owned: a replayed call is good only while the texture it points to lives, so the scene
    // and the image must outlast the recorder's use.
    const engine::Texture2D* texture;
    std::vector<engine::RenderVertex> vertices;
    std::vector<int> indices;
  };
  // Draws stay in the order they were made, which decides what covers what. Clears go to a list of
  // their own, and the replay issues those first.
  std::vector<Call> calls;
  std::vector<engine::Color32> clears;

  void BeginFrame(int w, int h) override { inner_.BeginFrame(w, h); }
  void SetClip(const engine::PixelRect& clip) override { inner_.SetClip(clip); }
  void Clear(engine::Color32 color) override {
    clears.push_back(color);
    inner_.Clear(color);
  }
  void Draw(const engine::Texture2D* texture, std::span<const engine::RenderVertex> vertices,
            std::span<const int> indices) override {
    // The spans only view the caller's arrays, so the vertices and indices are copied out here to
    // stay usable after the call returns.
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    inner_.Draw(texture, vertices, indices);
  }
  bool ReadPixels(engine::Image& out) override { return inner_.ReadPixels(out); }
  void Present() override { inner_.Present(); }

 private:
  // Held by reference, so the backend must outlive the recorder.
  engine::Renderer& inner_;
};

// A 48x48 gem with a soft edge, as a pack's image decodes.
std::shared_ptr<engine::TextureAsset> GemImage() {
  constexpr int kSide = 48;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Distances are taken from pixel centres as a fraction of the side: x = 0 gives 0.5 / 48 -
      // 0.5 = -0.49 and x = 47 gives +0.49. A corner is therefore about 0.69 from the middle and
      // transparent, while the half-transparent ring lies between 21.6 and 24 pixels out.
      const float dx = (x + 0.5f) / kSide - 0.5f;
      const float dy = (y + 0.5f) / kSide - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const auto a = static_cast<std::uint8_t>(r < 0.45f ? 255 : r < 0.5f ? 128 : 0);
      // The casts lose nothing: with x and y at most 47, red peaks at 247 and blue at 214.
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(200 + y), 80,
                               static_cast<std::uint8_t>(120 + x * 2), a});
    }
  auto image = std::make_shared<engine::TextureAsset>(kSide, kSide, rgba);
  image->setName("gem");
  return image;
}

struct UIScene {
  UIScene() {
    auto clock = std::make_unique<engine::ManualClock>();
    // Taken before the clock is moved into the engine, which owns it from then on; the pointer is
    // good only as long as the engine is.
    manual = clock.get();
    engine = std::make_unique<engine::Engine>(std::move(clock),
                                              std::make_unique<engine::HeadlessInput>());
    engine->screen().SetResolution(kWidth, kHeight);
    root = GameObject::Create(*engine, "UI Root");
    root->setLayer(5);
    root->AddComponent<uikit::UIRoot>().setActiveHeight(kHeight);
    auto cameraObject = GameObject::Create(*engine, "UI camera", root.get());
    cameraObject->setLayer(5);
    auto& camera = cameraObject->AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1;
    camera.nearClipPlane = -10;
    camera.farClipPlane = 10;
    // Bit 5 matches the setLayer(5) calls here and in Add. A widget put on another layer would not
    // be drawn by this camera.
    camera.cullingMask = 1u << 5;
    camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
    panel = GameObject::Create(*engine, "panel", root.get());
    panel->setLayer(5);
    panel->AddComponent<uikit::UIPanel>();
  }

  // Makes a child of the panel at a position local to it. The shared handle is dropped on return,
  // so the reference relies on the scene keeping the new object alive.
  template <class W>
  W& Add(const char* name, float x, float y) {
    auto go = GameObject::Create(*engine, name, panel.get());
    go->setLayer(5);
    go->transform().setLocalPosition({x, y, 0});
    return go->AddComponent<W>();
  }

  // Moves simulated time on by a sixtieth of a second and steps the engine without waiting.
  // Drawing is separate: callers pass the engine to a SceneRenderer afterwards.
  void Frame() {
    manual->Advance(1.0 / 60);
    engine->Step();
  }

  engine::ManualClock* manual;
  std::unique_ptr<engine::Engine> engine;
  // Declared after the engine, so these handles are released before it is destroyed.
  std::shared_ptr<GameObject> root;
  std::shared_ptr<GameObject> panel;
};

void BM_SpritesOfOneImageAndChangingLabels(benchmark::State& state) {
  UIScene scene;
  // A fixed seed keeps the layout the same from run to run, so results can be compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const std::shared_ptr<engine::TextureAsset> gem = GemImage();
  for (int i = 0; i < 1000; ++i) {
    // Centres fall within 600 by 330 of the middle; half a widget's 48 more makes 624 by 354,
    // inside the 640 by 360 of half the screen.
    auto& widget = scene.Add<uikit::UITexture>("gem", unit(random) * 1200 - 600,
                                               unit(random) * 660 - 330);
    widget.mainTexture = gem->texture();  // what `widget.mainTexture = image` does
    widget.width = 48;
    widget.height = 48;
  }
  std::vector<uikit::UILabel*> labels;
  for (int i = 0; i < 100; ++i) {
    auto& label = scene.Add<uikit::UILabel>("label", unit(random) * 1000 - 500,
                                            unit(random) * 600 - 300);
    label.width = 240;
    label.height = 30;
    label.depth = 1;
    label.fontSize = 20;
    labels.push_back(&label);
  }
  long frame = 0;
  // Each call raises every label's number by 37, so no label repeats its last text: label 0 shows
  // 37 and then 74, label 99 shows 136 and then 173.
  const auto changeLabels = [&] {
    ++frame;
    for (std::size_t i = 0; i < labels.size(); ++i)
      labels[i]->text = "得分 " + std::to_string(frame * 37 + static_cast<long>(i)) + " Score";
  };

  auto backend = engine::SdlRenderer::CreateHeadless(kWidth, kHeight);
  if (!backend) {
    state.SkipWithError("no software surface");
    return;
  }
  engine::SceneRenderer renderer;
  // The labels' digits and letters enter the glyph atlas in the first frames.
  for (int i = 0; i < 3; ++i) {
    changeLabels();
    scene.Frame();
    renderer.Render(*scene.engine, *backend);
    backend->Present();
  }
  // Records a single frame outside the timed part. The timed frames draw straight to the backend,
  // so copying the arrays costs neither side anything.
  CallRecorder recorder(*backend);
  changeLabels();
  scene.Frame();
  renderer.Render(*scene.engine, recorder);
  recorder.Present();
  // Read before the comparison starts, because both timed sides draw through this same backend.
  const std::uint64_t drawCalls = backend->stats().drawCalls;

  bench::CompareWithBaseline(
      state,
      [&] {
        changeLabels();
        scene.Frame();
        renderer.Render(*scene.engine, *backend);
        backend->Present();
      },
      [&] {
        // Replays the recorded frame with no engine step, text change or geometry building, so the
        // ratio shows what those add to the bare drawing.
        backend->BeginFrame(kWidth, kHeight);
        for (const engine::Color32 c : recorder.clears) backend->Clear(c);
        for (const CallRecorder::Call& call : recorder.calls)
          backend->Draw(call.texture, call.vertices, call.indices);
        backend->Present();
      });
  std::size_t triangles = 0;
  for (const CallRecorder::Call& call : recorder.calls) triangles += call.indices.size() / 3;
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_SpritesOfOneImageAndChangingLabels)->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
  UIScene scene;
  auto backend = engine::SdlRenderer::CreateHeadless(kWidth, kHeight);
  if (!backend) {
    state.SkipWithError("no software surface");
    return;
  }
  engine::SceneRenderer renderer;
  // One untimed frame first, from which the clear count is read before the timed sides add their
  // own.
  scene.Frame();
  renderer.Render(*scene.engine, *backend);
  const std::uint64_t clears = backend->stats().clears;
  const engine::Color32 background{49, 77, 121, 255};
  bench::CompareWithBaseline(
      state,
      [&] {
        scene.Frame();
        renderer.Render(*scene.engine, *backend);
        backend->Present();
      },
      [&] {
        backend->BeginFrame(kWidth, kHeight);
        backend->Clear(background);
        backend->Present();
      });
  state.counters["clears"] = static_cast<double>(clears);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
