#pragma once

#include <vector>

#include "engine/events/PointerEventData.h"
#include "engine/events/RaycastResult.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

// Finds the objects under a pointer for the event system. Raycasters take part while enabled.
class BaseRaycaster : public Component {
 public:
  // Appends what lies under the pointer; the event system sorts all results afterwards.
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
  // The camera whose depth orders this raycaster's results against other raycasters'.
  virtual Camera* eventCamera() = 0;

  // Enabled raycasters in the order they were enabled.
  static const std::vector<BaseRaycaster*>& all(Engine& engine);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
