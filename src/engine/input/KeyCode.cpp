#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine {
namespace {

using Entry = std::pair<std::string_view, KeyCode>;

constexpr std::array kNamedKeys = {
    Entry{"Backspace", KeyCode::Backspace},
    Entry{"Tab", KeyCode::Tab},
    Entry{"Return", KeyCode::Return},
    Entry{"Escape", KeyCode::Escape},
    Entry{"Space", KeyCode::Space},
    Entry{"Alpha0", KeyCode::Alpha0},
    Entry{"Alpha1", KeyCode::Alpha1},
    Entry{"Alpha2", KeyCode::Alpha2},
    Entry{"Alpha3", KeyCode::Alpha3},
    Entry{"Alpha4", KeyCode::Alpha4},
    Entry{"Alpha5", KeyCode::Alpha5},
    Entry{"Alpha6", KeyCode::Alpha6},
    Entry{"Alpha7", KeyCode::Alpha7},
    Entry{"Alpha8", KeyCode::Alpha8},
    Entry{"Alpha9", KeyCode::Alpha9},
    Entry{"A", KeyCode::A},
    Entry{"B", KeyCode::B},
    Entry{"C", KeyCode::C},
    Entry{"D", KeyCode::D},
    Entry{"E", KeyCode::E},
    Entry{"F", KeyCode::F},
    Entry{"G", KeyCode::G},
    Entry{"H", KeyCode::H},
    Entry{"I", KeyCode::I},
    Entry{"J", KeyCode::J},
    Entry{"K", KeyCode::K},
    Entry{"L", KeyCode::L},
    Entry{"M", KeyCode::M},
    Entry{"N", KeyCode::N},
    Entry{"O", KeyCode::O},
    Entry{"P", KeyCode::P},
    Entry{"Q", KeyCode::Q},
    Entry{"R", KeyCode::R},
    Entry{"S", KeyCode::S},
    Entry{"T", KeyCode::T},
    Entry{"U", KeyCode::U},
    Entry{"V", KeyCode::V},
    Entry{"W", KeyCode::W},
    Entry{"X", KeyCode::X},
    Entry{"Y", KeyCode::Y},
    Entry{"Z", KeyCode::Z},
    Entry{"Delete", KeyCode::Delete},
    Entry{"Keypad0", KeyCode::Keypad0},
    Entry{"Keypad1", KeyCode::Keypad1},
    Entry{"Keypad2", KeyCode::Keypad2},
    Entry{"Keypad3", KeyCode::Keypad3},
    Entry{"Keypad4", KeyCode::Keypad4},
    Entry{"Keypad5", KeyCode::Keypad5},
    Entry{"Keypad6", KeyCode::Keypad6},
    Entry{"Keypad7", KeyCode::Keypad7},
    Entry{"Keypad8", KeyCode::Keypad8},
    Entry{"Keypad9", KeyCode::Keypad9},
    Entry{"KeypadEnter", KeyCode::KeypadEnter},
    Entry{"UpArrow", KeyCode::UpArrow},
    Entry{"DownArrow", KeyCode::DownArrow},
    Entry{"RightArrow", KeyCode::RightArrow},
    Entry{"LeftArrow", KeyCode::LeftArrow},
    Entry{"RightShift", KeyCode::RightShift},
    Entry{"LeftShift", KeyCode::LeftShift},
    Entry{"RightControl", KeyCode::RightControl},
    Entry{"LeftControl", KeyCode::LeftControl},
    Entry{"RightAlt", KeyCode::RightAlt},
    Entry{"LeftAlt", KeyCode::LeftAlt},
};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const auto& [entryName, key] : kNamedKeys) {
    if (entryName == name) return key;
  }
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  for (const auto& [name, entryKey] : kNamedKeys) {
    if (entryKey == key) return name;
  }
  return "None";
}

}  // namespace engine
