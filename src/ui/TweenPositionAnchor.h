#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "uikit/UIRect.h"
#include "uikit/UITweener.h"

namespace ui {

// Moves the relative anchors (left, right, bottom, top) of its object's rectangle (found when
// added, switched to anchor updates every frame) from `from` to `to`.
class TweenPositionAnchor : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenPositionAnchor";

  engine::Vector4 from;
  engine::Vector4 to;

  // Zero without a rectangle; setting it then does nothing.
  engine::Vector4 value() const;
  void setValue(const engine::Vector4& v);

  static TweenPositionAnchor& Begin(engine::GameObject& object, float duration,
                                    const engine::Vector4& from, const engine::Vector4& to);

 protected:
  void Awake() override;
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::Ref<uikit::UIRect> m_uiRect;
};

}  // namespace ui
