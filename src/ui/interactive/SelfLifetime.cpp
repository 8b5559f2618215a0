/*
 * Stamps the game time on every enable, so enabling again restarts the lifetime that Update
 * checks.
 */
#include "ui/interactive/SelfLifetime.h"

#include "engine/core/Engine.h"

namespace ui {

void SelfLifetime::OnEnable() { _BornTime = engine().time().time(); }

void SelfLifetime::Update() {
  if (Expires() && engine().time().time() - _BornTime >= _LifeTime) End();
}

}  // namespace ui
