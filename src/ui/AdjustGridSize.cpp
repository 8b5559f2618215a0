/*
 * Writes only the grid's cellWidth; it does not ask the grid to lay out again.
 */
#include "ui/AdjustGridSize.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIGrid.h"

namespace ui {

void AdjustGridSize::Adjust() {
  if (auto* grid = gameObject().GetComponent<uikit::UIGrid>())
    grid->cellWidth = static_cast<float>(ActiveWidthOr1920(gameObject()));
}

}  // namespace ui
