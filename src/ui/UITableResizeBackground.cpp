/*
 * Collects the children in the wanted order, has LayoutTable place them, and sets the sprite's
 * height from the rows it reports.
 */
#include "ui/UITableResizeBackground.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"
#include "uikit/UISprite.h"

namespace ui {

bool UITableResizeBackground::Sort(engine::Transform* a, engine::Transform* b) {
  // Names compare as text, so "item_10" comes before "item_2".
  return a->gameObject().name() < b->gameObject().name();
}

void UITableResizeBackground::Reposition() {
  if (!mInitDone && gameObject().activeInHierarchy()) {
    mReposition = true;  // the start arranges
    return;
  }
  mReposition = false;
  const bool bySort = sorting == Sorting::Custom || (sorting == Sorting::None && sorted);
  const auto order = [this](engine::Transform* a, engine::Transform* b) { return Sort(a, b); };
  const auto items = uikit::UIMath::ChildList(gameObject(), hideInactive,
                                              bySort ? Sorting::Custom : sorting, order);
  uikit::UIMath::TableLayout layout;
  uikit::UIMath::LayoutTable(items, columns, direction == Direction::Down, padding, !hideInactive,
                             center, layout);
  mChildren.assign(items.begin(), items.end());
  if (auto* sprite = gameObject().GetComponent<uikit::UISprite>()) {
    // A row's height is cut to whole units before the padding is added on both sides: rows of 20.6
    // and 30 with a padding of 5 give 30 + 40 = 70.
    int height = 0;
    for (const auto& row : layout.rows)
      height += static_cast<int>(row.size().y) + 2 * static_cast<int>(padding.y);
    mHeight = height;
    sprite->height = height;
  }
  if (keepWithinPanel)
    if (uikit::UIPanel* p = uikit::UIPanel::Find(gameObject()))
      p->ConstrainTargetToBounds(transform());
  // The copy lets the callback reassign onReposition during the call.
  if (auto done = onReposition) done();
}

}  // namespace ui
