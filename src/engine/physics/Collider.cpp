#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"

namespace engine {

void Collider::OnEnable() {
  engine().physics().Add(*this);
}
void Collider::OnDisable() {
  engine().physics().Remove(*this);
}

}  // namespace engine
