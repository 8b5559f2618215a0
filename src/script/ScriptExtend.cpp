/*
 * Gives scripts plain-number access to transforms and a few text helpers. The transform setters
 * pass straight through, with the XY forms reading the current z and writing it back.
 * IndexValidToLeft relies on ValidUnits to map UTF-8 bytes to the 16-bit positions that scripts
 * count in.
 */
#include "script/ScriptExtend.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "luabind/ScriptString.h"

namespace script {
namespace {

// For each 16-bit unit of the UTF-8 `text`, whether it is a valid file-path character. Units of
// characters beyond ASCII, and bytes that are not UTF-8, are never valid.
std::vector<bool> ValidUnits(std::string_view text) {
  std::vector<bool> units;
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      units.push_back(ScriptExtend::IsValidCharInFilePath(lead));
      ++i;
      continue;
    }
    // A stray continuation byte gets length 1, so each one makes a single invalid unit.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t n = 1;
    // Stops at the first byte that does not continue the sequence, so a cut-short character takes
    // one unit and the byte after it is read afresh.
    while (n < length && i + n < text.size() &&
           (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
      ++n;
    }
    // A well-formed four-byte sequence is a surrogate pair: two units.
    units.insert(units.end(), n == 4 && length == 4 ? 2 : 1, false);
    i += n;
  }
  return units;
}

}  // namespace

engine::Vector3 ScriptExtend::GetPosition(const engine::Transform& t) {
  return t.position();
}
engine::Vector3 ScriptExtend::GetLocalPosition(const engine::Transform& t) {
  return t.localPosition();
}
void ScriptExtend::SetPosition(engine::Transform& t, float x, float y, float z) {
  t.setPosition({x, y, z});
}
void ScriptExtend::SetLocalPosition(engine::Transform& t, float x, float y, float z) {
  t.setLocalPosition({x, y, z});
}
void ScriptExtend::SetLocalScale(engine::Transform& t, float x, float y, float z) {
  t.setLocalScale({x, y, z});
}
void ScriptExtend::SetPositionXY(engine::Transform& t, float x, float y) {
  t.setPosition({x, y, t.position().z});
}
void ScriptExtend::SetLocalPositionXY(engine::Transform& t, float x, float y) {
  t.setLocalPosition({x, y, t.localPosition().z});
}

void ScriptExtend::DestroyChildren(engine::Transform& t) {
  while (t.childCount() > 0) {
    engine::Transform* child = t.GetChild(0);
    // Detached before it is destroyed, so that childCount falls at once and the loop ends whether
    // or not Destroy takes effect immediately.
    child->SetParent(nullptr);
    child->gameObject().Destroy();
  }
}

bool ScriptExtend::IsValidCharInFilePath(char32_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         ch == '.' || ch == '/' || ch == '\\' || ch == '_';
}

int ScriptExtend::IndexValidToLeft(std::string_view text, int index) {
  // Must come before the cast below, which would turn a negative index into a huge position.
  if (text.empty() || index < 1) return 0;
  const std::vector<bool> units = ValidUnits(text);
  int count = 0;
  // In "x=ab/c", index 6 counts c, /, b and a and stops at =, giving 4; index 2 starts on = and
  // gives 0.
  for (std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(index), units.size());
       i > 0 && units[i - 1]; --i) {
    ++count;
  }
  return count;
}

std::string ScriptExtend::EscapeStr(std::string_view text) {
  return luabind::EscapeScriptString(text);
}

}  // namespace script
