#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Legacy-style animation: named states (one per clip) in the order they were added.
class Animation : public Component {
 public:
  static constexpr std::string_view kTypeName = "Animation";

  // Adds a state; a name already present is kept where it is.
  void AddClip(std::string name);
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  const std::vector<std::string>& stateNames() const { return states_; }

 private:
  std::vector<std::string> states_;
};

}  // namespace engine
