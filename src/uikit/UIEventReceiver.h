#pragma once

#include "engine/math/Vector2.h"

namespace uikit {

// Implemented by components that take the UI event system's notifications (UICamera). Every
// enabled receiver on the object the event belongs to gets it.
class UIEventReceiver {
 public:
  virtual ~UIEventReceiver() = default;
  virtual void OnPress(bool /*pressed*/) {}
  virtual void OnClick() {}
  virtual void OnDoubleClick() {}
  virtual void OnLongPress() {}
  virtual void OnHover(bool /*over*/) {}
  virtual void OnSelect(bool /*selected*/) {}
  virtual void OnDragStart() {}
  virtual void OnDrag(engine::Vector2 /*delta*/) {}
  virtual void OnDragEnd() {}
};

}  // namespace uikit
