#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace ui {

// Builds the sea surface once when it starts: a grid of `seaWidth` x `seaHeight` cells of 100
// units centred on the object, whose vertex colours carry the wave settings and an alpha that
// fades towards the bottom rows, drawn with `seaMaterial` (the built-in "Custom/Sea" shader
// reads the vertex colours and "_SeaColor").
class SeaRenderer : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SeaRenderer";

  int seaWidth = 30;
  int seaHeight = 15;
  float seaAttenuation = 0.03f;
  float seaWaveAmplitude = 137.0f / 255.0f;
  float seaWaveM = 128.0f / 255.0f;
  engine::Color seaColor{0, 0.45f, 0.63f, 1};
  std::shared_ptr<engine::Material> seaMaterial;  // none: a "Custom/Sea" material is made
  std::shared_ptr<engine::Mesh> seaMesh;
  engine::Ref<engine::MeshRenderer> seaMeshRenderer;
  engine::Ref<engine::MeshFilter> seaMeshFilter;

  // Fills the mesh with the grid of the current settings.
  void BuildMesh(engine::Mesh& mesh) const;

 protected:
  void Start() override;
};

}  // namespace ui
