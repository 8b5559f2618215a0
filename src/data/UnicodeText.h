#pragma once

#include <cstddef>
#include <string_view>

namespace data {

// The text rules that are defined on Unicode characters (decoding: engine::Utf8).
class UnicodeText {
 public:
  // White space as Unicode defines it: the Zs, Zl and Zp categories (the ideographic space
  // U+3000 included) and the controls U+0009..U+000D and U+0085.
  static bool IsWhiteSpace(char32_t c);

  // `text` without white space at either end. Bytes that do not decode count as non-space.
  static std::string_view Trim(std::string_view text);
};

}  // namespace data
