#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UITexture.h"

namespace ui {

// Drives the oval mask of its texture widget's material (the built-in "Custom/TextureMask_Oval"
// shader): in a frame in which `Running` is set, it clears it and writes the five values into
// the material. Apply() asks for that again.
class TextureMask_Oval : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TextureMask_Oval";

  bool Running = true;
  float RadiusX = 0.2f;
  float RadiusY = 0.2f;
  float Softness = 0.6f;
  float CenterX = 0.5f;
  float CenterY = 0.5f;
  engine::Ref<uikit::UITexture> m_texture;

  void Apply() { Running = true; }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace ui
