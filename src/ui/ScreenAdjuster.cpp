/*
 * Works out how wide the screen is in UI root units and gives derived components their moments to
 * fit themselves to it. The first Adjust comes from Start, later ones from the resize handler that
 * Awake adds.
 */
#include "ui/ScreenAdjuster.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIRoot.h"

namespace ui {

std::optional<int> ScreenAdjuster::ActiveWidth(engine::GameObject& object) {
  const uikit::UIRoot* root = uikit::UIRoot::FindRoot(object);
  if (root == nullptr) return std::nullopt;
  const engine::Screen& screen = object.engine().screen();
  const float height = static_cast<float>(root->activeHeight());
  // A root height of 640 on a 2560 by 1280 screen gives 640 / 1280 * 2560 = 1280.
  return static_cast<int>(std::floor(height / static_cast<float>(screen.height()) *
                                     static_cast<float>(screen.width())));
}

int ScreenAdjuster::ActiveWidthOr1920(engine::GameObject& object) {
  return ActiveWidth(object).value_or(1920);
}

void ScreenAdjuster::Awake() {
  engine().screen().AddResizeHandler(*this, [this] {
    // A resize before Start needs no answer, as Start adjusts to the size it finds.
    if (mStarted && isActiveAndEnabled()) Adjust();
  });
}

// The handler holds this object's pointer, so it must not outlive the object.
void ScreenAdjuster::OnDestroy() { engine().screen().RemoveResizeHandlers(*this); }

void ScreenAdjuster::Start() {
  Adjust();
  mStarted = true;
}

}  // namespace ui
