/*
 * Faces a target every late frame, searching again while there is none, so a main camera that
 * appears later is still picked up.
 */
#include "ui/CommonLookAtObject.h"

#include "engine/render/Camera.h"

namespace ui {

void CommonLookAtObject::FindTarget() {
  if (lookAtTarget) return;
  if (engine::Camera* camera = engine::Camera::main(engine())) lookAtTarget = &camera->transform();
}

void CommonLookAtObject::LateUpdate() {
  FindTarget();
  if (const engine::Transform* target = lookAtTarget.get())
    transform().LookAt(target->position());
}

}  // namespace ui
