#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "data/OrnLanguage.h"
#include "data/UnicodeText.h"

namespace {

using data::OrnLanguage;
using Entries = std::vector<OrnLanguage::Entry>;
using Args = std::vector<std::string>;

TEST(OrnLanguageLoad, ParsesKeyValueLines) {
  struct Case {
    std::string text;
    Entries entries;
  };
  const Case cases[] = {
      {"a = b = c", {{"a", "b"}}},  // from the second '=' on, dropped
      {"  key  =  value  ", {{"key", "value"}}},
      {"k = v\r\nk2 = v2\r\n", {{"k", "v"}, {"k2", "v2"}}},  // CR trimmed away
      {"no equals here\nx=1", {{"x", "1"}}},
      {"\u3000键\u3000=\u3000值\u3000", {{"键", "值"}}},  // ideographic spaces
      {"k\u00A0=\u2003v", {{"k", "v"}}},
      {"k==v", {{"k", ""}}},
      {"=v", {{"", "v"}}},
      {"k=", {{"k", ""}}},
      {"a=1\rb=2", {{"a", "1\rb"}}},  // only LF cuts lines
      {"\n\n  \n", {}},
      {"", {}},
      {"\xEF\xBB\xBFui/main = 1a2b\nAndroid = 9f\n", {{"ui/main", "1a2b"}, {"Android", "9f"}}},
      {"z=1\na=2\nm=3", {{"z", "1"}, {"a", "2"}, {"m", "3"}}},  // insertion order
  };
  for (const Case& c : cases) {
    OrnLanguage table;
    EXPECT_TRUE(table.Load(c.text));
    EXPECT_EQ(table.Entries(), c.entries) << c.text;
  }
}

TEST(OrnLanguageLoad, RepeatedKeyKeepsFirstValueAndLogs) {
  testsupport::LogCapture capture;
  const OrnLanguage table(std::string_view("k = first\nother = x\n k  = second\nk=third"));
  EXPECT_EQ(table.Entries(), (Entries{{"k", "first"}, {"other", "x"}}));
  EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"存在相同的key=k", "存在相同的key=k"}));
}

TEST(OrnLanguageLoad, AbsentTextEmptiesAndGivesFalse) {
  OrnLanguage table(std::string_view("a=1"));
  EXPECT_FALSE(table.Load(std::nullopt));
  EXPECT_TRUE(table.Entries().empty());
  EXPECT_TRUE(table.Load("b=2"));
  EXPECT_EQ(table.Entries(), (Entries{{"b", "2"}}));  // Load replaces, not appends
  EXPECT_TRUE(OrnLanguage(std::nullopt).Entries().empty());
}

TEST(OrnLanguageGet, LooksUpAndFormats) {
  const OrnLanguage table(
      std::string_view("开始 = Start\n空 = \n进度 = {0}/{1} done\n重复 = {0} and {0}\n"
                       "括号 = a}b\n缺 = {1}\n乱 = {x} {0\n"));
  struct Case {
    std::string key;
    Args args;
    std::string result;
  };
  const Case cases[] = {
      {"开始", {}, "Start"},
      {"  开始\u3000", {}, "Start"},  // padded key finds the trimmed key
      {"空", {}, "空"},               // empty value answers with the key
      {"未翻译", {}, "未翻译"},       // missing key answers with itself
      {"  未翻译 ", {}, "未翻译"},
      {"", {"x"}, ""},
      {"进度", {"3", "5"}, "3/5 done"},
      {"重复", {"x", "y"}, "x and x"},  // two '{', two arguments; {1} is simply unused
      {"括号", {}, "a}b"},
      {"缺", {"a"}, "{1}"},  // no argument 1: stays
      {"乱", {"a", "b"}, "{x} {0"},
      {"剩余{0}次", {"3"}, "剩余3次"},   // formatting applies to the key text too
      {"{0}{1}", {"{1}", "z"}, "{1}z"},  // arguments are not formatted again
  };
  testsupport::LogCapture capture;
  for (const Case& c : cases) {
    EXPECT_EQ(table.Get(c.key, c.args), c.result) << c.key;
  }
  EXPECT_TRUE(capture.Errors().empty());
}

