#pragma once

#include "engine/scene/Component.h"

namespace ui {

// Base of the layouts that arrange once when they start and again when asked: setting
// `repositionNow` re-enables the layout, which arranges in the late phase of the frame and
// disables itself again.
class UILayout : public engine::Component {
 public:
  virtual void Reposition() = 0;
  virtual void setRepositionNow(bool now);
  // Whether an arrangement is asked for and not yet done.
  bool repositionNow() const { return mReposition; }

 protected:
  void Start() override;
  void LateUpdate() override;
  virtual void Init() { mInitDone = true; }

  bool mInitDone = false;
  bool mReposition = false;
};

}  // namespace ui
