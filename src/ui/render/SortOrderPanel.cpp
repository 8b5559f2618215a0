/*
 * Walks the object's subtree once at start, parents before children, and derives panel sorting
 * orders from depths.
 */
#include "ui/render/SortOrderPanel.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"

namespace ui {
namespace {

void ReorderPanels(engine::GameObject& object) {
  for (const auto& c : object.components()) {
    auto* panel = dynamic_cast<uikit::UIPanel*>(c.get());
    // An order equal to its depth is kept; otherwise depth 20005 gives 5 + 2 x 100 = 205.
    if (panel != nullptr && panel->sortingOrder != panel->depth)
      panel->sortingOrder = SortOrderPanel::SortingOrderFor(panel->depth);
  }
  for (const auto& child : object.children()) ReorderPanels(*child);
}

}  // namespace

void SortOrderPanel::Start() { ReorderPanels(gameObject()); }

}  // namespace ui
