/*
 * Relates design units to screen pixels for a UI tree and scales the root's transform to match its
 * active height.
 */
#include "uikit/UIRoot.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace uikit {

float UIRoot::pixelSizeAdjustment() const {
  const int h = engine().screen().height();
  return activeHeight_ > 0 ? static_cast<float>(activeHeight_) / static_cast<float>(h) : 1.0f;
}

UIRoot* UIRoot::FindRoot(engine::GameObject& object) {
  for (engine::GameObject* go = &object; go != nullptr; go = go->parent())
    if (auto* r = go->GetComponent<UIRoot>()) return r;
  return nullptr;
}

float UIRoot::ActiveHeightFor(engine::GameObject& object) {
  const UIRoot* root = FindRoot(object);
  if (root != nullptr && root->activeHeight_ > 0) return static_cast<float>(root->activeHeight_);
  return static_cast<float>(object.engine().screen().height());
}

void UIRoot::setActiveHeight(int height) {
  activeHeight_ = height;
  ApplyScale();
}

void UIRoot::ApplyScale() {
  // A height of zero or less keeps the last scale, and ActiveHeightFor then uses the screen's
  // height.
  if (activeHeight_ <= 0) return;
  // An orthographic size of 1 shows 2 world units, so 720 units need a scale of 2 / 720.
  const float s = 2.0f / static_cast<float>(activeHeight_);
  transform().setLocalScale({s, s, s});
}

}  // namespace uikit
