/*
 * Start computes the points of an ellipse once, and Update walks the object from one to the next.
 * Later changes to the centre or the radii have no effect until Start runs again.
 */
#include "ui/CommonCricularMotion.h"

#include <cmath>
#include <numbers>

namespace ui {

void CommonCricularMotion::Start() {
  motionList.clear();
  motionIndex = 0;
  const int n = ellipseAliquots;
  if (n <= 0) return;
  const int step = 360 / n;  // whole degrees: 7 points do not close the circle
  // Counting down, 12 points begin at 360 degrees and go on with 330, ending at 30.
  for (int k = n; k >= 1; --k) {
    const double rad = static_cast<double>(step * k) * std::numbers::pi / 180.0;
    motionList.push_back({centerPos.x + static_cast<float>(std::cos(rad)) * radiusX,
                          centerPos.y + static_cast<float>(std::sin(rad)) * radiusY, centerPos.z});
  }
}

void CommonCricularMotion::Update() {
  if (!running || motionList.empty()) return;
  if (const engine::Transform* target = lookAtTarget.get()) transform().LookAt(target->position());
  if (motionIndex >= motionList.size()) motionIndex = 0;
  const engine::Vector3 own = transform().position();
  // Closer than one step counts as arrived; the index wraps from the last point to the first.
  if (engine::Vector3::Distance(own, motionList[motionIndex]) < moveSpeed)
    motionIndex = (motionIndex + 1) % motionList.size();
  transform().setPosition(engine::Vector3::MoveTowards(own, motionList[motionIndex], moveSpeed));
}

}  // namespace ui
