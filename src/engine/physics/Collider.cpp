/*
 * Ties a 3D collider's place in the physics and its watch on the transform to being enabled, and
 * reports placement and shape changes as Moved.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

void Collider::OnEnable() {
  transform().Watch(*this);
  engine().physics().Add(*this);
}
void Collider::OnDisable() {
  transform().Unwatch(*this);
  engine().physics().Remove(*this);
}
void Collider::OnPlacementChanged() {
  engine().physics().Moved(*this);
}
void Collider::ShapeChanged() {
  // While disabled there is no slot to update; enabling queues fresh bounds anyway.
  if (physicsSlot_ != 0xFFFFFFFFu) engine().physics().Moved(*this);
}

}  // namespace engine
