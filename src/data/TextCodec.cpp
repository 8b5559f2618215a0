/*
 * Turns file bytes into UTF-8 text and back. Decoding looks first for a byte-order mark, which
 * overrides the caller's encoding, and then either checks the bytes as UTF-8 and copies them or
 * sends them through iconv. Encoding checks the text, writes the mark that belongs to the target
 * encoding, and appends the text as it stands or converted. Both directions build a label such as
 * "decode GB2312" that starts the message of whatever they throw.
 */
#include "data/TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <stdexcept>

#include "engine/core/Utf8.h"

namespace data {
namespace {

constexpr std::uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint8_t kUtf16LEBom[] = {0xFF, 0xFE};
constexpr std::uint8_t kUtf16BEBom[] = {0xFE, 0xFF};

// iconv names. GBK is a superset of GB2312 that decodes every GB2312 text identically and also
// accepts the extension characters that tables saved as "GB2312" by common tools contain.
const char* IconvName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE:
      return "UTF-16LE";
    case TextEncoding::Utf16BE:
      return "UTF-16BE";
    case TextEncoding::Gb2312:
      return "GBK";
    // Decode and Encode handle these two without Convert, so here they just share the return below
    // the switch.
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      break;
  }
  return "UTF-8";
}

// Converts whole `input`; what names the direction in error messages ("decode GB2312").
std::string Convert(const char* to, const char* from, std::string_view input,
                    const std::string& what) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(what + ": codec unavailable");
  // A first guess at the output size: 10 input bytes get 36. A text that needs more is met by the
  // doubling below.
  std::string out(input.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::size_t used = 0;
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Updated before the result is looked at, because iconv moves both pointers even when it stops
    // early. After E2BIG the next round goes on behind the bytes already written; outPtr is
    // computed anew each time since resize may move the buffer.
    used = out.size() - outLeft;
    if (rc != static_cast<std::size_t>(-1)) break;
    // Saved at once, as iconv_close may overwrite errno.
    const int err = errno;
    if (err == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    iconv_close(cd);
    // iconv leaves inLeft at the start of the sequence it could not convert, so 10 bytes with 4
    // left name byte 6.
    const std::size_t offset = input.size() - inLeft;
    if (err == EINVAL)
      throw std::runtime_error(what + ": incomplete sequence at byte " + std::to_string(offset));
    throw std::runtime_error(what + ": invalid sequence at byte " + std::to_string(offset));
  }
  iconv_close(cd);
  out.resize(used);
  return out;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

void CheckUtf8(std::string_view text, const std::string& what) {
  // The length of the valid start is also the offset of the first bad byte, which is why one
  // number serves as both test and message.
  const std::size_t valid = engine::Utf8::ValidPrefix(text);
  if (valid != text.size())
    throw std::runtime_error(what + ": invalid UTF-8 at byte " + std::to_string(valid));
}

}  // namespace

std::optional<TextCodec::Bom> TextCodec::DetectBom(std::span<const std::uint8_t> bytes) {
  // A marked UTF-8 text is reported as Utf8, not Utf8Bom; the length tells the caller how much to
  // skip.
  if (StartsWith(bytes, kUtf8Bom)) return Bom{TextEncoding::Utf8, std::size(kUtf8Bom)};
  if (StartsWith(bytes, kUtf16LEBom)) return Bom{TextEncoding::Utf16LE, std::size(kUtf16LEBom)};
  if (StartsWith(bytes, kUtf16BEBom)) return Bom{TextEncoding::Utf16BE, std::size(kUtf16BEBom)};
  return std::nullopt;
}

std::string TextCodec::Decode(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  if (const auto bom = DetectBom(bytes)) {
    encoding = bom->encoding;
    // Offsets in later error messages count from here, behind the mark: with a UTF-8 mark, byte 10
    // of the file is byte 7.
    bytes = bytes.subspan(bom->length);
  }
  const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string what = std::string("decode ") + Name(encoding);
  if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom) {
    CheckUtf8(input, what);
    return std::string(input);
  }
  if (encoding != TextEncoding::Gb2312) return Convert("UTF-8", IconvName(encoding), input, what);
  try {
    return Convert("UTF-8", IconvName(encoding), input, what);
  } catch (const std::runtime_error& e) {
    // Text without a byte-order mark is read as GB2312: a UTF-8 file saved without one lands here.
    throw std::runtime_error(std::string(e.what()) +
                             ": the text is not GB2312; a file in UTF-8 must start with a UTF-8 "
                             "byte-order mark (save it as \"UTF-8 with BOM\")");
  }
}

std::vector<std::uint8_t> TextCodec::Encode(std::string_view text, TextEncoding encoding) {
  const std::string what = std::string("encode ") + Name(encoding);
  CheckUtf8(text, what);
  std::vector<std::uint8_t> out;
  std::span<const std::uint8_t> bom;
  if (encoding == TextEncoding::Utf8Bom) bom = kUtf8Bom;
  if (encoding == TextEncoding::Utf16LE) bom = kUtf16LEBom;
  if (encoding == TextEncoding::Utf16BE) bom = kUtf16BEBom;
  // Written by hand because iconv adds no mark when the byte order is part of the name. "A" as
  // Utf16LE becomes FF FE 41 00; for Utf8 and Gb2312 the span stays empty.
  out.assign(bom.begin(), bom.end());
  if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom) {
    out.insert(out.end(), text.begin(), text.end());
    return out;
  }
  const std::string converted = Convert(IconvName(encoding), "UTF-8", text, what);
  out.insert(out.end(), converted.begin(), converted.end());
  return out;
}

const char* TextCodec::Name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf8Bom:
      return "UTF-8 with BOM";
    case TextEncoding::Utf16LE:
      return "UTF-16LE";
    case TextEncoding::Utf16BE:
      return "UTF-16BE";
    case TextEncoding::Gb2312:
      return "GB2312";
  }
  return "?";
}

}  // namespace data
