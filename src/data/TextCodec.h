#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// Encodings of text files. Utf8Bom reads like Utf8 and writes the byte-order mark first; both
// UTF-16 forms are written with their mark, since readers choose them by it.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Gb2312 };

// Converts between file bytes and UTF-8 text. Failures throw std::runtime_error naming the
// encoding and the byte offset.
class TextCodec {
 public:
  struct Bom {
    TextEncoding encoding;
    std::size_t length;
  };

  // The byte-order mark at the start of `bytes` (UTF-8, UTF-16 LE or BE), if any.
  static std::optional<Bom> DetectBom(std::span<const std::uint8_t> bytes);

  // UTF-8 text of `bytes`. A byte-order mark selects the decoding instead of `encoding` and is
  // not part of the text. Bytes that do not decode are an error, never replaced.
  static std::string Decode(std::span<const std::uint8_t> bytes, TextEncoding encoding);

  // Bytes of UTF-8 `text` in `encoding`. Text that is not valid UTF-8 or holds a character the
  // encoding can't represent is an error.
  static std::vector<std::uint8_t> Encode(std::string_view text, TextEncoding encoding);

  static const char* Name(TextEncoding encoding);
};

}  // namespace data
