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
  mChildren.clear();
  engine::GameObject& list = gameObject();
  engine::GameObject* item = templateObject.get();
  if (mResizeHiddenItems < 0) {
    for (const auto& child : list.children()) {
      child->SetActive(false);
      if (child.get() != item) child->setName("_hidden");
    }
    mResizeHiddenItems = static_cast<int>(list.children().size());
  }
  if (item == nullptr) return;
  item->SetActive(false);

  const int hidden = mResizeHiddenItems;
  const int count = std::max(itemCount, 0);
  for (int made = static_cast<int>(list.children().size()) - hidden; made < count;) {
    // Under the list even when the template sits elsewhere, so that the items are its children.
    auto copy = engine::ObjectCopy::Copy(*item, &list, false);
    ++made;
    copy->setName(item->name() + "_" + std::to_string(made));
    if (renameControl) SuffixDescendants(*copy, "_" + std::to_string(made));
  }
  const auto& children = list.children();
  for (int i = hidden; i < hidden + count && i < static_cast<int>(children.size()); ++i) {
    children[i]->SetActive(true);
    mChildren.emplace_back(children[i]);
  }
  // From the last one backwards, so the ones before keep their places.
  for (std::size_t n = children.size(); static_cast<int>(n) > hidden + count; --n) {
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
  if (!mInitDone) Init();
  ResizeInternal();
  mReposition = false;
  if (!mChildren.empty()) {
    gameObject().SetActive(true);
    std::vector<engine::Transform*> items;
    items.reserve(mChildren.size());
    for (const auto& child : mChildren)
      if (engine::GameObject* item = child.get()) items.push_back(&item->transform());
    const auto layout = uikit::UIMath::LayoutTable(items, columns, direction == Direction::Down,
                                                   padding, false);
    if (alignCenter && layout.lastRowWidth != 0) {
      for (engine::Transform* t : items) {
        engine::Vector3 p = t->localPosition();
        p.x -= layout.lastRowWidth / 2;
        t->setLocalPosition(p);
      }
    }
  }
  if (keepWithinPanel)
    if (uikit::UIPanel* panel = mPanel.get()) panel->ConstrainTargetToBounds(transform());
  if (auto done = onReposition) done();
}

}  // namespace ui
