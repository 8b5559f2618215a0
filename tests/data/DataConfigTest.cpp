/*
 * Tests the reading of configuration tables and the lookups on them. A test writes a table's text
 * to a temporary folder, or uses one from the fixture folder, builds a DataConfig through a
 * source, and compares row counts, cells and logged errors. The layout behind the expected values
 * is three free lines, a line of keys, a line of types, then the data rows, counted from 0. A
 * single-cell lookup answers with three texts: the cell, its column's type and a message that is
 * empty on success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "data/DataConfig.h"
#include "data/DataConfigFileSource.h"
#include "engine/log/Log.h"

namespace {

using data::DataConfig;
using data::DataConfigSource;
using data::TextEncoding;
using Texts = DataConfig::Texts;

// Tables written as the files "Assets/Data/<name>" of a temporary folder (UTF-8 with its
// byte-order mark) and read back through the file source, as the host reads them in Local mode.
// (The pack source is tested with real packs in the resources tests.)
class TableFiles : public DataConfigSource {
 public:
  // Adding a name again replaces the earlier file, because opening the stream truncates it. Binary
  // mode keeps the line breaks exactly as the test wrote them. The stream is a temporary, so the
  // file is closed, and complete, when the statement ends.
  void Add(const std::string& name, std::string_view text) {
    const std::filesystem::path path = dir_.path() / "Assets/Data" / name;
    std::filesystem::create_directories(path.parent_path());
    // The mark is what makes the file source read the text as UTF-8; a file without one is decoded
    // as GB2312.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << text;
  }
  std::optional<Table> Load(std::string_view configName) override {
    return files_.Load(configName);
  }

 private:
  // Must stay declared before `files_`, whose initializer calls `dir_.path()`: members are
  // initialized in the order of their declaration.
  testsupport::TempDir dir_;
  data::DataConfigFileSource files_{dir_.path()};
};

// Twelve lines: five of header and seven rows. The rows cover a repeated key, a blank line, two
// spellings of ID 7, a quoted comma, a signed and padded ID, a cell beyond the keys, an ID that is
// no number, and one just above the 32-bit maximum. Tests refer to rows by position, so inserting
// a row shifts their expectations.
constexpr std::string_view kItems =
    "free 1\r\nfree 2\r\nfree 3\r\n"
    "ID,Name,Price,Name\r\n"
    "int,string,float,string\r\n"
    "7,苹果,1.5,second\r\n"
    "\r\n"
    "007,香蕉,2\r\n"
    "-3,\"quoted, split\",4\r\n"
    "  +12 ,x,y,z,extra\r\n"
    "abc,text,0\r\n"
    "2147483648,big,0\r\n";

class DataConfigTest : public testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so a test may overwrite this file without
  // affecting the others.
  void SetUp() override { source.Add("10_items.CSV", kItems); }
  DataConfig Items() { return DataConfig::CreateDataConfig("10_items.CSV", source); }
  TableFiles source;
};

TEST_F(DataConfigTest, RowsSplitAtEveryCommaAndKeepBlankLines) {
  const DataConfig t = Items();
  EXPECT_EQ(t.GetCount(), 7);
  // A full row alternates key and cell in column order, so the repeated key "Name" appears twice,
  // each time with its own cell.
  EXPECT_EQ(t.GetFullDataByIndex(0),
            (Texts{"ID", "7", "Name", "苹果", "Price", "1.5", "Name", "second"}));
  // A blank line is a row of one empty cell; missing cells read as "".
  EXPECT_EQ(t.GetFullDataByIndex(1), (Texts{"ID", "", "Name", "", "Price", "", "Name", ""}));
  // Quotes do not protect a comma: the quoted text becomes two cells, quote marks and leading
  // space included, and the 4 after it moves to the second "Name".
  EXPECT_EQ(t.GetFullDataByIndex(3),
            (Texts{"ID", "-3", "Name", "\"quoted", "Price", " split\"", "Name", "4"}));
  // Extra cells beyond the keys are ignored.
  EXPECT_EQ(t.GetFullDataByIndex(4),
            (Texts{"ID", "  +12 ", "Name", "x", "Price", "y", "Name", "z"}));
}

TEST_F(DataConfigTest, IndexLookups) {
  const DataConfig t = Items();
  struct Case {
    std::int64_t index;
    std::string column;
    Texts result;
  };
  const Case cases[] = {
      {0, "Name", {"苹果", "string", ""}},  // first key of that name
      {0, "Price", {"1.5", "float", ""}},
      {2, "Price", {"2", "float", ""}},
      {1, "Price", {"", "float", ""}},  // short row
      {0, "Missing", {"", "", ""}},     // not a key: no message
      {-1, "Name", {"", "", "索引超出数组范围 10_items.CSV, -1"}},
      {7, "Name", {"", "", "索引超出数组范围 10_items.CSV, 7"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.GetDataByIndex(c.index, c.column), c.result) << c.index << c.column;
  EXPECT_EQ(t.GetFullDataByIndex(-1), (Texts{"", "", "索引超出数组范围 10_items.CSV, -1"}));
  EXPECT_EQ(t.GetFullDataByIndex(99), (Texts{"", "", "索引超出数组范围 10_items.CSV, 99"}));
  // The same cells as views, by column position.
  EXPECT_EQ(t.keys(), (Texts{"ID", "Name", "Price", "Name"}));
  for (const Case& c : cases) {
    // For "Missing" the search ends at position 4, one past the keys. Row 0 has exactly four
    // cells, so the view is empty; the same position in row 4 would give "extra".
    const auto column = std::find(t.keys().begin(), t.keys().end(), c.column) - t.keys().begin();
    EXPECT_EQ(t.CellText(c.index, static_cast<std::size_t>(column)), c.result[0])
        << c.index << c.column;
  }
  // Position 3 is the second "Name" column, which a lookup by name does not reach because the
  // first key of that name answers.
  EXPECT_EQ(t.CellText(0, 3), "second");
  EXPECT_EQ(t.CellText(4, 4), "extra") << "a cell past the keys is still the row's";
  EXPECT_EQ(t.CellText(0, 9), "");
}

TEST_F(DataConfigTest, IdLookups) {
  const DataConfig t = Items();
  struct Case {
    std::int64_t id;
    std::string column;
    Texts result;
  };
  const Case cases[] = {
      {7, "Name", {"苹果", "string", ""}},  // "007" also matches 7: the first row answers
      {-3, "Price", {" split\"", "float", ""}},
      {12, "Name", {"x", "string", ""}},  // sign and white space allowed
      {7, "Missing", {"", "", ""}},
      {0, "Name", {"", "", "未找到数据 10_items.CSV, 0"}},  // "" and "abc" never match
      {2147483648LL, "Name", {"", "", "未找到数据 10_items.CSV, 2147483648"}},
      {-2147483648LL, "Name", {"", "", "未找到数据 10_items.CSV, -2147483648"}},
  };
  for (const Case& c : cases) EXPECT_EQ(t.GetDataByID(c.id, c.column), c.result) << c.id;

  TableFiles other;
  // The three leading breaks are the free lines, left empty. Row order decides between "007" and
  // "7", so ID 7 gives "a" even though a later cell matches it literally.
  other.Add("ids.CSV", "\n\n\nID,V\nint,int\n007,a\n7,b\n-0,z\n\t-2147483648 ,min\n");
  const DataConfig ids = DataConfig::CreateDataConfig("ids.CSV", other);
  EXPECT_EQ(ids.GetDataByID(7, "V"), (Texts{"a", "int", ""}));
  EXPECT_EQ(ids.GetDataByID(0, "V"), (Texts{"z", "int", ""}));
  // The lowest 32-bit value is still a valid ID, here with a tab before it and a space after it.
  EXPECT_EQ(ids.GetDataByID(-2147483648LL, "V"), (Texts{"min", "int", ""}));
}

TEST_F(DataConfigTest, ColumnValueLookupComparesTexts) {
  const DataConfig t = Items();
  // Here the cell must equal the text exactly: "007" finds the third row, while the number 7 in an
  // ID lookup finds the first.
  EXPECT_EQ(t.GetFullDataByColumnName("ID", "007"),
            (Texts{"ID", "007", "Name", "香蕉", "Price", "2", "Name", ""}));
  EXPECT_EQ(t.GetFullDataByColumnName("ID", "07"),
            (Texts{"", "", "未找到数据 10_items.CSV, ID, 07"}));
  // An unknown column gives the same message as a value that is not found.
  EXPECT_EQ(t.GetFullDataByColumnName("Nope", "7"),
            (Texts{"", "", "未找到数据 10_items.CSV, Nope, 7"}));
  // The blank row is the first whose Price cell is "".
  EXPECT_EQ(t.GetFullDataByColumnName("Price", ""),
            (Texts{"ID", "", "Name", "", "Price", "", "Name", ""}));
  EXPECT_EQ(t.GetFullDataByColumnName("Name", "香蕉")[1], "007");
}

TEST_F(DataConfigTest, LineBreaksOfEveryKindEndLines) {
  struct Case {
    std::string text;
    std::int64_t rows;
  };
  // Rows are the lines left after the five of the header. In the first case seven lines leave 2;
  // in the fifth, the second of the two final breaks ends an empty sixth line, which counts as 1
  // row.
  const Case cases[] = {
      {"1\n2\n3\nK\nT\na\nb", 2},
      {"1\r2\r3\rK\rT\ra\rb\r", 2},  // a break at the end adds no row
      {"1\r\n2\r\n3\r\nK\r\nT\r\na\r\n\r\n", 2},
      {"1\n2\n3\nK\nT\n", 0},
      {"1\n2\n3\nK\nT\n\n", 1},
      {"1\r\n2\n3\rK\r\nT\n\r\n", 1},  // "\n\r\n": LF, then an empty line
  };
  for (const Case& c : cases) {
    TableFiles s;
    s.Add("t.CSV", c.text);
    EXPECT_EQ(DataConfig::CreateDataConfig("t.CSV", s).GetCount(), c.rows) << c.text;
  }
}

TEST_F(DataConfigTest, ShortFilesLogNoValidContent) {
  struct Case {
    std::string text;
    std::vector<std::string> errors;
    Texts rowOfId1;
  };
  // With three lines or fewer both messages are logged; with a keys line but no types line, only
  // the one without the space. Five lines log nothing, even without rows.
  const Case cases[] = {
      {"", {"配置表中没有有效内容 short.CSV", "配置表中没有有效内容short.CSV"}, {}},
      {"1\n2\n3", {"配置表中没有有效内容 short.CSV", "配置表中没有有效内容short.CSV"}, {}},
      {"1\n2\n3\nID,V", {"配置表中没有有效内容short.CSV"}, {}},
      {"1\n2\n3\nID,V\nint,int", {}, {}},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture capture;
    TableFiles s;
    s.Add("short.CSV", c.text);
    const DataConfig t = DataConfig::CreateDataConfig("short.CSV", s);
    EXPECT_EQ(capture.Errors(), c.errors) << c.text;
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.GetDataByIndex(0, "V"), (Texts{"", "", "索引超出数组范围 short.CSV, 0"}));
  }
}

TEST_F(DataConfigTest, KeysWithoutTypesLineGiveEmptyTypes) {
  TableFiles s;
  s.Add("t.CSV", "1\n2\n3\nID,V\n");
  const DataConfig t = DataConfig::CreateDataConfig("t.CSV", s);
  EXPECT_EQ(t.GetCount(), 0);
  // The types line has one cell for three keys and the row has two cells. V therefore has a text
  // but no type, and W has neither, yet the lookup still succeeds with an empty message.
  s.Add("u.CSV", "1\n2\n3\nID,V,W\nint\n5,x\n");
  const DataConfig u = DataConfig::CreateDataConfig("u.CSV", s);
  EXPECT_EQ(u.GetDataByID(5, "V"), (Texts{"x", "", ""}));
  EXPECT_EQ(u.GetDataByID(5, "W"), (Texts{"", "", ""}));
  EXPECT_EQ(u.GetDataByID(5, "ID"), (Texts{"5", "int", ""}));
}

TEST_F(DataConfigTest, EmptyNameAndMissingTableGiveEmptyTables) {
  testsupport::LogCapture capture;
  // Not even asked of the source (which would fail to read the folder "Assets/Data/").
  const DataConfig unnamed = DataConfig::CreateDataConfig("", source);
  EXPECT_EQ(unnamed.GetCount(), 0);
  EXPECT_EQ(unnamed.GetDataByIndex(0, "ID"), (Texts{"", "", "索引超出数组范围 , 0"}));
  // The out-of-range message above was returned to the caller, not logged.
  EXPECT_TRUE(capture.Errors().empty());

  // A source that has no such table (the pack source logs it) gives an empty table.
  struct NoTables : DataConfigSource {
    std::optional<Table> Load(std::string_view) override { return std::nullopt; }
  } none;
  const DataConfig missing = DataConfig::CreateDataConfig("none.CSV", none);
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_EQ(missing.GetDataByID(1, "ID"), (Texts{"", "", "未找到数据 none.CSV, 1"}));
  EXPECT_FALSE(unnamed.IsLoaded());
  EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(DataConfigTest, ATableThatDoesNotDecodeIsNotLoadedAndAnEmptyOneIs) {
  // The byte E9 opens a three-byte UTF-8 sequence, but a line feed follows it, so decoding fails.
  source.Add("bad.CSV", "1\n2\n3\nID,Name\nint,string\n1,caf\xE9\n");
  source.Add("empty.CSV", "1\n2\n3\nID,Name\nint,string\n");
  testsupport::LogCapture capture;
  const DataConfig bad = DataConfig::CreateDataConfig("bad.CSV", source);
  EXPECT_FALSE(bad.IsLoaded());
  EXPECT_EQ(bad.GetCount(), 0);
  EXPECT_TRUE(capture.Contains("读取配置文件失败"));
  EXPECT_TRUE(capture.Contains("invalid UTF-8"));
  // A table with keys and types but no rows counts as loaded, so a count of 0 alone does not tell
  // a failed read from an empty table.
  EXPECT_TRUE(DataConfig::CreateDataConfig("empty.CSV", source).IsLoaded());
  EXPECT_TRUE(Items().IsLoaded());
}

TEST_F(DataConfigTest, EveryCreateReadsTheSourceAgain) {
  EXPECT_EQ(Items().GetCount(), 7);
  // Overwrites the file that the first call read; the new content shows that tables are not cached
  // between calls.
  source.Add("10_items.CSV", "1\n2\n3\nID,Name\nint,string\n1,one\n");
  EXPECT_EQ(Items().GetFullDataByIndex(0), (Texts{"ID", "1", "Name", "one"}));
}

// The data folder on disk, with the fixture folder as working root.
class DataConfigFileTest : public testing::Test {
 protected:
  data::DataConfigFileSource files{VELHOST_TEST_DATA_DIR};
};

TEST_F(DataConfigFileTest, DecodesGb2312UnlessAByteOrderMarkSaysOtherwise) {
  // The four files hold the same table in different encodings, so one set of expectations serves
  // them all.
  for (const char* name : {"gb2312.CSV", "utf8_bom.CSV", "utf16le_bom.CSV", "utf16be_bom.CSV"}) {
    testsupport::LogCapture capture;
    const DataConfig t = DataConfig::CreateDataConfig(name, files);
    EXPECT_TRUE(capture.Errors().empty()) << name;
    // A fatal check: a wrong count ends the whole test, including the encodings not yet tried.
    ASSERT_EQ(t.GetCount(), 2) << name;
    EXPECT_EQ(t.GetFullDataByIndex(0), (Texts{"ID", "1", "Name", "苹果", "Desc", "红色的水果"}))
        << name;
    EXPECT_EQ(t.GetDataByID(2, "Desc"), (Texts{"\"黄色\"", "string", ""})) << name;
  }
}

TEST_F(DataConfigFileTest, TableInSubFolder) {
  const DataConfig stage = DataConfig::CreateDataConfig("stages/1.CSV", files);
  EXPECT_EQ(stage.GetCount(), 2);
  EXPECT_EQ(stage.GetDataByID(1, "BlockID"), (Texts{"300001", "int", ""}));
}

TEST_F(DataConfigFileTest, UndecodableBytesAreLoggedAndLeaveTheTableEmpty) {
  testsupport::LogCapture capture;
  const DataConfig t = DataConfig::CreateDataConfig("bad_bytes.CSV", files);
  EXPECT_EQ(t.GetCount(), 0);
  EXPECT_EQ(t.GetDataByID(1, "Name"), (Texts{"", "", "未找到数据 bad_bytes.CSV, 1"}));
  // The message names the offset of the offending byte, so editing the fixture before byte 60
  // changes the expected text.
  EXPECT_EQ(capture.Errors(),
            std::vector<std::string>{"读取配置文件失败 = Assets/Data/bad_bytes.CSV (decode GB2312: "
                                     "invalid sequence at byte 60: the text is not GB2312; a file "
                                     "in UTF-8 must start with a UTF-8 byte-order mark (save it as "
                                     "\"UTF-8 with BOM\"))"});
}

// Unlike undecodable bytes, which are logged and leave an empty table, a missing file makes the
// file source throw through CreateDataConfig to the caller.
TEST_F(DataConfigFileTest, MissingFileFailsTheCall) {
  try {
    DataConfig::CreateDataConfig("nope.CSV", files);
    ADD_FAILURE();
  } catch (const std::system_error& e) {
    // Comparing with `std::errc` tests the portable condition, so the platform's own error number
    // does not matter.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find("Assets/Data/nope.CSV"), std::string::npos);
  }
}

}  // namespace
