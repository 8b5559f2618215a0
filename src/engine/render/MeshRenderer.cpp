#include "engine/render/MeshRenderer.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

void MeshRenderer::CombineStatic(GameObject& root) {
  const Ref<GameObject> batch(&root);
  std::vector<GameObject*> pending{&root};
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get());
          renderer != nullptr && !renderer->destroyed() && renderer->enabled()) {
        renderer->staticBatchRoot_ = batch;
      }
    }
    for (const auto& child : object->children()) pending.push_back(child.get());
  }
}

}  // namespace engine
