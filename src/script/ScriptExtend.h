#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace script {

// Small transform and text helpers for scripts.
class ScriptExtend {
 public:
  static engine::Vector3 GetPosition(const engine::Transform& t);
  static engine::Vector3 GetLocalPosition(const engine::Transform& t);
  static void SetPosition(engine::Transform& t, float x, float y, float z);
  static void SetLocalPosition(engine::Transform& t, float x, float y, float z);
  static void SetLocalScale(engine::Transform& t, float x, float y, float z);
  // Set x and y, keep z.
  static void SetPositionXY(engine::Transform& t, float x, float y);
  static void SetLocalPositionXY(engine::Transform& t, float x, float y);
  // Detaches and destroys every child, always taking the first.
  static void DestroyChildren(engine::Transform& t);
  static engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.y}; }

  // ASCII letters and digits, '.', '/', '\\' and '_'.
  static bool IsValidCharInFilePath(char32_t ch);
  // How many characters of that set run left from position index - 1 of `text`, counting
  // positions in 16-bit units as scripts see them; 0 for an empty text or an index below 1. An
  // index past the end counts from the last character.
  static int IndexValidToLeft(std::string_view text, int index);
  // `text` escaped for a quoted script string: backslash, both quotes, \n \t \r \b \f \a \v and
  // the character 0 become two-character escapes.
  static std::string EscapeStr(std::string_view text);
  static double ToNum(double n) { return n; }
};

}  // namespace script
