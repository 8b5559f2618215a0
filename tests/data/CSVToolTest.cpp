/*
 * Pins down how CSVTool parses, reads, writes and logs tables, with expected values in literal
 * case lists, fixture files and temporary folders. Parsing one line is tested apart from reading a
 * whole text, because reading cuts at CR LF before it looks at quotes. The write tests state the
 * text produced, and read tables back to show which values survive the trip and which do not.
 * Failures are checked by exception type and, for bad quotes, by the exact message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Bytes.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "data/CSVTool.h"
#include "data/FileBytes.h"

namespace {

using data::CSVTool;
using data::TextEncoding;
using Row = CSVTool::Row;
using Table = CSVTool::Table;

const std::filesystem::path kCsvDir = std::filesystem::path(VELHOST_TEST_DATA_DIR) / "csv";
// Compared character for character with what(), so a change of wording in the parser must be made
// here too.
const char* const kBadQuote = "格式错误，错误的双引号转义";

using testsupport::Bytes;

TEST(CSVToolParseLine, SplitsFieldsAndHonoursQuotes) {
  struct Case {
    std::string line;
    Row fields;
  };
  // An unclosed quote gains CR LF when text follows it: `"open` ends in the pair, while a lone
  // quote mark gives an empty field.
  const Case cases[] = {
      {"a,b", {"a", "b"}},
      {"a", {"a"}},
      {",", {"", ""}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"\"a,b\",c", {"a,b", "c"}},             // quoted commas stay
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},  // doubled quote reads as one
      {"\"\"", {""}},                          // two quote marks: one empty field
      {"\"\",x", {"", "x"}},
      {"\"a\",", {"a", ""}},          // closing quote then separator at the end
      {"a\"b,c\"", {"a\"b", "c\""}},  // quote inside an unquoted field is text
      {"\"open", {"open\r\n"}},       // unclosed quoted field gets CR LF
      {"\"open,x", {"open,x\r\n"}},
      {"\"", {""}},  // only an opening quote
      {"a,\"", {"a", ""}},
      {"\"a\r\nb\"", {"a\r\nb"}},  // CR LF inside quotes is text for ParseLine
      {"\"中文", {"中文\r\n"}},    // last unit rule on a multi-byte character
      {"\"\U0001F600", {"\U0001F600\r\n"}},
      {"  a , b ", {"  a ", " b "}},  // no trimming
      {"\"\"\"\"", {"\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVTool::ParseLine(c.line), c.fields) << c.line;
}

// In each line a closing quote is followed by something other than a comma or the end. In
// `x,"a"""b` the first two of the three marks read as one quote, the third closes the field and b
// is left over.
TEST(CSVToolParseLine, QuoteFollowedByOtherTextFails) {
  for (const std::string line : {"\"a\"b", "\"a\" ,b", "x,\"a\"\"\"b", "\"中\"文"}) {
    try {
      CSVTool::ParseLine(line);
      ADD_FAILURE() << "parsed: " << line;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), kBadQuote) << line;
    }
  }
}

TEST(CSVToolRead, CutsAtCrLfOnlyAndDropsEmptyPieces) {
  struct Case {
    std::string text;
    Table rows;
  };
  // In the last case the first piece is `"x`, unclosed, so it gains CR LF; the second, `y",z`,
  // does not start with a quote, so its mark is plain text.
  const Case cases[] = {
      {"a,b\r\n\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"a\r\nb", {{"a"}, {"b"}}},
      {"a,b\nc,d\n", {{"a", "b\nc", "d\n"}}},  // LF is no line break
      {"a\rb\r\n", {{"a\rb"}}},
      {"a\r\r\nb", {{"a\r"}, {"b"}}},
      {"\r\n\r\n", {}},
      {"", {}},
      // A quoted CR LF does not survive: the line was cut at that pair before parsing.
      {"\"x\r\ny\",z\r\n", {{"x\r\n"}, {"y\"", "z"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSVTool::ReadBytes(Bytes(c.text), TextEncoding::Utf8), c.rows) << c.text;
}

TEST(CSVToolRead, ReadsFixtureFiles) {
  EXPECT_EQ(CSVTool::Read(kCsvDir / "quoted.csv", TextEncoding::Utf8),
            (Table{{"ID", "Text"}, {"1", "a, b"}, {"2", "say \"hi\""}}));
  // The byte-order mark chooses UTF-16 over the given encoding.
  EXPECT_EQ(CSVTool::Read(kCsvDir / "utf16le_bom.csv", TextEncoding::Gb2312),
            (Table{{"名字", "甲,乙"}, {"值", "1"}}));
  EXPECT_EQ(CSVTool::Read(kCsvDir / "lf_only.csv", TextEncoding::Utf8),
            (Table{{"a", "b\nc", "d\n"}}));
}

TEST(CSVToolRead, FailsWholeWithoutPartialTable) {
  try {
    CSVTool::Read(kCsvDir / "bad_quote.csv", TextEncoding::Utf8);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kBadQuote);
  }
  try {
    CSVTool::Read(kCsvDir / "missing.csv", TextEncoding::Utf8);
    ADD_FAILURE();
  } catch (const std::system_error& e) {
    // Comparing with the portable condition lets the test hold whatever native error number the
    // platform reports.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_THAT(e.what(), testing::HasSubstr("missing.csv"));
  }
  // C3 opens a two-byte UTF-8 sequence that "(" cannot continue; the good first line does not come
  // back on its own.
  EXPECT_THROW(CSVTool::ReadBytes(Bytes("ok\r\n\xC3(\r\n"), TextEncoding::Utf8),
               std::runtime_error);
}

TEST(CSVToolWrite, FormatsValuesLinesAndTables) {
  struct Case {
    std::string value;
    std::string written;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\", then", "\"say \"\"hi\"\", then\""},
      {"\"quoted\"", "\"quoted\""},  // no comma: unchanged
      {"line\r\nbreak", "line\r\nbreak"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVTool::GetCSVFormat(c.value), c.written) << c.value;

  EXPECT_EQ(CSVTool::GetCSVFormatLine(Row{"a", "b,c", ""}), "a,\"b,c\",\r\n");
  // Reading drops empty lines, so a row without fields does not survive a round trip.
  EXPECT_EQ(CSVTool::GetCSVFormatLine(Row{}), "\r\n");
  EXPECT_EQ(CSVTool::GetCSVString(Table{{"a"}, {"b", "c"}}), "a\r\nb,c\r\n");
}

TEST(CSVToolWrite, WrittenTableReadsBack) {
  datatest::TempDir dir;
  const Table table{{"ID", "名字", "备注"}, {"1", "甲,乙", "say \"hi\", ok"}, {"2", "", "x"}};
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                         TextEncoding::Utf16BE, TextEncoding::Gb2312}) {
    const auto path = dir.path() / "t.csv";
    CSVTool::Write(path, e, table);
    EXPECT_EQ(CSVTool::Read(path, e), table) << data::TextCodec::Name(e);
  }
  // The loop reuses one path and ends with GB2312, so these are that encoding's bytes: three for
  // "ID,", four for the two characters and one for the comma.
  const auto bytes = data::FileBytes::Read(dir.path() / "t.csv");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "ID,\xC3\xFB\xD7\xD6,");  // GB2312
}

// Without a comma the value is written unquoted, and its leading mark then reads as an opening
// quote: `"x"y` fails at y, `"x` counts as unclosed.
TEST(CSVToolWrite, ValueStartingWithQuoteDoesNotReadBackUnchanged) {
  const std::string text = CSVTool::GetCSVString(Table{{"\"x\"y"}});
  EXPECT_THROW(CSVTool::ReadBytes(Bytes(text), TextEncoding::Utf8), std::runtime_error);
  const std::string open = CSVTool::GetCSVString(Table{{"\"x"}});
  EXPECT_EQ(CSVTool::ReadBytes(Bytes(open), TextEncoding::Utf8), (Table{{"x\r\n"}}));
}

TEST(CSVToolWrite, FailedWriteKeepsTheOldFile) {
  datatest::TempDir dir;
  const auto path = dir.path() / "keep.csv";
  CSVTool::Write(path, TextEncoding::Utf8, Table{{"old"}});
  EXPECT_THROW(CSVTool::Write(path, TextEncoding::Gb2312, Table{{"\U0001F600"}}),
               std::runtime_error);
  EXPECT_THROW(CSVTool::Write(dir.path() / "no" / "such.csv", TextEncoding::Utf8, Table{{"x"}}),
               std::system_error);
  EXPECT_EQ(CSVTool::Read(path, TextEncoding::Utf8), (Table{{"old"}}));
  // One entry in the folder shows that the failed writes left no extra file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            1);
}

TEST(CSVToolDebug, LogsEveryCellWithRowAndColumn) {
  testsupport::LogCapture capture;
  // Two cells and then thirteen make fifteen messages; row 1, column 12 is message 2 + 12 = 14 and
  // ends in "1" and "12" run together.
  Table table{{"a", "b"}, {}};
  table[1].resize(13);
  table[1][12] = "z";
  CSVTool::Debug(table);
  const auto lines = capture.Messages(engine::LogType::Info);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "a>>>>00");
  EXPECT_EQ(lines[1], "b>>>>01");
  EXPECT_EQ(lines[2], ">>>>10");
  EXPECT_EQ(lines[14], "z>>>>112");
}

}  // namespace
