/*
 * Translates between key names and KeyCode values through one constant table, which all three
 * lookups scan from the top. Two go from text to key, matching exactly or ignoring ASCII case, and
 * report a miss as nullopt; the third goes from key to text and reports a miss as "None". The SDL
 * window input relies on that last answer to tell whether an ASCII key code is a key the engine
 * has.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

using KeyName = std::pair<std::string_view, KeyCode>;

// A key added to the enum needs a row here, or none of the lookups can find it. KeyCode::None has
// no row, so the text "None" gives nullopt rather than a key.
constexpr std::array kNamedKeys = {
    KeyName{"Backspace", KeyCode::Backspace},
    KeyName{"Tab", KeyCode::Tab},
    KeyName{"Return", KeyCode::Return},
    KeyName{"Escape", KeyCode::Escape},
    KeyName{"Space", KeyCode::Space},
    KeyName{"Alpha0", KeyCode::Alpha0},
    KeyName{"Alpha1", KeyCode::Alpha1},
    KeyName{"Alpha2", KeyCode::Alpha2},
    KeyName{"Alpha3", KeyCode::Alpha3},
    KeyName{"Alpha4", KeyCode::Alpha4},
    KeyName{"Alpha5", KeyCode::Alpha5},
    KeyName{"Alpha6", KeyCode::Alpha6},
    KeyName{"Alpha7", KeyCode::Alpha7},
    KeyName{"Alpha8", KeyCode::Alpha8},
    KeyName{"Alpha9", KeyCode::Alpha9},
    KeyName{"A", KeyCode::A},
    KeyName{"B", KeyCode::B},
    KeyName{"C", KeyCode::C},
    KeyName{"D", KeyCode::D},
    KeyName{"E", KeyCode::E},
    KeyName{"F", KeyCode::F},
    KeyName{"G", KeyCode::G},
    KeyName{"H", KeyCode::H},
    KeyName{"I", KeyCode::I},
    KeyName{"J", KeyCode::J},
    KeyName{"K", KeyCode::K},
    KeyName{"L", KeyCode::L},
    KeyName{"M", KeyCode::M},
    KeyName{"N", KeyCode::N},
    KeyName{"O", KeyCode::O},
    KeyName{"P", KeyCode::P},
    KeyName{"Q", KeyCode::Q},
    KeyName{"R", KeyCode::R},
    KeyName{"S", KeyCode::S},
    KeyName{"T", KeyCode::T},
    KeyName{"U", KeyCode::U},
    KeyName{"V", KeyCode::V},
    KeyName{"W", KeyCode::W},
    KeyName{"X", KeyCode::X},
    KeyName{"Y", KeyCode::Y},
    KeyName{"Z", KeyCode::Z},
    KeyName{"Delete", KeyCode::Delete},
    KeyName{"Keypad0", KeyCode::Keypad0},
    KeyName{"Keypad1", KeyCode::Keypad1},
    KeyName{"Keypad2", KeyCode::Keypad2},
    KeyName{"Keypad3", KeyCode::Keypad3},
    KeyName{"Keypad4", KeyCode::Keypad4},
    KeyName{"Keypad5", KeyCode::Keypad5},
    KeyName{"Keypad6", KeyCode::Keypad6},
    KeyName{"Keypad7", KeyCode::Keypad7},
    KeyName{"Keypad8", KeyCode::Keypad8},
    KeyName{"Keypad9", KeyCode::Keypad9},
    KeyName{"KeypadEnter", KeyCode::KeypadEnter},
    KeyName{"UpArrow", KeyCode::UpArrow},
    KeyName{"DownArrow", KeyCode::DownArrow},
    KeyName{"RightArrow", KeyCode::RightArrow},
    KeyName{"LeftArrow", KeyCode::LeftArrow},
    KeyName{"F3", KeyCode::F3},
    KeyName{"RightShift", KeyCode::RightShift},
    KeyName{"LeftShift", KeyCode::LeftShift},
    KeyName{"RightControl", KeyCode::RightControl},
    KeyName{"LeftControl", KeyCode::LeftControl},
    KeyName{"RightAlt", KeyCode::RightAlt},
    KeyName{"LeftAlt", KeyCode::LeftAlt},
};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const auto& [entryName, key] : kNamedKeys) {
    if (entryName == name) return key;
  }
  return std::nullopt;
}

std::optional<KeyCode> KeyCodeFromNameIgnoringCase(std::string_view name) {
  // Adding 32 turns 'A' (65) into 'a' (97); digits and non-ASCII bytes pass unchanged, whatever
  // the locale.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (const auto& [entryName, key] : kNamedKeys) {
    // The four-iterator form also compares lengths, so "esc" does not match "Escape" and nothing
    // is read past the end of a shorter name.
    if (std::equal(entryName.begin(), entryName.end(), name.begin(), name.end(),
                   [&](char a, char b) { return lower(a) == lower(b); }))
      return key;
  }
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  for (const auto& [name, entryKey] : kNamedKeys) {
    // The view refers to a string literal, so it stays valid after the call.
    if (entryKey == key) return name;
  }
  return "None";
}

}  // namespace engine
