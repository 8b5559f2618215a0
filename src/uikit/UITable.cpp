#include "uikit/UITable.h"

#include <algorithm>

#include "engine/math/Bounds.h"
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
  repositionNow = false;
  const auto list = GetChildList();
  const int count = static_cast<int>(list.size());
  const int cols = columns > 0 ? columns : std::max(count, 1);
  const int rows = columns > 0 ? count / columns + 1 : 1;
  std::vector<engine::Bounds> cell(list.size());
  std::vector<engine::Bounds> colBounds(static_cast<std::size_t>(cols));
  std::vector<engine::Bounds> rowBounds(static_cast<std::size_t>(rows));
  int x = 0;
  int y = 0;
  for (int i = 0; i < count; ++i) {
    engine::Transform* t = list[static_cast<std::size_t>(i)];
    engine::Bounds b = UIMath::CalculateRelativeWidgetBounds(*t, *t, !hideInactive);
    const engine::Vector3 s = t->localScale();
    b.SetMinMax(engine::Vector3::Scale(b.min(), s), engine::Vector3::Scale(b.max(), s));
    cell[static_cast<std::size_t>(i)] = b;
    colBounds[static_cast<std::size_t>(x)].Encapsulate(b);
    rowBounds[static_cast<std::size_t>(y)].Encapsulate(b);
    if (++x >= columns && columns > 0) {
      x = 0;
      ++y;
    }
  }
  x = 0;
  y = 0;
  float xOffset = 0;
  float yOffset = 0;
  for (int i = 0; i < count; ++i) {
    engine::Transform* t = list[static_cast<std::size_t>(i)];
    const engine::Bounds& b = cell[static_cast<std::size_t>(i)];
    const engine::Bounds& c = colBounds[static_cast<std::size_t>(x)];
    const engine::Bounds& r = rowBounds[static_cast<std::size_t>(y)];
    engine::Vector3 pos = t->localPosition();
    pos.x = xOffset + b.extents.x - b.center.x + (b.min().x - c.min().x) + padding.x;
    if (direction == Direction::Down)
      pos.y = -yOffset - b.extents.y - b.center.y + ((b.size().y - r.size().y) * 0.5f - padding.y);
    else
      pos.y = yOffset + (b.extents.y - b.center.y) - ((b.size().y - r.size().y) * 0.5f - padding.y);
    t->setLocalPosition(pos);
    xOffset += c.size().x + padding.x * 2;
    if (++x >= columns && columns > 0) {
      x = 0;
      ++y;
      xOffset = 0;
      yOffset += r.size().y + padding.y * 2;
    }
  }
  if (keepWithinPanel)
    if (UIPanel* p = UIPanel::Find(gameObject())) p->ConstrainTargetToBounds(transform());
  if (auto done = onReposition) done();
}

}  // namespace uikit
