#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ui {

// Moves its object round an ellipse of `ellipseAliquots` points about `centerPos` (world space),
// `moveSpeed` world units per frame while `running`, optionally facing `lookAtTarget`. The points
// are `360 / ellipseAliquots` whole degrees apart, visited in order of decreasing angle.
class CommonCricularMotion : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonCricularMotion";

  engine::Ref<engine::Transform> lookAtTarget;
  engine::Vector3 centerPos;
  float radiusX = 3;
  float radiusY = 5;
  int ellipseAliquots = 12;
  float moveSpeed = 0.01f;
  bool running = false;

  void Play() {
    running = true;
    motionIndex = 0;
  }
  void Stop() { running = false; }

  const std::vector<engine::Vector3>& points() const { return motionList; }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Vector3> motionList;
  std::size_t motionIndex = 0;
};

}  // namespace ui
