#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Key codes with the conventional desktop numbers (scripts receive them as integers).
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  Keypad0 = 256,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  F3 = 284,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
};

// Exact, case-sensitive names ("Escape", "Alpha1", "Keypad1", "A"). None has no name to look up.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The key whose name matches ignoring ASCII case ("escape" -> Escape), for hints.
std::optional<KeyCode> KeyCodeFromNameIgnoringCase(std::string_view name);
// The name of a named key; "None" for None and for numbers that are not a key code here.
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
