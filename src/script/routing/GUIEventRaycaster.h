#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/events/BaseRaycaster.h"

namespace script {

// The engine pointer-event system's ray tester for UI objects: every hit along the camera's ray
// within its clip range on `finalEventMask` becomes a result ordered by the hit widget's depth
// plus 1000 times its panel's depth (0 without a widget, and 0 for a point outside a softly
// clipping panel's clip rectangle).
class GUIEventRaycaster : public engine::BaseRaycaster {
 public:
  static constexpr std::string_view kTypeName = "GUIEventRaycaster";

  // The component's own camera when not set.
  engine::Ref<engine::Camera> uiCamera;
  // Set to the bit of the component's own layer when it starts.
  std::uint32_t finalEventMask = 0;

  void Raycast(const engine::PointerEventData& data,
               std::vector<engine::RaycastResult>& results) override;
  engine::Camera* eventCamera() override;

 protected:
  void Start() override;
};

}  // namespace script
