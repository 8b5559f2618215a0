#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"
#include "ui/interactive/SelfLifetime.h"

namespace ui {

// Destroys its object `_LifeTime` seconds after being enabled (never with a lifetime of 0 or
// less), or when disabled.
class UISelfDestory : public SelfLifetime {
 public:
  static constexpr std::string_view kTypeName = "UISelfDestory";

 protected:
  void End() override { gameObject().Destroy(); }
  bool Expires() const override { return _LifeTime > 0; }
};

}  // namespace ui
