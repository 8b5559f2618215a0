#pragma once

#include <string>

namespace engine {
class Input;
}

namespace mapeditor {

// Hit points typed with the HP brush: digits (keypad or main row) and Backspace edit the text,
// Return or keypad Enter ends the entry. The text stays from one block to the next.
class HitPointTyping {
 public:
  struct Result {
    bool changed = false;  // a digit or Backspace changed the text
    bool ended = false;    // Return or keypad Enter was released
  };

  // Reads this frame's released keys: the lowest digit released is appended, a released
  // Backspace then removes the last character.
  static Result Read(const engine::Input& input, std::string& text);
};

}  // namespace mapeditor
