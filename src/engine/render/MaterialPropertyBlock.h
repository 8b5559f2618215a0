#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// Per-renderer material values that override the shared material's, by property name.
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  std::optional<Color> GetColor(std::string_view name) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? std::nullopt : std::optional<Color>(it->second);
  }

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
