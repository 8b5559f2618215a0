#pragma once

#include <cstddef>
#include <string_view>

namespace data {

// UTF-8 helpers for the text rules that are defined on Unicode characters.
class UnicodeText {
 public:
  // Returned by DecodeUtf8 for an ill-formed sequence.
  static constexpr char32_t kInvalid = 0xFFFFFFFF;

  // Decodes the character starting at `pos` and moves `pos` past it. An ill-formed sequence
  // (overlong, surrogate, above U+10FFFF, cut short) gives kInvalid and moves one byte on.
  static char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

  // Length of the longest well-formed UTF-8 prefix; equals text.size() for valid text.
  static std::size_t ValidUtf8Prefix(std::string_view text);

  // White space as Unicode defines it: the Zs, Zl and Zp categories (the ideographic space
  // U+3000 included) and the controls U+0009..U+000D and U+0085.
  static bool IsWhiteSpace(char32_t c);

  // `text` without white space at either end. Bytes that do not decode count as non-space.
  static std::string_view Trim(std::string_view text);
};

}  // namespace data
