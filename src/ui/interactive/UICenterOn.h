#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace uikit {
class UIWidget;
}

namespace ui {

// Every frame moves its object so that the centre of `target` (its own widget by default) sits
// on `CenterOn`, along x with `handleX` and along y with `handleY`, in its parent's space.
class UICenterOn : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UICenterOn";

  bool handleX = false;
  bool handleY = false;
  engine::Vector2 CenterOn;
  engine::Ref<uikit::UIWidget> target;

 protected:
  void Update() override;
};

}  // namespace ui
