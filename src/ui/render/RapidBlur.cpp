/*
 * Blurs a camera's picture in passes that Plan computes and OnRenderImage draws. Start writes the
 * component's settings to the engine's shared values and Update reads them back each frame, so the
 * blur that starts last sets them for the others. Start also looks up the shader; without one the
 * picture stays as it is.
 */
#include "ui/render/RapidBlur.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Renderer.h"

namespace ui {

RapidBlur::Shared& RapidBlur::shared(engine::Engine& engine) {
  return engine.Service<Shared>();
}

// For 1280x720 with downSampleNum 2, spread 3 and 3 iterations, f is 0.25 and the size 320x180.
// Pass 0 gets 0.75, then passes 1 and 2 run with 0.75, 1.75 and 2.75: seven steps in all.
std::vector<RapidBlur::Step> RapidBlur::Plan(int width, int height, int downSampleNum,
                                             float spreadSize, int iterations) {
  const int n = std::clamp(downSampleNum, 0, 12);
  const float f = 1.0f / static_cast<float>(1 << n);
  const int w = std::max(width >> n, 1);
  const int h = std::max(height >> n, 1);
  std::vector<Step> steps{{0, w, h, f * spreadSize}};
  for (int i = 0; i < iterations; ++i) {
    const float value = f * spreadSize + static_cast<float>(i);
    steps.push_back({1, w, h, value});
    steps.push_back({2, w, h, value});
  }
  return steps;
}

void RapidBlur::Start() {
  Shared& s = shared(engine());
  s.ChangeValue = DownSampleNum;
  s.ChangeValue2 = BlurSpreadSize;
  s.ChangeValue3 = BlurIterations;
  CurShader = engine::shaders::Exists(ShaderName) ? ShaderName : std::string();
}

void RapidBlur::Update() {
  const Shared& s = shared(engine());
  DownSampleNum = s.ChangeValue;
  BlurSpreadSize = s.ChangeValue2;
  BlurIterations = s.ChangeValue3;
}

void RapidBlur::OnDisable() { CurMaterial = nullptr; }

void RapidBlur::OnRenderImage(engine::Image& image) {
  if (CurShader.empty() || image.width <= 0 || image.height <= 0) return;
  if (!CurMaterial) {
    CurMaterial = std::make_shared<engine::Material>("RapidBlur");
    CurMaterial->shader = CurShader;
  }
  engine::Image a;
  engine::Image b;
  const engine::Image* source = &image;
  for (const Step& step : Plan(image.width, image.height, DownSampleNum, BlurSpreadSize,
                               BlurIterations)) {
    CurMaterial->SetFloat("_DownSampleValue", step.downSampleValue);
    b.width = step.width;
    b.height = step.height;
    engine::shaders::RapidBlurPass(*source, b, step.pass, step.downSampleValue);
    // The fresh result moves to a and becomes the next source, leaving b to be overwritten, so no
    // pass reads the image it writes.
    std::swap(a, b);
    source = &a;
  }
  engine::shaders::BlitBilinear(a, image);
}

}  // namespace ui
