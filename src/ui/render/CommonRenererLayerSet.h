#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// Where an element of the game world sorts among the others.
enum class ElementOrderInLayer {
  Block = -1,
  Ground = 0,
  UI3D = 1,
  Element = 2,
  Effect = 3,
  Bubble = 4,
  Worker = 5,
  Plankton = 6,
};

// Sets a sorting order on what its object draws with: its panel, else its sprite renderer,
// else every particle renderer of its subtree, else its mesh renderer. Applies `orderInLayer`
// when it starts.
class CommonRenererLayerSet : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonRenererLayerSet";

  ElementOrderInLayer orderInLayer = ElementOrderInLayer::Ground;

  void SetOrder(int order);

 protected:
  void Start() override { SetOrder(static_cast<int>(orderInLayer)); }
};

}  // namespace ui
