/*
 * Turns the object to match the main camera at intervals, with the parent's angles and the
 * countdown taken from UI3DLabel.
 */
#include "ui/render/UI3DFaceToCamera.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/render/UI3DLabel.h"

namespace ui {

void UI3DFaceToCamera::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main(engine());
  // The camera is tested first, so the count stands still while there is none.
  if (camera == nullptr || !UI3DLabel::Due(_curCount)) return;
  const engine::Vector3 undo = UI3DLabel::ParentUndoingAngles(transform());
  const engine::Vector3 eye = camera->transform().rotation().EulerAngles();
  transform().setLocalRotation(engine::Quaternion::Euler(undo + eye));
}

}  // namespace ui
