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

TEST(UnicodeText, ValidUtf8PrefixStopsAtTheFirstBadSequence) {
  struct Case {
    std::string in;
    std::size_t valid;
  };
  const Case cases[] = {
      {"plain", 5},
      {"中文\U0001F600", 10},
      {"ab\xC0\xAF", 2},         // overlong
      {"a\xED\xA0\x80", 1},      // surrogate
      {"a\xF4\x90\x80\x80", 1},  // above U+10FFFF
      {"ab\xE4\xB8", 2},         // cut short
      {"\x80", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeText::ValidUtf8Prefix(c.in), c.valid) << c.in;
}

}  // namespace
