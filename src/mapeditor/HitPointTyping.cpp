/*
 * Turns the key releases of one frame into edits of the caller's text and a flag for the end of
 * the entry.
 */
#include "mapeditor/HitPointTyping.h"

#include "engine/input/Input.h"

namespace mapeditor {

HitPointTyping::Result HitPointTyping::Read(const engine::Input& input, std::string& text) {
  using engine::KeyCode;
  Result result;
  for (int digit = 0; digit <= 9; ++digit) {
    // Relies on the digit key codes being consecutive, so digit 7 is Keypad0 + 7 or Alpha0 + 7.
    const auto keypad = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + digit);
    const auto alpha = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit);
    if (input.GetKeyUp(keypad) || input.GetKeyUp(alpha)) {
      text += static_cast<char>('0' + digit);
      result.changed = true;
      break;
    }
  }
  if (input.GetKeyUp(KeyCode::Backspace) && !text.empty()) {
    text.pop_back();
    result.changed = true;
  }
  result.ended = input.GetKeyUp(KeyCode::Return) || input.GetKeyUp(KeyCode::KeypadEnter);
  return result;
}

}  // namespace mapeditor
