/*
 * Runs two tables of strings through the UTF-8 helpers, which count and answer in bytes, not
 * characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace {

using engine::Utf8;

TEST(Utf8, ValidPrefixStopsAtTheFirstBadSequence) {
  struct Case {
    std::string in;
    std::size_t valid;
  };
  // The second string is two characters of three bytes and one of four, hence 10.
  const Case cases[] = {
      {"plain", 5},
      {"中文\U0001F600", 10},
      {"ab\xC0\xAF", 2},         // overlong
      {"a\xED\xA0\x80", 1},      // surrogate
      {"a\xF4\x90\x80\x80", 1},  // above U+10FFFF
      {"ab\xE4\xB8", 2},         // cut short
      {"\x80", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::ValidPrefix(c.in), c.valid) << c.in;
}

TEST(Utf8, LastCharacterStartStepsBackOneCharacter) {
  struct Case {
    std::string in;
    std::size_t start;
  };
  // In the fourth string the last character takes bytes 1 to 3, so its start is 1.
  const Case cases[] = {
      {"", 0}, {"a", 0}, {"ab", 1}, {"a中", 1}, {"\U0001F600", 0}, {"x\u00E9", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::LastCharacterStart(c.in), c.start) << c.in;
}

}  // namespace
