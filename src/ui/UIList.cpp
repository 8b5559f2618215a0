/*
 * Keeps a list's children in step with itemCount and lays the shown ones out as a table.
 * Reposition is the full path: it makes sure Init has run, lets ResizeInternal make, show or
 * destroy copies, then places the items and calls onReposition. Resize takes that path too, except
 * in an active list that is not yet initialised, where it prepares the items alone. The order of
 * the children carries state: the first mResizeHiddenItems are the design-time ones, and the
 * copies follow them.
 */
#include "ui/UIList.h"

#include <algorithm>
#include <string>

#include "engine/scene/ObjectCopy.h"
#include "engine/scene/Transform.h"
#include "uikit/UIMath.h"
#include "uikit/UIPanel.h"

namespace ui {
namespace {

void SuffixDescendants(engine::GameObject& object, const std::string& suffix) {
  for (const auto& child : object.children()) {
    child->setName(child->name() + suffix);
    SuffixDescendants(*child, suffix);
  }
}

}  // namespace

void UIList::Init() {
  mInitDone = true;
  mPanel = engine::Ref<uikit::UIPanel>(uikit::UIPanel::Find(gameObject()));
}

void UIList::Resize() {
  if (!mInitDone && gameObject().activeInHierarchy())
    ResizeInternal();
  else
    Reposition();
}

void UIList::ResizeInternal() {
  engine::GameObject& list = gameObject();
  engine::GameObject* item = templateObject.get();
  // A negative count marks the first resize. The count must be taken before any copy is made,
  // since it is what later separates copies from design-time children.
  if (mResizeHiddenItems < 0) {
    for (const auto& child : list.children()) {
      child->SetActive(false);
      if (child.get() != item) child->setName("_hidden");
    }
    mResizeHiddenItems = static_cast<int>(list.children().size());
  }
  // Without a template no copy is made or destroyed, and the list reports no items.
  if (item == nullptr) {
    mChildren.clear();
    return;
  }
  item->SetActive(false);

  const int hidden = mResizeHiddenItems;
  const int count = std::max(itemCount, 0);
  // With 2 design-time children, 3 copies and an itemCount of 5, made starts at 3 and two copies
  // are added, numbered 4 and 5.
  for (int made = static_cast<int>(list.children().size()) - hidden; made < count;) {
    // Under the list even when the template sits elsewhere, so that the items are its children.
    auto copy = engine::ObjectCopy::Copy(*item, &list, false);
    ++made;
    copy->setName(item->name() + "_" + std::to_string(made));
    if (renameControl) SuffixDescendants(*copy, "_" + std::to_string(made));
  }
  // Arranging again usually shows the same items: their handles are kept, not made anew.
  const auto& children = list.children();
  std::size_t shown = 0;
  for (int i = hidden; i < hidden + count && i < static_cast<int>(children.size()); ++i) {
    if (!children[i]->activeSelf()) children[i]->SetActive(true);
    if (shown == mChildren.size())
      mChildren.emplace_back(children[i]);
    else if (mChildren[shown].get() != children[i].get())
      mChildren[shown] = children[i];
    ++shown;
  }
  mChildren.resize(shown);
  // From the last one backwards, so the ones before keep their places.
  for (std::size_t n = children.size(); static_cast<int>(n) > hidden + count; --n) {
    // The shared pointer holds the object while SetParent takes it out of the list's children. It
    // has to leave them here, because the next resize counts the children to learn how many copies
    // exist.
    const std::shared_ptr<engine::GameObject> surplus = children[n - 1];
    surplus->SetActive(false);
    surplus->transform().SetParent(nullptr, false);
    surplus->Destroy();
  }
}

void UIList::Reposition() {
  if (!mInitDone && gameObject().activeInHierarchy()) {
    mReposition = true;  // the start arranges
    return;
  }
  // Reached when the list is inactive and has not started, so the panel is looked up here.
  if (!mInitDone) Init();
  ResizeInternal();
  mReposition = false;
  if (!mChildren.empty()) {
    gameObject().SetActive(true);
    std::vector<engine::Transform*>& items = mItems;
    items.clear();
    for (const auto& child : mChildren)
      if (engine::GameObject* item = child.get()) items.push_back(&item->transform());
    uikit::UIMath::LayoutTable(items, columns, direction == Direction::Down, padding, false, false,
                               mLayout);
    if (alignCenter && mLayout.lastRowWidth != 0) {
      for (engine::Transform* t : items) {
        engine::Vector3 p = t->localPosition();
        p.x -= mLayout.lastRowWidth / 2;
        t->setLocalPosition(p);
      }
    }
  }
  if (keepWithinPanel)
    if (uikit::UIPanel* panel = mPanel.get()) panel->ConstrainTargetToBounds(transform());
  // Called through a copy, so the callback may replace or clear onReposition while it runs.
  if (auto done = onReposition) done();
}

}  // namespace ui
