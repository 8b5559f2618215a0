#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "ui/UILayout.h"
#include "uikit/UIMath.h"

namespace uikit {
class UIPanel;
}

namespace ui {

// A list of `itemCount` copies of a template child, laid out in rows of `columns` (0: one row).
// The children the list has when it first arranges are design-time children: they are hidden
// (all but the template renamed "_hidden") and stay first; copies are made after them as needed,
// reused when the count changes, and the surplus is destroyed.
class UIList : public UILayout {
 public:
  static constexpr std::string_view kTypeName = "UIList";

  enum class Direction { Down, Up };

  int columns = 0;
  Direction direction = Direction::Down;
  engine::Ref<engine::GameObject> templateObject;  // `template` to scripts and templates
  int itemCount = 1;
  // Suffix every descendant of a copy with "_" and the copy's number.
  bool renameControl = false;
  bool keepWithinPanel = false;
  engine::Vector2 padding;
  // Centre the last, unfinished row horizontally.
  bool alignCenter = false;
  std::function<void()> onReposition;

  void Reposition() override;
  // Makes and shows the items; before the first arrangement of an active list only the items.
  virtual void Resize();
  // The items shown, in order.
  const std::vector<engine::Ref<engine::GameObject>>& children() const { return mChildren; }

 protected:
  void Init() override;
  virtual void ResizeInternal();

 private:
  engine::Ref<uikit::UIPanel> mPanel;
  std::vector<engine::Ref<engine::GameObject>> mChildren;
  int mResizeHiddenItems = -1;  // the design-time children, counted at the first resize
  // Kept between arrangements so that arranging again allocates nothing.
  std::vector<engine::Transform*> mItems;
  uikit::UIMath::TableLayout mLayout;
};

}  // namespace ui
