#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "uikit/UITweener.h"

namespace ui {

// Moves point `posIndex` of its object's line renderer (found when added) from `from` to `to`.
class TweenLineRenderer : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenLineRenderer";

  int posIndex = 0;
  engine::Vector3 from;
  engine::Vector3 to;

  // The origin without a line renderer; setting it then does nothing.
  engine::Vector3 value() const;
  void setValue(const engine::Vector3& v);

  static TweenLineRenderer& Begin(engine::GameObject& object, float duration, int posIndex,
                                  const engine::Vector3& from, const engine::Vector3& to);

 protected:
  void Awake() override { m_lineRenderer = gameObject().GetComponent<engine::LineRenderer>(); }
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::Ref<engine::LineRenderer> m_lineRenderer;
};

}  // namespace ui
