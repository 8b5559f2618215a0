#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventType {
  MouseDown,
  MouseUp,
  MouseMove,
  TouchBegin,
  TouchMove,
  TouchEnd,
  TouchCancel,
  KeyDown,
  KeyUp,
  Wheel,
  Pause,
  Resume,
  Text,
};

// One injected input event. Only the fields of its type are read: button for mouse events,
// fingerId for touches, key for keys, delta for the wheel, text (UTF-8) for typed text; position
// (pixels, origin bottom-left) moves the pointer or the finger when given.
struct InputEvent {
  InputEventType type = InputEventType::MouseMove;
  std::int64_t frame = 0;  // the 1-based frame to apply it in; 0: the next frame filled
  int button = 0;
  int fingerId = 0;
  std::optional<Vector2> position;
  float delta = 0;
  KeyCode key = KeyCode::None;
  std::string text;
};

// Names as written in input scripts: "mouse_down", "touch_begin", "key_up", "wheel", "pause".
std::string_view InputEventTypeName(InputEventType type);
std::optional<InputEventType> InputEventTypeFromName(std::string_view name);

// Why `text` can't be typed text, or empty: typed text is non-empty UTF-8 without control
// characters (Backspace and Return are keys).
std::string TypedTextProblem(std::string_view text);

}  // namespace engine
