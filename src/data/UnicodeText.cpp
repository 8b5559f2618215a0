#include "data/UnicodeText.h"

namespace data {
namespace {

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

char32_t UnicodeText::DecodeUtf8(std::string_view text, std::size_t& pos) {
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

std::size_t UnicodeText::ValidUtf8Prefix(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Runs of ASCII are the common case.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    if (DecodeUtf8(text, pos) == kInvalid) return start;
  }
  return pos;
}

bool UnicodeText::IsWhiteSpace(char32_t c) {
  if (c <= 0xFF) return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view UnicodeText::Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!IsWhiteSpace(DecodeUtf8(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last character (at most three continuation bytes).
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           IsContinuation(static_cast<unsigned char>(text[start])))
      --start;
    std::size_t next = start;
    const char32_t c = DecodeUtf8(text, next);
    if (next != end || !IsWhiteSpace(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace data