TEST(OrnLanguageGet, ArgumentCountMismatchLogsAndReturnsUnformatted) {
  const OrnLanguage table(std::string_view("进度 = {0}/{1}\n重复 = {0} and {0}\n"));
  struct Case {
    std::string key;
    Args args;
    std::string result;
  };
  const Case cases[] = {
      {" 进度 ", {"1"}, "{0}/{1}"},
      {"进度", {}, "{0}/{1}"},
      {"重复", {"x"}, "{0} and {0}"},
      {"plain", {"x"}, "plain"},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture capture;
    EXPECT_EQ(table.Get(c.key, c.args), c.result);
    const std::string trimmed(data::UnicodeText::Trim(c.key));
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"多语言参数不匹配 key=" + trimmed});
  }
}

TEST(OrnLanguageDiff, ListsEntriesOfTheComparedTableThatDiffer) {
  const OrnLanguage local(std::string_view("a = 1\nb = 2\nonly_local = 9\n"));
  EXPECT_TRUE(local.Diff(local).empty());
  const OrnLanguage remote(std::string_view("c = 3\nb = 20\na = 1\nB = 2\n"));
  EXPECT_EQ(local.Diff(remote), (Entries{{"c", "3"}, {"b", "20"}, {"B", "2"}}));
  EXPECT_EQ(OrnLanguage().Diff(remote).size(), 4u);
  EXPECT_TRUE(remote.Diff(OrnLanguage()).empty());
}

TEST(OrnLanguageFormatString, WritesEntriesInOrderAndReadsBack) {
  OrnLanguage table(std::string_view("z=1\n a = 2 = x\n"));
  table.Set("ui/main", "abc");
  table.Set("z", "10");  // replaces in place
  EXPECT_EQ(table.GetFormatString(), "z = 10\na = 2\nui/main = abc\n");
  EXPECT_EQ(OrnLanguage(table.GetFormatString()).Entries(), table.Entries());
  EXPECT_EQ(OrnLanguage().GetFormatString(), "");

  // Removing keeps the order of the rest and the lookups of entries after the removed one.
  EXPECT_TRUE(table.Remove("z"));
  EXPECT_FALSE(table.Remove("z"));
  EXPECT_FALSE(table.Remove(" a"));
  EXPECT_EQ(table.GetFormatString(), "a = 2\nui/main = abc\n");
  table.Set("ui/main", "def");
  table.Set("z", "11");
  EXPECT_EQ(table.GetFormatString(), "a = 2\nui/main = def\nz = 11\n");
}

TEST(OrnLanguageFind, IsExactAndRaw) {
  const OrnLanguage table(std::string_view("k = {0}\n"));
  ASSERT_NE(table.Find("k"), nullptr);
  EXPECT_EQ(*table.Find("k"), "{0}");
  EXPECT_EQ(table.Find(" k"), nullptr);
  EXPECT_EQ(table.Find("K"), nullptr);
}

// The entries point into the table's own copy of the text: copies, moves and changes made before
// or after the owned pairs were first asked for all read the same.
TEST(OrnLanguageStorage, CopiesMovesAndChangesKeepEveryEntry) {
  std::string text = "a = 1\nlong key that is not short = a value longer than fifteen bytes\n";
  auto original = std::make_unique<OrnLanguage>(text);
  text.assign(text.size(), 'x');  // the table holds no view into the caller's text
  OrnLanguage copy = *original;
  copy.Set("a", "2");
  copy.Set("new", "3");
  original.reset();
  const Entries expected{{"a", "2"},
                         {"long key that is not short", "a value longer than fifteen bytes"},
                         {"new", "3"}};
  EXPECT_EQ(copy.Entries(), expected);
  copy.Set("a", "4");  // after the pairs were made
  EXPECT_EQ(*copy.Find("a"), "4");
  EXPECT_EQ(copy.Get("a"), "4");
  OrnLanguage moved = std::move(copy);
  EXPECT_TRUE(moved.Remove("long key that is not short"));
  moved.Set("later", "5");
  EXPECT_EQ(moved.Entries(), (Entries{{"a", "4"}, {"new", "3"}, {"later", "5"}}));
  EXPECT_EQ(moved.GetFormatString(), "a = 4\nnew = 3\nlater = 5\n");
  // A table of many lines, longer than its first line suggests, keeps them all in order.
  std::string many = "k = v\n";
  for (int i = 0; i < 3000; ++i) many += "key" + std::to_string(i) + " = " + std::string(40, 'v') + "\n";
  const OrnLanguage big(many);
  ASSERT_EQ(big.Entries().size(), 3001u);
  EXPECT_EQ(big.Entries()[2999].first, "key2998");
  EXPECT_EQ(*big.Find("key2999"), std::string(40, 'v'));
}

}  // namespace
