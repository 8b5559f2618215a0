#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"
#include "ui/interactive/SelfLifetime.h"

namespace ui {

// Deactivates its object `_LifeTime` seconds after being enabled, or when disabled.
class UISelfDeactive : public SelfLifetime {
 public:
  static constexpr std::string_view kTypeName = "UISelfDeactive";

 protected:
  void End() override { gameObject().SetActive(false); }
};

}  // namespace ui
