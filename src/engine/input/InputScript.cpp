/*
 * Turns a text script with one JSON object per line into a list of input events. Loading reads the
 * whole file and hands it to the parser, which cuts it into lines, skips blank and comment lines,
 * and builds one event from each remaining line. Helpers report a bad field by throwing a Fault,
 * which the line loop catches and turns into a message with the line number. The first error ends
 * parsing and drops the events read so far, so a caller gets a whole script or none.
 */
#include "engine/input/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/JsonDocument.h"

namespace engine {
namespace {

using nlohmann::json;

// A field error; the caller adds the line number.
struct Fault {
  std::string text;
};

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// The member must exist, because line.at throws a library exception, not a Fault, when it is
// missing. Both bounds are inclusive, and 5.0 is refused because JSON integers and floating-point
// numbers are distinct here.
std::int64_t Integer(const json& line, const char* name, std::int64_t min, std::int64_t max,
                     std::string_view what) {
  const json& v = line.at(name);
  // Unsigned values beyond the signed range are out of every range here.
  const bool tooLarge =
      v.is_number_unsigned() &&
      v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (v.is_number_integer() && !tooLarge) {
    const auto value = v.get<std::int64_t>();
    if (value >= min && value <= max) return value;
  }
  throw Fault{Quoted(name) + " must be " + std::string(what)};
}

float Number(const json& line, const char* name) {
  const json& v = line.at(name);
  if (v.is_number()) {
    // Finiteness is tested after narrowing to float, so a number such as 1e39, finite as a double
    // but beyond float, is refused too.
    const auto value = static_cast<float>(v.get<double>());
    if (std::isfinite(value)) return value;
  }
  throw Fault{Quoted(name) + " must be a finite number"};
}

// Which fields an event type accepts. An accepted id, key, delta or text must also be present;
// button may be left out, and position only while positionRequired is false.
struct Fields {
  bool button = false;
  bool id = false;
  bool key = false;
  bool delta = false;
  bool text = false;
  bool position = false;
  bool positionRequired = false;
};

Fields FieldsOf(InputEventType type) {
  switch (type) {
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      return {.button = true, .position = true};
    case InputEventType::MouseMove:
      return {.button = true, .position = true, .positionRequired = true};
    case InputEventType::TouchBegin:
    case InputEventType::TouchMove:
      return {.id = true, .position = true, .positionRequired = true};
    case InputEventType::TouchEnd:
    case InputEventType::TouchCancel:
      return {.id = true, .position = true};
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return {.key = true};
    case InputEventType::Wheel:
      return {.delta = true};
    case InputEventType::Text:
      return {.text = true};
    // These carry no data, so the empty set leaves only frame and type allowed.
    case InputEventType::Pause:
    case InputEventType::Resume:
      break;
  }
  return {};
}

void Require(const json& line, const char* name, std::string_view type) {
  if (!line.contains(name)) throw Fault{"missing " + Quoted(name) + " for " + std::string(type)};
}

// Checks run in a fixed order: frame, type, the fields of that type, then unknown names. A line
// with several mistakes therefore reports just the first in that order.
InputEvent ParseEvent(const json& line) {
  if (!line.is_object()) throw Fault{"expected a JSON object"};
  InputEvent event;

  if (!line.contains("frame")) throw Fault{"missing \"frame\""};
  // The minimum of 1 means a script can't use frame 0, which in an InputEvent stands for the next
  // frame filled.
  event.frame = Integer(line, "frame", 1, std::numeric_limits<std::int64_t>::max(),
                        "an integer of at least 1");

  if (!line.contains("type")) throw Fault{"missing \"type\""};
  const json& typeValue = line.at("type");
  if (!typeValue.is_string()) throw Fault{"\"type\" must be a string"};
  const std::string& typeName = typeValue.get_ref<const std::string&>();
  const auto type = InputEventTypeFromName(typeName);
  if (!type) throw Fault{"unknown event type " + Quoted(typeName)};
  event.type = *type;

  const Fields fields = FieldsOf(*type);
  // Grows with each field the type accepts and is compared with the line's real names at the end.
  std::set<std::string> allowed = {"frame", "type"};
  if (fields.button) {
    allowed.insert("button");
    // Without a button the event keeps its default of 0, the primary one.
    if (line.contains("button")) {
      event.button = static_cast<int>(Integer(line, "button", 0, 2, "0, 1 or 2"));
    }
  }
  if (fields.id) {
    allowed.insert("id");
    Require(line, "id", typeName);
    event.fingerId = static_cast<int>(
        Integer(line, "id", 0, std::numeric_limits<int>::max(), "an integer of at least 0"));
  }
  if (fields.key) {
    allowed.insert("key");
    Require(line, "key", typeName);
    const json& keyValue = line.at("key");
    if (!keyValue.is_string()) throw Fault{"\"key\" must be a key name"};
    const std::string& keyName = keyValue.get_ref<const std::string&>();
    const auto key = KeyCodeFromName(keyName);
    if (!key) {
      // The looser lookup only improves the message; a name in the wrong case is still refused.
      const auto near = KeyCodeFromNameIgnoringCase(keyName);
      throw Fault{"unknown key name " + Quoted(keyName) +
                  (near ? " (names are case-sensitive: " + Quoted(KeyCodeName(*near)) + ")" : "")};
    }
    event.key = *key;
  }
  if (fields.delta) {
    allowed.insert("delta");
    Require(line, "delta", typeName);
    event.delta = Number(line, "delta");
  }
  if (fields.text) {
    allowed.insert("text");
    Require(line, "text", typeName);
    const json& textValue = line.at("text");
    if (!textValue.is_string()) throw Fault{"\"text\" must be a string"};
    event.text = textValue.get<std::string>();
    if (const std::string problem = TypedTextProblem(event.text); !problem.empty())
      throw Fault{"\"text\" has " + problem};
  }
  if (fields.position) {
    allowed.insert({"x", "y"});
    const bool x = line.contains("x");
    const bool y = line.contains("y");
    // One coordinate alone is refused for every type that takes a position. With neither, a touch
    // end leaves event.position empty, while a touch begin fails.
    if (x != y || (fields.positionRequired && !x)) {
      throw Fault{std::string(typeName) + " needs both \"x\" and \"y\"" +
                  (fields.positionRequired ? "" : " or neither")};
    }
    if (x) event.position = Vector2{Number(line, "x"), Number(line, "y")};
  }
  // Catches misspelt or misplaced names that would otherwise be ignored, for example an "x" on a
  // key event.
  for (const auto& [name, value] : line.items()) {
    if (!allowed.contains(name)) {
      throw Fault{"unknown field " + Quoted(name) + " for " + std::string(typeName)};
    }
  }
  return event;
}

// The carriage return counts as blank, so empty lines of a file with CRLF endings are skipped as
// well. A # starts a comment only as the first visible character, not after an event.
bool Skipped(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

// Events keep the order of their lines; frames need not ascend. Empty text gives no events and no
// error.
InputScriptResult ParseInputScript(std::string_view text) {
  InputScriptResult result;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    // Counted before the skip test, so that reported numbers match the lines of the file.
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; the rest then becomes empty and the loop ends.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (Skipped(line)) continue;
    std::string notJson;
    const json event = ParseJsonDocument(line, notJson);
    if (event.is_discarded()) {
      // Replaces the whole result, which also discards the events of earlier lines.
      result = {{}, "line " + std::to_string(lineNumber) + ": not valid JSON: " + notJson};
      return result;
    }
    try {
      result.events.push_back(ParseEvent(event));
    } catch (const Fault& f) {
      result = {{}, "line " + std::to_string(lineNumber) + ": " + f.text};
      return result;
    }
  }
  return result;
}

InputScriptResult LoadInputScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, path.string() + ": cannot open input script: " + std::strerror(errno)};
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return {{}, path.string() + ": cannot read input script"};
  InputScriptResult result = ParseInputScript(text);
  if (!result.ok()) result.error = path.string() + ": " + result.error;
  return result;
}

}  // namespace engine
