#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace ui {

// A diagnostic of the screen ray tester's sprite test. On each release of the primary pointer it
// replaces its children by small spheres (scale 0.1, at z = -0.1): one at every hit of the main
// camera's ray through the pointer, one at its own position and two at the corners of its
// sprite's bounds; and it logs where the last hit falls on its sprite and whether the texture is
// opaque there: "  >>>>  x=<s> y=<t>   True|False ".
class GUIPixelTool : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GUIPixelTool";
  static constexpr float kMarkerScale = 0.1f;
  static constexpr float kMarkerZ = -0.1f;

 protected:
  void Update() override;

 private:
  void Mark(const engine::Vector3& at);
};

}  // namespace ui
