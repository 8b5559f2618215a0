#include "data/UnicodeText.h"

#include "engine/core/Utf8.h"

namespace data {

bool UnicodeText::IsWhiteSpace(char32_t c) {
  if (c <= 0xFF) return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view UnicodeText::Trim(std::string_view text) {
  // Most texts start and end with a plain ASCII character that is no space: nothing to decode.
  const auto plain = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && u != 0x20 && (u < 0x09 || u > 0x0D);
  };
  if (!text.empty() && plain(text.front()) && plain(text.back())) return text;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!IsWhiteSpace(engine::Utf8::Decode(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last character (at most three continuation bytes).
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           engine::Utf8::IsContinuation(static_cast<unsigned char>(text[start])))
      --start;
    std::size_t next = start;
    const char32_t c = engine::Utf8::Decode(text, next);
    if (next != end || !IsWhiteSpace(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace data
