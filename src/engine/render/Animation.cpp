#include "engine/render/Animation.h"

#include <algorithm>

namespace engine {

void Animation::AddClip(std::string name) {
  if (std::find(states_.begin(), states_.end(), name) == states_.end()) {
    states_.push_back(std::move(name));
  }
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [name](const std::string& s) { return s == name; });
}

}  // namespace engine
