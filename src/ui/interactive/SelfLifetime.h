#pragma once

#include "engine/scene/Component.h"

namespace ui {

// Base of the components that end their object `_LifeTime` seconds of game time after they
// were enabled, or when they are disabled.
class SelfLifetime : public engine::Component {
 public:
  float _LifeTime = 1;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override { End(); }
  // What ending the object means.
  virtual void End() = 0;
  // Whether the lifetime ends the object at all.
  virtual bool Expires() const { return true; }

  double _BornTime = 0;
};

}  // namespace ui
