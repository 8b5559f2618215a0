#pragma once

#include <string>
#include <string_view>

namespace engine {

// Layer names, 0..31. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
// 5 "UI"; the project configures the others ("Plane" is 8 unless configured otherwise).
class Layers {
 public:
  static constexpr int kCount = 32;
  static const std::string& LayerToName(int layer);  // "" for an unnamed or invalid layer
  static int NameToLayer(std::string_view name);     // -1 when no layer has that name
  static bool SetName(int layer, std::string name);  // false for an invalid layer
};

}  // namespace engine
