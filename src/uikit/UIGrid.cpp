/*
 * Places children by their index in the sorted list, growing right and down from the origin, then
 * moves them all by the pivot's share of the grid's extent. Each child keeps its own z.
 */
#include "uikit/UIGrid.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"

namespace uikit {

std::vector<engine::Transform*> UIGrid::GetChildList() const {
  return UIMath::ChildList(gameObject(), hideInactive, sorting, onCustomSort);
}

void UIGrid::Update() {
  if (repositionNow) Reposition();
}

void UIGrid::Reposition() {
  // Cleared before any work, so that onReposition can set it again for the next frame.
  repositionNow = false;
  const auto list = GetChildList();
  int x = 0;
  int y = 0;
  int maxX = 0;
  int maxY = 0;
  for (engine::Transform* t : list) {
    const float z = t->localPosition().z;
    // x counts along a line and y counts lines; Vertical swaps their axes.
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    t->setLocalPosition(arrangement == Arrangement::Horizontal
                            ? engine::Vector3{cellWidth * fx, -cellHeight * fy, z}
                            : engine::Vector3{cellWidth * fy, -cellHeight * fx, z});
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
  if (pivot != UIWidget::Pivot::TopLeft) {
    const engine::Vector2 po = UIWidget::PivotOffset(pivot);
    // maxX and maxY are highest indices, not counts: three columns of 200 with a pivot offset of
    // 0.5 shift by 200, which puts the middle one on the origin.
    const float cols = static_cast<float>(arrangement == Arrangement::Horizontal ? maxX : maxY);
    const float rows = static_cast<float>(arrangement == Arrangement::Horizontal ? maxY : maxX);
    const float fx = cols * cellWidth * po.x;
    const float fy = -rows * cellHeight * (1.0f - po.y);
    for (engine::Transform* t : list)
      t->setLocalPosition(t->localPosition() - engine::Vector3{fx, fy, 0});
  }
  if (keepWithinPanel)
    if (UIPanel* p = UIPanel::Find(gameObject())) p->ConstrainTargetToBounds(transform());
  if (auto done = onReposition) done();
}

}  // namespace uikit
