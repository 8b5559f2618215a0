// The cell encodings of stage files and config tables.
#include <gtest/gtest.h>

#include "mapeditor/BlockCounts.h"
#include "mapeditor/EventList.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/PositionKey.h"
#include "mapeditor/VectorText.h"

namespace mapeditor {
namespace {

TEST(NumberTextTest, SevenSignificantDigitsPlainDecimalNoTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // The cut at seven digits hides float noise: -1508 / 100.0f is not exactly -15.08 but prints as
  // such. Larger numbers are padded with zeros, so 12345678 becomes 12345680. Negative zero loses
  // its sign and infinity gives "0".
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {2.97, "2.97"},
      {-15.08, "-15.08"},
      {-1508 / 100.0f, "-15.08"},  // the float the grid computes
      {297 / 100.0f, "2.97"},
      {1.0, "1"},
      {100.0, "100"},
      {1234567.8, "1234568"},
      {12345678.0, "12345680"},  // rounded, no exponent
      {9999999.5, "10000000"},   // the rounding carries into a new digit
      {0.000012345678, "0.00001234568"},
      {0.1f, "0.1"},
      {-0.5, "-0.5"},
      {3.4028234663852886e38, "340282300000000000000000000000000000000"},
      {1.0 / 0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::Format(c.value), c.text) << c.text;
  EXPECT_EQ(NumberText::Format(-42), "-42");
  EXPECT_EQ(NumberText::Format(std::int64_t{65535}), "65535");
}

TEST(NumberTextTest, ParsesNumbersAndIntegersStrictly) {
  EXPECT_EQ(NumberText::ParseNumber(" -15.08 "), -15.08);
  EXPECT_EQ(NumberText::ParseNumber("+2.5"), 2.5);
  EXPECT_EQ(NumberText::ParseNumber("1e2"), 100.0);
  // The whole text must be a number, apart from spaces around it. "nan" and "inf" are refused
  // although C's strtod would take them.
  for (const char* bad : {"", " ", "abc", "1.5x", "+-1", "1,5", "nan", "inf"})
    EXPECT_FALSE(NumberText::ParseNumber(bad)) << bad;

  // A trailing carriage return, as left by Windows line ends, is accepted.
  EXPECT_EQ(NumberText::ParseInt(" 42\r"), 42);
  EXPECT_EQ(NumberText::ParseInt("-7"), -7);
  EXPECT_EQ(NumberText::ParseInt("+7"), 7);
  // 2147483648 is one above the largest 32-bit int and is refused instead of wrapping round.
  for (const char* bad : {"", "1.0", "12a", "2147483648", "+-3", "0x10"})
    EXPECT_FALSE(NumberText::ParseInt(bad)) << bad;
  // With IntOrZero a caller cannot tell unreadable text from a real zero.
  EXPECT_EQ(NumberText::IntOrZero("x"), 0);
}

TEST(VectorTextTest, ThreeNumbersOrNothing) {
  const engine::Vector3 v = VectorText::Read("1.5|-2|0.25");
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 0.25f);
  // Parse reports a bad text, while Read turns it into the zero vector. An empty part, as in
  // "1||3", makes the whole text bad and does not count as 0.
  for (const char* bad : {"", "1|2", "1|2|3|4", "1|x|3", "1||3", "1;2;3"}) {
    EXPECT_FALSE(VectorText::Parse(bad)) << bad;
    const engine::Vector3 zero = VectorText::Read(bad);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
  }
}

TEST(VectorTextTest, ListSkipsEntriesThatAreNoVector) {
  // Of the five entries two are vectors. Skipped entries leave no gap, so an index in the list is
  // not the position in the text: 4|5|6 is the fourth entry but list[1].
  const std::vector<engine::Vector3> list = VectorText::ParseList("1|2|3;bad;;4|5|6;7|8");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].x, 1.0f);
  EXPECT_EQ(list[1].z, 6.0f);
  EXPECT_TRUE(VectorText::ParseList("").empty());
  EXPECT_TRUE(VectorText::ParseList("a;b|c").empty());
}

