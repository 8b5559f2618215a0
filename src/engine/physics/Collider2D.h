#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

// A flat shape in the x-y plane of the world that point tests can find. Its layer is its
// object's layer; it takes part in tests while it is enabled in an active object.
class Collider2D : public Component {
 public:
  bool isTrigger = false;

  // Whether the world point (x, y) lies inside the shape, edges included.
  virtual bool OverlapPoint(Vector2 point) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
