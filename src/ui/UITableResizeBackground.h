#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"
#include "ui/UILayout.h"
#include "uikit/UIMath.h"

namespace ui {

// Lays its direct children out as a table (rows of `columns`, 0 for one row) and sizes the
// height of its own sprite widget to the rows it used, padding included.
class UITableResizeBackground : public UILayout {
 public:
  static constexpr std::string_view kTypeName = "UITableResizeBackground";

  enum class Direction { Down, Up };
  using Sorting = uikit::UIMath::ChildSorting;

  int mHeight = 0;
  int columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  bool hideInactive = true;
  bool keepWithinPanel = false;
  engine::Vector2 padding;
  // Items placed by their centres alone, measured at local position (1, 1, 1).
  bool center = false;
  // With sorting None, order by Sort anyway.
  bool sorted = false;
  std::function<void()> onReposition;

  void Reposition() override;
  // The items of the last arrangement, in order.
  const std::vector<engine::Ref<engine::Transform>>& children() const { return mChildren; }

 protected:
  // By name.
  virtual bool Sort(engine::Transform* a, engine::Transform* b);

 private:
  std::vector<engine::Ref<engine::Transform>> mChildren;
};

}  // namespace ui
