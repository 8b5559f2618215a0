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

  // Plays the named state (the first state for an empty name) until Stop; false, and nothing
  // changes, when there is no such state.
  bool Play(std::string_view name = {});
  // Plays the named state after fading the one playing out over the seconds; this stand-in does
  // not blend, so the new state plays at once.
  bool CrossFade(std::string_view name, float /*fadeLength*/) { return Play(name); }
  void Stop() { playing_.clear(); }
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }

 private:
  std::vector<std::string> states_;
  std::string playing_;  // the state playing, empty when none
};

}  // namespace engine
