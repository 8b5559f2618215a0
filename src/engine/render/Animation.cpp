/*
 * Keeps an ordered list of clip names and the one marked as playing, which Play sets only from
 * that list.
 */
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
  // Without this, isPlaying would go on reporting a clip that is no longer listed.
  if (playing_ == name) playing_.clear();
}

bool Animation::Play(std::string_view name) {
  if (name.empty()) {
    if (states_.empty()) return false;
    playing_ = states_.front();
    return true;
  }
  if (std::find(states_.begin(), states_.end(), name) == states_.end()) return false;
  playing_ = std::string(name);
  return true;
}

}  // namespace engine