TEST(PositionKeyTest, KeysFromPositionsAndTextsAndBack) {
  // Keys are compared as text, so the float must be rounded by the number format to give the same
  // key as the written position.
  EXPECT_EQ(PositionKey::Make(-1508 / 100.0f, 297 / 100.0f), "-15.08_2.97");
  EXPECT_EQ(PositionKey::Make(0, -0.5), "0_-0.5");
  // "-15.080" and "-15.08" are the same number but give different keys here.
  EXPECT_EQ(PositionKey::FromTexts("-15.080", "2.97"), "-15.080_2.97");  // texts as they stand

  const auto xy = PositionKey::Parse("-15.08_2.97");
  ASSERT_TRUE(xy);
  EXPECT_DOUBLE_EQ(xy->first, -15.08);
  EXPECT_DOUBLE_EQ(xy->second, 2.97);
  // A key is exactly two numbers around one underscore.
  for (const char* bad : {"", "_", "1_", "_1", "1_2_3", "1-2", "a_1"})
    EXPECT_FALSE(PositionKey::Parse(bad)) << bad;
}

TEST(EventListTest, SplitsIdsBelowTenThousandFromTheOthers) {
  EXPECT_TRUE(EventList::IsPlusId("5"));
  EXPECT_TRUE(EventList::IsPlusId("9999"));
  // The limit is exclusive: 9999 is still a plus id, 10000 is not. Text that is no number is not
  // one either.
  EXPECT_FALSE(EventList::IsPlusId("10000"));
  EXPECT_FALSE(EventList::IsPlusId("id"));
  EXPECT_FALSE(EventList::IsPlusId(""));

  // Entries without a readable id, such as "x#d" and "broken", go to plusItem, so none is lost.
  // Both halves keep the order of the input.
  const EventList::Split split = EventList::SplitByKind("5#a|b;12000#c;x#d;7#e;broken");
  EXPECT_EQ(split.plus, "5#a|b;7#e");
  EXPECT_EQ(split.plusItem, "12000#c;x#d;broken");
  const EventList::Split none = EventList::SplitByKind("");
  EXPECT_EQ(none.plus, "");
  EXPECT_EQ(none.plusItem, "");
}

TEST(EventListTest, ParseJoinAndCount) {
  const std::vector<EventList::Entry> entries = EventList::Parse("5#a|b;bad;1#x#y;12000#");
  // Unlike the vector list, a malformed entry keeps its place with an empty id, so indexes still
  // match the text.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].id, "5");
  EXPECT_EQ(entries[0].events, "a|b");
  EXPECT_EQ(entries[1].id, "");  // no '#'
  EXPECT_EQ(entries[2].id, "");  // two '#'
  EXPECT_EQ(entries[3].id, "12000");
  EXPECT_EQ(entries[3].events, "");
  EXPECT_EQ(EventList::Join({{"5", "a|b"}, {"12000", "c"}}), "5#a|b;12000#c");
  EXPECT_EQ(EventList::Count(""), 0u);
  EXPECT_EQ(EventList::Count("5#a"), 1u);
  // The trailing semicolon opens an empty third entry, which is counted.
  EXPECT_EQ(EventList::Count("5#a;6#b;"), 3u);
}

TEST(BlockCountsTest, CountsActiveValidAndPaidBlocks) {
  struct Block {
    int state;
    int group;
  };
  // Active ungrouped, active grouped (paid), death, black, filling, paid colourful, group 600.
  const Block blocks[] = {{1, 0}, {1, 500}, {2, 0}, {3, 12}, {4, 0}, {5, 599}, {1, 600}};
  BlockCounts counts;
  for (const Block& b : blocks) counts.Add(b.state, b.group);
  // Three blocks have state 1 but only one counts as active, so the group matters too. The counts
  // overlap: 1, 5 and 2 add up to 8 for seven blocks. Groups 599 and 600 test the upper edge of
  // the paid range.
  EXPECT_EQ(counts.active, 1);
  EXPECT_EQ(counts.valid, 5);
  EXPECT_EQ(counts.paid, 2);
  EXPECT_EQ(counts.Text(), "1|5|2");
  EXPECT_EQ(BlockCounts{}.Text(), "0|0|0");
}

}  // namespace
}  // namespace mapeditor
