/*
 * Maps event types to their script names and back through one shared table, and checks typed text
 * for the rules that text events must meet.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <utility>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

using Entry = std::pair<std::string_view, InputEventType>;

// Both lookups scan this table, so an event type without an entry here reads as "unknown" and
// can't be named in a script.
constexpr std::array kTypeNames = {
    Entry{"mouse_down", InputEventType::MouseDown},
    Entry{"mouse_up", InputEventType::MouseUp},
    Entry{"mouse_move", InputEventType::MouseMove},
    Entry{"touch_begin", InputEventType::TouchBegin},
    Entry{"touch_move", InputEventType::TouchMove},
    Entry{"touch_end", InputEventType::TouchEnd},
    Entry{"touch_cancel", InputEventType::TouchCancel},
    Entry{"key_down", InputEventType::KeyDown},
    Entry{"key_up", InputEventType::KeyUp},
    Entry{"wheel", InputEventType::Wheel},
    Entry{"pause", InputEventType::Pause},
    Entry{"resume", InputEventType::Resume},
    Entry{"text", InputEventType::Text},
};

}  // namespace

std::string TypedTextProblem(std::string_view text) {
  if (text.empty()) return "no text";
  if (Utf8::ValidPrefix(text) != text.size()) return "text that is not UTF-8";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it would
    // compare below 0x20 and be refused as a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "a control character";
  }
  return {};
}

std::string_view InputEventTypeName(InputEventType type) {
  for (const auto& [name, entryType] : kTypeNames) {
    if (entryType == type) return name;
  }
  return "unknown";
}

std::optional<InputEventType> InputEventTypeFromName(std::string_view name) {
  for (const auto& [entryName, type] : kTypeNames) {
    if (entryName == name) return type;
  }
  return std::nullopt;
}

}  // namespace engine
