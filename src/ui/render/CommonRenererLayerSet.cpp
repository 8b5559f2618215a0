/*
 * Writes a sorting order to the first kind of drawing component found on the object, tried as
 * panel, sprite renderer, particle renderers and mesh renderer. An object with none of these is
 * left as it is.
 */
#include "ui/render/CommonRenererLayerSet.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"

namespace ui {
namespace {

// Depth-first, an object's own components ahead of its children's. Results are appended to out,
// which is not cleared.
void CollectParticleRenderers(engine::GameObject& object,
                              std::vector<engine::ParticleRenderer*>& out) {
  for (const auto& c : object.components())
    if (auto* p = dynamic_cast<engine::ParticleRenderer*>(c.get())) out.push_back(p);
  for (const auto& child : object.children()) CollectParticleRenderers(*child, out);
}

}  // namespace

void CommonRenererLayerSet::SetOrder(int order) {
  if (auto* panel = gameObject().GetComponent<uikit::UIPanel>()) {
    panel->sortingOrder = order;
    return;
  }
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) {
    sprite->sortingOrder = order;
    return;
  }
  std::vector<engine::ParticleRenderer*> particles;
  CollectParticleRenderers(gameObject(), particles);
  // Only an empty list lets the mesh renderer get the order.
  if (!particles.empty()) {
    for (engine::ParticleRenderer* p : particles) p->sortingOrder = order;
    return;
  }
  if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = order;
}

}  // namespace ui
