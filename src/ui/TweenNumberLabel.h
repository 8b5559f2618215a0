#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "uikit/UILabel.h"
#include "uikit/UITweener.h"

namespace ui {

// Counts the integer shown by its object's text label (found when added) from `from` to `to`.
class TweenNumberLabel : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenNumberLabel";

  int from = 0;
  int to = 0;

  // The label's text as a decimal integer; 0 without a label or for text that is no integer.
  int value() const;
  void setValue(int v);

  static TweenNumberLabel& Begin(engine::GameObject& object, float duration, int from, int to);

 protected:
  void Awake() override { m_uiLabel = gameObject().GetComponent<uikit::UILabel>(); }
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::Ref<uikit::UILabel> m_uiLabel;
};

}  // namespace ui
