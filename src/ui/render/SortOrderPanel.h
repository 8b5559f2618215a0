#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// When it starts, gives every panel in its subtree whose sorting order differs from its depth
// the sorting order (depth mod 10000) + (depth / 10000) x 100 (both truncating toward zero).
class SortOrderPanel : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SortOrderPanel";

  static int SortingOrderFor(int depth) { return depth % 10000 + depth / 10000 * 100; }

 protected:
  void Start() override;
};

}  // namespace ui
