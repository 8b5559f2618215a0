/*
 * Implements the checked reads, edge queries and key storage of one frame's input snapshot, which
 * a backend clears and refills.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace engine {

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
               std::to_string(touchCount()) + " touches)");
    return Touch{};
  }
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::anyKeyDown() const {
  const auto down = [](const PressState& s) { return s.down; };
  return std::any_of(buttons_.begin(), buttons_.end(), down) ||
         std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.down; });
}

bool Input::anyKeyUp() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.up; });
}

// Assigning a fresh object also resets the pointer position, so a backend has to set it again
// after Clear even if the mouse has not moved.
void Input::Clear() {
  *this = Input();
}

void Input::SetMouseButton(int button, PressState state) {
  if (button < 0 || button >= kMouseButtons) return;
  buttons_[static_cast<std::size_t>(button)] = state;
}

void Input::SetKey(KeyCode key, PressState state) {
  if (state.down || state.held || state.up) {
    // An idle key has no entry, and Key() answers for it with an all-false state, so the any-key
    // scans visit only keys with some state.
    keys_[key] = state;
  } else {
    keys_.erase(key);
  }
}

PressState Input::Key(KeyCode key) const {
  const auto it = keys_.find(key);
  return it == keys_.end() ? PressState{} : it->second;
}

}  // namespace engine
