/*
 * Sets the object's local rotation against its parent's at intervals, and lends both steps to
 * other components.
 */
#include "ui/render/UI3DLabel.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {

engine::Vector3 UI3DLabel::ParentUndoingAngles(const engine::Transform& transform) {
  const engine::Transform* parent = transform.parent();
  const engine::Vector3 e =
      parent != nullptr ? parent->localRotation().EulerAngles() : engine::Vector3{};
  // A parent turned 30 degrees about y alone gives 330, not -30.
  return engine::Quaternion::Euler(-e.x, -e.y, -e.z).EulerAngles();
}

bool UI3DLabel::Due(int& count) {
  // From 0 the first call acts; the reset to 10 then holds back nine calls before the next.
  if (--count > 0) return false;
  count = 10;
  return true;
}

void UI3DLabel::LateUpdate() {
  if (!Due(_curCount)) return;
  transform().setLocalRotation(engine::Quaternion::Euler(ParentUndoingAngles(transform())));
}

}  // namespace ui
