#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/ChildPath.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIWidget.h"

namespace uikit {

// A value in 0..1, optionally in `numberOfSteps` even steps, shown by the foreground widget's
// fill. The change list runs (with `current()` set) whenever the shown value changes while the
// bar is active.
class UIProgressBar : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIProgressBar";

  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  int numberOfSteps = 0;
  FillDirection fillDirection = FillDirection::LeftToRight;
  engine::Ref<UIWidget> foregroundWidget;
  std::string foregroundPath;  // configured link (see ResolveChildPath)
  EventDelegateList onChange;

  static UIProgressBar* current() { return current_; }

  // The value rounded to the steps.
  float value() const;
  void setValue(float v) { Set(v, true); }
  void Set(float v, bool notify);
  // Shows the value on the foreground again.
  void ForceUpdate();
  UIWidget* foreground() { return ResolveChildPath(*this, foregroundWidget, foregroundPath); }

 protected:
  void Start() override { ForceUpdate(); }

 private:
  float rawValue_ = 1;
  float lastValue_ = 1;
  static inline UIProgressBar* current_ = nullptr;
};

}  // namespace uikit
