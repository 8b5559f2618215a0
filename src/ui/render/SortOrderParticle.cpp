/*
 * Takes the panel's sorting order over to the particles once at start, so a later change of the
 * panel's order does not reach them.
 */
#include "ui/render/SortOrderParticle.h"

#include "engine/render/ParticleRenderer.h"
#include "engine/scene/GameObject.h"

namespace ui {

void SortOrderParticle::Start() {
  if (!uipanel) uipanel = uikit::UIPanel::Find(gameObject());
  const uikit::UIPanel* panel = uipanel.get();
  auto* particles = gameObject().GetComponent<engine::ParticleRenderer>();
  if (panel == nullptr || particles == nullptr) return;
  particles->sortingOrder = panel->sortingOrder + (isUsedParentOrder ? 0 : 1);
}

}  // namespace ui
