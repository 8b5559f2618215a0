#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "uikit/UIMath.h"
#include "uikit/UIWidget.h"

namespace uikit {

// Lays its children out in cells of a fixed size, `maxPerLine` to a line (0: one line), from the
// top-left, then shifts them so that `pivot` of the whole grid sits at the grid's origin. It
// arranges when it starts and, after `repositionNow` is set, in the next frame.
class UIGrid : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIGrid";

  enum class Arrangement { Horizontal, Vertical };
  using Sorting = UIMath::ChildSorting;

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft;
  int maxPerLine = 0;
  float cellWidth = 200;
  float cellHeight = 200;
  bool hideInactive = false;
  bool keepWithinPanel = false;
  bool repositionNow = false;
  // Order for Sorting::Custom: whether a comes before b.
  UIMath::ChildOrder onCustomSort;
  std::function<void()> onReposition;

  // The children to arrange (active ones only with `hideInactive`), in sorted order.
  std::vector<engine::Transform*> GetChildList() const;
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void Update() override;
};

}  // namespace uikit
