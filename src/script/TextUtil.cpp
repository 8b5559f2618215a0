/*
 * Converts between raw bytes, UTF-8 text and UTF-16 units for scripts, keeping no state between
 * calls. Base64 goes through OpenSSL with its own input checks around it, while MD5 and
 * identifiers come from the engine. Xor is built on the pair ToUnits and FromUnits: both strings
 * become units, the units are combined, and the result is encoded again.
 */
#include "script/TextUtil.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "engine/core/Digest.h"
#include "engine/core/Guid.h"

namespace script {
namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Surrogate values are not refused here, which lets FromUnits write an unpaired one: 0xD800
// becomes the bytes ED A0 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string TextUtil::ToBase64(std::span<const std::uint8_t> bytes) {
  // Four characters for each started group of three bytes, so 4 bytes need 8. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<std::vector<std::uint8_t>> TextUtil::FromBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
  if (clean.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // EVP_DecodeBlock counts padding as decoded zero bytes, so the number of "=" is kept to cut them
  // off later: "TQ==" decodes to 3 bytes, less 2 leaves 1.
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') {
    ++padding;
  }
  // An "=" anywhere but in the counted padding is refused here, as in "A===".
  for (std::size_t i = 0; i + padding < clean.size(); ++i)
    if (!IsBase64Char(clean[i])) return std::nullopt;
  std::vector<std::uint8_t> bytes(clean.size() / 4 * 3);
  // Empty or all-blank text is a success with no bytes, not a failure.
  if (clean.empty()) return bytes;
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                      static_cast<int>(clean.size()));
  if (decoded < 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(decoded) - padding);
  return bytes;
}

std::string TextUtil::Md5Hex(std::span<const std::uint8_t> bytes) {
  std::optional<std::string> hex = engine::Digest::Md5Hex(bytes);
  if (!hex) throw std::runtime_error("MD5 is not available");
  return *hex;
}

std::string TextUtil::EscapeUrl(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes from 0x80 up shift to a table index of 0 to 15: 0xE4 gives "%E4".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kUpperHex[c >> 4];
      out += kUpperHex[c & 0xF];
    }
  }
  return out;
}

std::u16string TextUtil::ToUnits(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < text.size()) {
    const unsigned char b = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length; anything below it is an overlong form and is
    // rejected.
    char32_t min = 0;
    if (b < 0x80) {
      length = 1;
      c = b;
    } else if (b >= 0xC2 && b < 0xE0) {
      length = 2;
      c = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
      length = 3;
      c = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
      length = 4;
      c = b & 0x07;
      min = 0x10000;
    }
    bool ok = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      if (!IsContinuation(byte(i + k))) ok = false;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Only the lead byte is consumed on failure, so decoding resumes at the very next byte: E4 41
    // gives U+FFFD and then "A".
    if (!ok || c < min || c > 0x10FFFF) {
      units += u'\uFFFD';
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      c -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (c >> 10));
      units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);  // an encoded surrogate stays a unit of its own
    }
    i += length;
  }
  return units;
}

std::string TextUtil::FromUnits(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // Only a high unit directly followed by a low one is joined and consumes two units; any other
    // surrogate is encoded alone.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                          (static_cast<char32_t>(units[i + 1]) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string TextUtil::Xor(std::string_view key, std::string_view text) {
  if (key.empty()) return std::string(text);
  const std::u16string k = ToUnits(key);
  std::u16string units = ToUnits(text);
  for (std::size_t i = 0; i < units.size(); ++i) {
    // The key repeats by index. A key that is not empty yields at least one unit, so the modulus
    // is never zero.
    units[i] = static_cast<char16_t>(units[i] ^ k[i % k.size()]);
  }
  return FromUnits(units);
}

std::string TextUtil::NewGuid() { return engine::NewGuid(); }

}  // namespace script
