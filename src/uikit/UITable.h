#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "uikit/UIMath.h"

namespace uikit {

// Lays its children out in rows of `columns` (0: one row), each cell as large as the widest item
// of its column and the tallest of its row, going down (or up) from the origin, with `padding`
// around every item. It arranges when it starts and, after `repositionNow` is set, in the next
// frame.
class UITable : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UITable";

  enum class Direction { Down, Up };
  using Sorting = UIMath::ChildSorting;

  int columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  bool hideInactive = true;
  bool keepWithinPanel = false;
  engine::Vector2 padding;
  bool repositionNow = false;
  UIMath::ChildOrder onCustomSort;
  std::function<void()> onReposition;

  std::vector<engine::Transform*> GetChildList() const;
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void Update() override;
};

}  // namespace uikit
