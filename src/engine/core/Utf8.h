#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// UTF-8 decoding for text that comes from outside: typed text, tables, scripts.
class Utf8 {
 public:
  // Returned by Decode for an ill-formed sequence.
  static constexpr char32_t kInvalid = 0xFFFFFFFF;

  // Decodes the character starting at `pos` and moves `pos` past it. An ill-formed sequence
  // (overlong, surrogate, above U+10FFFF, cut short) gives kInvalid and moves one byte on.
  static char32_t Decode(std::string_view text, std::size_t& pos);

  // Length of the longest well-formed UTF-8 prefix; equals text.size() for valid text.
  static std::size_t ValidPrefix(std::string_view text);

  // Where the last character of valid `text` starts (0 for empty text).
  static std::size_t LastCharacterStart(std::string_view text);

  static bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

  // East Asian wide characters (CJK ideographs, kana, hangul, full-width forms): they take a
  // full em and text may wrap before or after any of them.
  static bool IsWide(char32_t c);
};

}  // namespace engine
