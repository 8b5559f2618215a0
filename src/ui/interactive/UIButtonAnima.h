#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIEventReceiver.h"

namespace uikit {
class TweenScale;
}

namespace ui {

// Squeezes `tweenTarget` (its own object by default) to `pressedTrue` of its scale while
// pressed, and on release springs it back through `pressedFalse` of its scale to its scale.
class UIButtonAnima : public engine::Component, public uikit::UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIButtonAnima";
  static constexpr int GROUP_ID = 1000;

  engine::Ref<engine::GameObject> tweenTarget;
  engine::Vector3 pressedTrue{0.8f, 0.8f, 0.8f};
  engine::Vector3 pressedFalse{1.2f, 1.2f, 1.2f};
  float durationTrue = 0.1f;
  float durationFalse = 0.15f;

  void OnPress(bool pressed) override;
  uikit::TweenScale* tween() const;

 protected:
  void Start() override;

 private:
  engine::Vector3 m_oldScale{1, 1, 1};
  engine::Vector3 m_minScale{1, 1, 1};
  engine::Vector3 m_maxScale{1, 1, 1};
  engine::Ref<uikit::TweenScale> m_twScale;
};

}  // namespace ui
