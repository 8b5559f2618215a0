/*
 * Decodes UTF-8 strictly, one character at a time, and builds the prefix check on that decoder.
 * The search for the last character only looks at continuation bits, so it relies on text already
 * known to be valid.
 */
#include "engine/core/Utf8.h"

namespace engine {

// `pos` must be below text.size(), as the lead byte is read unchecked. E2 82 AC starts with value
// 2, becomes 0x82, then 0x20AC, and moves `pos` by 3.
char32_t Utf8::Decode(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  // Second-byte bounds rule out overlong forms, surrogates and values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++pos;
    return kInvalid;
  }
  // Checked before any further byte is read, so a cut-off character never reads past the end.
  if (text.size() - pos < length) {
    ++pos;
    return kInvalid;
  }
  const unsigned char second = byte(pos + 1);
  if (second < low || second > high) {
    ++pos;
    return kInvalid;
  }
  value = (value << 6) | (second & 0x3F);
  for (std::size_t i = 2; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if (!IsContinuation(next)) {
      ++pos;
      return kInvalid;
    }
    value = (value << 6) | (next & 0x3F);
  }
  pos += length;
  return value;
}

std::size_t Utf8::ValidPrefix(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Runs of ASCII are the common case.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    // Decode moves `pos` even on failure, so the valid length has to be remembered first.
    const std::size_t start = pos;
    if (Decode(text, pos) == kInvalid) return start;
  }
  return pos;
}

std::size_t Utf8::LastCharacterStart(std::string_view text) {
  std::size_t start = text.size();
  // Four steps back are enough, the longest character being four bytes.
  while (start > 0 && text.size() - start < 4) {
    --start;
    if (!IsContinuation(static_cast<unsigned char>(text[start]))) break;
  }
  return start;
}

bool Utf8::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace engine
