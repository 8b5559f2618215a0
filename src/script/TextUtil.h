#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// Text utilities offered to scripts. Text is UTF-8 bytes; functions that count 16-bit units
// convert for that rule only.
class TextUtil {
 public:
  // Standard Base64 with padding.
  static std::string ToBase64(std::span<const std::uint8_t> bytes);
  // Nothing for text that is not Base64 (ASCII white space is ignored; the length without it
  // must be a multiple of four, with at most two "=" at the end).
  static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
  // 32 lower-case hexadecimal digits.
  static std::string Md5Hex(std::span<const std::uint8_t> bytes);
  // Percent escapes (upper-case hex) for every byte but the unreserved A-Z a-z 0-9 - . _ ~.
  static std::string EscapeUrl(std::string_view text);
  // Unit i of `text` XOR unit (i mod key length) of `key`, in UTF-16 units; an empty key gives the
  // text unchanged. Unpaired surrogates are written as their three-byte form (and read back as
  // units), so applying it twice with the same key always gives back the text.
  static std::string Xor(std::string_view key, std::string_view text);
  // A random (version 4) identifier: 8-4-4-4-12 lower-case hexadecimal digits.
  static std::string NewGuid();

  // UTF-16 units of UTF-8 `text`, encoded surrogates taken as units and every byte that does not
  // decode as U+FFFD.
  static std::u16string ToUnits(std::string_view text);
  // UTF-8 of `units`, unpaired surrogates in their three-byte form.
  static std::string FromUnits(std::u16string_view units);
};

}  // namespace script
