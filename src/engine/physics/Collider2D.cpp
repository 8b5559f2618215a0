/*
 * Keeps the 2D collider registered with the physics while it is enabled.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"

namespace engine {

void Collider2D::OnEnable() {
  engine().physics().Add(*this);
}
void Collider2D::OnDisable() {
  engine().physics().Remove(*this);
}

}  // namespace engine
