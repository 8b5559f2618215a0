#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// When it starts, merges the meshes below it into one mesh on its own object, drawn with one
// material whose "_MainTex" is an atlas of the parts' main textures (10 pixels apart, at most
// 1024 a side); the parts' objects are deactivated. Needs parts with readable textures.
class CommonMeshCombine : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonMeshCombine";

  // Merges now; false (nothing changed) without parts that have a mesh, a material and a main
  // texture, or when their textures do not fit the atlas.
  bool Combine();

 protected:
  void Start() override { Combine(); }
};

}  // namespace ui
