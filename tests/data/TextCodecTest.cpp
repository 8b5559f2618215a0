#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Bytes.h"
#include "data/TextCodec.h"

namespace {

using data::TextCodec;
using data::TextEncoding;

using testsupport::Bytes;

TEST(TextCodec, ByteOrderMarkSelectsTheDecodingAndIsDropped) {
  struct Case {
    std::string bytes;
    TextEncoding given;
    std::string text;
  };
  // The character is U+4E2D: E4 B8 AD in UTF-8, 2D 4E in UTF-16LE, 4E 2D in UTF-16BE and D6 D0 in
  // GB2312. In the first three rows the given encoding disagrees with the mark, so only obeying
  // the mark yields the text.
  const Case cases[] = {
      {"\xEF\xBB\xBF\xE4\xB8\xAD", TextEncoding::Gb2312, "中"},
      {std::string("\xFF\xFE\x2D\x4E", 4), TextEncoding::Gb2312, "中"},
      {std::string("\xFE\xFF\x4E\x2D", 4), TextEncoding::Utf8, "中"},
      {"\xD6\xD0", TextEncoding::Gb2312, "中"},  // no mark: the given encoding
      {"\xE4\xB8\xAD", TextEncoding::Utf8Bom, "中"},
      {"", TextEncoding::Gb2312, ""},
      {"\xEF\xBB\xBF", TextEncoding::Utf8, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCodec::Decode(Bytes(c.bytes), c.given), c.text) << TextCodec::Name(c.given);
  }
}

TEST(TextCodec, BytesThatDoNotDecodeAreAnErrorNamingTheOffset) {
  struct Case {
    std::string bytes;
    TextEncoding given;
    std::string message;
  };
  // Text without a byte-order mark is read as GB2312: the fix goes with the error.
  const std::string kNotGb2312 =
      ": the text is not GB2312; a file in UTF-8 must start with a UTF-8 byte-order mark (save it "
      "as \"UTF-8 with BOM\")";
  const Case cases[] = {
      {"ab\xFF", TextEncoding::Gb2312, "decode GB2312: invalid sequence at byte 2" + kNotGb2312},
      {"ab\xB0", TextEncoding::Gb2312, "decode GB2312: incomplete sequence at byte 2" + kNotGb2312},
      {"abc\xC3", TextEncoding::Utf8, "decode UTF-8: invalid UTF-8 at byte 3"},
      {std::string("\xFF\xFE\x41\x00\x42", 5), TextEncoding::Utf8,
       "decode UTF-16LE: incomplete sequence at byte 2"},
      {std::string("\xFF\xFE\x00\xD8\x41\x00", 6), TextEncoding::Utf8,
       "decode UTF-16LE: invalid sequence at byte 0"},  // lone high surrogate
  };
  for (const Case& c : cases) {
    try {
      TextCodec::Decode(Bytes(c.bytes), c.given);
      ADD_FAILURE() << "decoded: " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TextCodec, EncodeRoundTripsThroughDecode) {
  const std::string text = "ID,名字\r\n1,苹果\r\n";
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                         TextEncoding::Utf16BE, TextEncoding::Gb2312}) {
    const auto bytes = TextCodec::Encode(text, e);
    EXPECT_EQ(TextCodec::Decode(bytes, e), text) << TextCodec::Name(e);
    // Marked forms read back whatever encoding the reader assumes.
    if (e != TextEncoding::Utf8 && e != TextEncoding::Gb2312) {
      EXPECT_EQ(TextCodec::Decode(bytes, TextEncoding::Gb2312), text) << TextCodec::Name(e);
    }
  }
  EXPECT_EQ(TextCodec::Encode("中", TextEncoding::Gb2312), Bytes("\xD6\xD0"));
  // The literal is split because the hex escape would otherwise take the letter a as one more
  // digit.
  EXPECT_EQ(TextCodec::Encode("a", TextEncoding::Utf8Bom), Bytes("\xEF\xBB\xBF"
                                                                 "a"));
  // The explicit length keeps the zero byte, which would otherwise end the string after the mark.
  EXPECT_EQ(TextCodec::Encode("a", TextEncoding::Utf16BE), Bytes(std::string("\xFE\xFF\0a", 4)));
}

TEST(TextCodec, EncodeRefusesTextTheEncodingCannotHold) {
  EXPECT_THROW(TextCodec::Encode("\U0001F600", TextEncoding::Gb2312), std::runtime_error);
  // C3 opens a two-byte UTF-8 sequence that never ends, so the source text itself is refused.
  EXPECT_THROW(TextCodec::Encode("bad \xC3", TextEncoding::Utf16LE), std::runtime_error);
}

}  // namespace
