#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "uikit/UILabel.h"
#include "uikit/UISprite.h"

namespace ui {

// Undoes its parent's rotation, once every 10 late updates (the first included), so a label
// under a turning object stays upright.
class UI3DLabel : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UI3DLabel";

  engine::Ref<uikit::UILabel> _label;
  engine::Ref<uikit::UISprite> _typeBg;
  engine::Ref<uikit::UILabel> _typeLb;
  int _curCount = 0;

  // The Euler angles (each 0..360) of the rotation that undoes the parent's local rotation.
  static engine::Vector3 ParentUndoingAngles(const engine::Transform& transform);
  // Counts a late update down; true on those that act (the first, then every tenth).
  static bool Due(int& count);

 protected:
  void LateUpdate() override;
};

}  // namespace ui
