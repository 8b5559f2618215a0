#include "ui/TweenRotation360.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ui {

void TweenRotation360::OnUpdate(float factor, bool /*isFinished*/) {
  setValue(engine::Quaternion::Euler(engine::Vector3::Slerp(from, to, factor)));
}

}  // namespace ui
