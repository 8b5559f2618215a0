#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
};

// Whether a button or key went down this frame, is pressed, or was released this frame.
struct PressState {
  bool down = false;
  bool held = false;
  bool up = false;
  bool operator==(const PressState&) const = default;
};

// One frame's input, as read by the system. The input backend writes it at the start of every
// frame (Clear, then the setters); it does not change during the frame.
class Input {
 public:
  static constexpr int kMouseButtons = 3;

  Vector2 mousePosition() const { return mousePosition_; }
  // Buttons 0 (primary) to 2; any other number reads false.
  bool GetMouseButtonDown(int button) const { return Button(button).down; }
  bool GetMouseButton(int button) const { return Button(button).held; }
  bool GetMouseButtonUp(int button) const { return Button(button).up; }
  float mouseScrollDelta() const { return mouseScrollDelta_; }

  // Touches in the order they began; a touch that ended or was cancelled this frame is still
  // listed, with that phase.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // An index out of range is logged and gives a touch with finger id -1 in the phase Canceled.
  Touch GetTouch(int index) const;
  std::span<const Touch> touches() const { return touches_; }

  bool GetKeyDown(KeyCode key) const { return Key(key).down; }
  bool GetKey(KeyCode key) const { return Key(key).held; }
  bool GetKeyUp(KeyCode key) const { return Key(key).up; }
  // A key or a mouse button went down this frame.
  bool anyKeyDown() const;
  // A key was released this frame.
  bool anyKeyUp() const;

  // The text typed this frame (UTF-8, printable characters; Backspace and Return are keys).
  const std::string& inputString() const { return inputString_; }

  // true: the application was paused this frame; false: it was resumed; empty: neither.
  std::optional<bool> pauseChange() const { return pauseChange_; }

  void Clear();
  void SetMousePosition(Vector2 position) { mousePosition_ = position; }
  // A button number out of range is ignored.
  void SetMouseButton(int button, PressState state);
  void SetMouseScrollDelta(float delta) { mouseScrollDelta_ = delta; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void SetKey(KeyCode key, PressState state);
  void SetPauseChange(std::optional<bool> paused) { pauseChange_ = paused; }
  void SetInputString(std::string text) { inputString_ = std::move(text); }

 private:
  PressState Button(int button) const {
    if (button < 0 || button >= kMouseButtons) return {};
    return buttons_[static_cast<std::size_t>(button)];
  }
  PressState Key(KeyCode key) const;

  Vector2 mousePosition_;
  std::array<PressState, kMouseButtons> buttons_{};
  float mouseScrollDelta_ = 0;
  std::vector<Touch> touches_;
  std::map<KeyCode, PressState> keys_;  // only keys with some state
  std::optional<bool> pauseChange_;
  std::string inputString_;
};

}  // namespace engine
