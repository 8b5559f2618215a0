#include "uikit/UIRoot.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace uikit {

float UIRoot::pixelSizeAdjustment() const {
  const int h = engine().screen().height();
  return activeHeight > 0 ? static_cast<float>(activeHeight) / static_cast<float>(h) : 1.0f;
}

UIRoot* UIRoot::FindRoot(engine::GameObject& object) {
  for (engine::GameObject* go = &object; go != nullptr; go = go->parent())
    if (auto* r = go->GetComponent<UIRoot>()) return r;
  return nullptr;
}

float UIRoot::ActiveHeightFor(engine::GameObject& object) {
  const UIRoot* root = FindRoot(object);
  if (root != nullptr && root->activeHeight > 0) return static_cast<float>(root->activeHeight);
  return static_cast<float>(object.engine().screen().height());
}

void UIRoot::ApplyScale() {
  if (activeHeight <= 0) return;
  if (activeHeight != scaledHeight_) {
    scaledHeight_ = activeHeight;
    scale_ = 2.0f / static_cast<float>(activeHeight);
  }
  const float s = scale_;
  // Unchanged, the scale is left alone so the UI keeps its world matrices.
  if (transform().localScale() != engine::Vector3{s, s, s}) transform().setLocalScale({s, s, s});
}

}  // namespace uikit
