/*
 * Gathers the children in order, lays them out in a grid, and then moves the table inside its
 * panel if asked.
 */
#include "uikit/UITable.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIMath.h"
#include "uikit/UIPanel.h"

namespace uikit {

std::vector<engine::Transform*> UITable::GetChildList() const {
  return UIMath::ChildList(gameObject(), hideInactive, sorting, onCustomSort);
}

void UITable::Update() {
  if (repositionNow) Reposition();
}

void UITable::Reposition() {
  // Cleared first, so a request made by onReposition holds for a later frame.
  repositionNow = false;
  UIMath::TableLayout layout;
  UIMath::LayoutTable(GetChildList(), columns, direction == Direction::Down, padding,
                      !hideInactive, false, layout);
  // Needs the new positions, so it follows the layout.
  if (keepWithinPanel)
    if (UIPanel* p = UIPanel::Find(gameObject())) p->ConstrainTargetToBounds(transform());
  if (auto done = onReposition) done();
}

}  // namespace uikit
