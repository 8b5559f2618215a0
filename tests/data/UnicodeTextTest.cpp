#include <gtest/gtest.h>

#include <string>

#include "data/UnicodeText.h"

namespace {

using data::UnicodeText;

TEST(UnicodeText, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  key  ", "key"},
      {"\t\r\nkey\r", "key"},
      {"\u3000值\u3000", "值"},              // ideographic space
      {"\u00A0a\u2003b\u202F", "a\u2003b"},  // inner space stays
      {"\u2028x\u2029\u0085", "x"},
      {"\u1680\u205Fy", "y"},
      {"\u200Bz\u200B", "\u200Bz\u200B"},  // zero-width space is not white space
      {"\uFEFFz", "\uFEFFz"},              // neither is the byte-order mark
      {"a b", "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeText::Trim(c.in), c.out) << c.in;
}

TEST(UnicodeText, TrimTreatsBrokenBytesAsText) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {" \xE3\x80 ", "\xE3\x80"},    // U+3000 cut short
      {"\xE3\x80\x80\x80", "\x80"},  // U+3000 then a stray continuation byte
      {" \xC0\xA0 ", "\xC0\xA0"},    // overlong space
      {"\x80\x80\x80\x80 ", "\x80\x80\x80\x80"},
      {"\xFF", "\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeText::Trim(c.in), c.out);
}

}  // namespace
