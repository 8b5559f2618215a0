#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ui {

// A blur of its camera's whole picture with the built-in "Custom/RapidBlur" shader: drawn down
// to a smaller size, blurred across and down `BlurIterations` times with a spread that grows each
// time, drawn back up. The three settings are shared by every blur of the engine through
// ChangeValue (down-sampling), ChangeValue2 (spread) and ChangeValue3 (iterations): a script
// writing those changes them all from the next frame.
class RapidBlur : public engine::Component, public engine::ImageEffect {
 public:
  static constexpr std::string_view kTypeName = "RapidBlur";

  std::string ShaderName = "Custom/RapidBlur";
  std::string CurShader;  // the shader found by name; empty when there is none
  std::shared_ptr<engine::Material> CurMaterial;
  int DownSampleNum = 2;
  float BlurSpreadSize = 3;
  int BlurIterations = 3;

  struct Shared {
    int ChangeValue = 0;
    float ChangeValue2 = 0;
    int ChangeValue3 = 0;
  };
  static Shared& shared(engine::Engine& engine);

  // One step of the image pass: shader pass 0 (down-sampling), 1 or 2 (the two directions)
  // into a picture of the size, with "_DownSampleValue" set to the value.
  struct Step {
    int pass;
    int width;
    int height;
    float downSampleValue;
  };
  // The steps for a picture of the size. Down-sampling is limited to 0..12 steps of halving
  // and the sizes to at least one pixel; fewer than zero iterations are none.
  static std::vector<Step> Plan(int width, int height, int downSampleNum, float spreadSize,
                                int iterations);

  void OnRenderImage(engine::Image& image) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace ui
