#include "data/tools/ExcelTool.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "../TempDir.h"
#include "LogCapture.h"
#include "data/tools/ExcelHelper.h"

namespace {

using datatest::TempDir;
using Rows = data::ExcelTool::Rows;

// Runs Debian's python3 (which has openpyxl) on `script`; its stdout.
std::string RunPython(const TempDir& dir, const std::string& script) {
  TempDir::Write(dir / "script.py", script);
  const std::string out = dir / "out.txt";
  const std::string command = "/usr/bin/python3 " + (dir / "script.py") + " > " + out;
  // ASSERT_EQ only works in functions that return void. Here a failing script is recorded as a
  // test failure, and the call still returns whatever reached the output file.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return TempDir::Read(out);
}

// Replaces one part of a zip archive.
void ReplacePart(const std::string& archivePath, const std::string& part, const std::string& text) {
  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), 0, &error);
  ASSERT_NE(archive, nullptr);
  // The final 0 leaves the buffer with the caller. libzip reads it only when the archive is
  // closed, so text must stay alive until then.
  zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
  ASSERT_GE(zip_file_add(archive, part.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0);
  // The archive on disk changes only at this call; until then the new part is just queued.
  ASSERT_EQ(zip_close(archive), 0);
}

std::string ReadPart(const std::string& archivePath, const std::string& part) {
  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
  zip_stat_t stat;
  zip_stat(archive, part.c_str(), 0, &stat);
  // The size is the part's uncompressed length, so a single read can fill the string.
  std::string text(stat.size, '\0');
  zip_file_t* file = zip_fopen(archive, part.c_str(), 0);
  zip_fread(file, text.data(), text.size());
  zip_fclose(file);
  // Closes the archive without writing anything back.
  zip_discard(archive);
  return text;
}

TEST(ExcelToolTest, WrittenWorkbookReadsTheSameInOpenpyxl) {
  TempDir dir;
  // All rows are three cells wide because iter_rows pads each row to the sheet's width and the
  // comparison is exact. The last row holds characters that XML has to escape.
  const Rows rows = {{"你好", ",=,", "Hello, world"}, {"", "第二行", ""}, {"x&<y>\"", "", "3"}};
  ASSERT_TRUE(data::ExcelTool::Write(dir / "out.xlsx", rows));
  const std::string out = RunPython(dir, "import openpyxl, json\n"
                                         "wb = openpyxl.load_workbook('" + (dir / "out.xlsx") + "')\n"
                                         "ws = wb.worksheets[0]\n"
                                         "print(json.dumps([wb.sheetnames, [[c if c is not None else '' for c in r] "
                                         "for r in ws.iter_rows(values_only=True)]]))\n");
  const nlohmann::json got = nlohmann::json::parse(out);
  EXPECT_EQ(got[0], nlohmann::json({"sheet"}));
  EXPECT_EQ(got[1], nlohmann::json(rows));
  // Read drops empty cells at a row's end but keeps those before a value: the second row shrinks
  // to two cells, while the third keeps its empty middle.
  EXPECT_EQ(data::ExcelTool::Read(dir / "out.xlsx"), (Rows{rows[0], {"", "第二行"}, {"x&<y>\"", "", "3"}}));
}

TEST(ExcelToolTest, ReadsOpenpyxlWorkbookSkippingEmptyRows) {
  TempDir dir;
  RunPython(dir, "import openpyxl\n"
                 "wb = openpyxl.Workbook()\n"
                 "ws = wb.active\nws.title = '文本'\n"
                 "ws.append(['钥匙', '=', 'key'])\n"
                 "ws.append(['  ', None, ''])\n"
                 "ws.append(['mixed 中文 text', 42, 2.5])\n"
                 "ws2 = wb.create_sheet('second')\nws2['C2'] = 'far'\n"
                 "wb.save('" + (dir / "in.xlsx") + "')\n");
  // The row holding only blanks is gone, numbers arrive as their text, and nothing from the second
  // sheet appears.
  EXPECT_EQ(data::ExcelTool::Read(dir / "in.xlsx"),
            (Rows{{"钥匙", "=", "key"}, {"mixed 中文 text", "42", "2.5"}}));

  data::Excel xls = data::ExcelHelper::LoadExcel(dir / "in.xlsx");
  ASSERT_EQ(xls.Tables.size(), 2u);
  EXPECT_EQ(xls.Tables[0].TableName, "文本");
  EXPECT_EQ(xls.Tables[1].TableName, "second");
  // The only value is in C2, yet the extent is counted from A1, which gives 2 rows and 3 columns.
  // GetValue and GetCell take the row first and count from 1.
  EXPECT_EQ(xls.Tables[1].NumberOfRows, 2);
  EXPECT_EQ(xls.Tables[1].NumberOfColumns, 3);
  EXPECT_EQ(xls.Tables[1].GetValue(2, 3), "far");
  ASSERT_NE(xls.Tables[1].GetCell(1, 1), nullptr);  // every cell of the extent is there
  EXPECT_EQ(xls.Tables[1].GetCell(1, 1)->Value, "");
}

TEST(ExcelToolTest, SaveAndLoadKeepEveryTable) {
  TempDir dir;
  data::Excel xls = data::ExcelHelper::CreateExcel();
  xls.Tables[0].SetValue(2, 2, "b2");
  data::ExcelTable& second = xls.AddTable("两");
  second.SetValue(1, 3, "c1");
  second.CorrectSize(4, 1);
  data::ExcelHelper::SaveExcel(xls, dir / "s.xlsx");
  const data::Excel back = data::ExcelHelper::LoadExcel(dir / "s.xlsx");
  ASSERT_EQ(back.Tables.size(), 2u);
  EXPECT_EQ(back.Tables[0].TableName, "sheet");
  ASSERT_NE(back.Tables[0].GetCell(2, 2), nullptr);
  EXPECT_EQ(back.Tables[0].GetCell(2, 2)->Value, "b2");
  EXPECT_EQ(back.Tables[1].TableName, "两");
  ASSERT_NE(back.Tables[1].GetCell(1, 3), nullptr);
  EXPECT_EQ(back.Tables[1].GetCell(1, 3)->Value, "c1");
}

TEST(ExcelToolTest, CorruptWorkbookGivesTheRowsReadSoFar) {
  TempDir dir;
  const std::string path = dir / "bad.xlsx";
  ASSERT_TRUE(data::ExcelTool::Write(path, {{"a1", "b1"}, {"a2"}, {"a3"}, {"a4"}}));
  std::string sheet = ReadPart(path, "xl/worksheets/sheet1.xml");
  const std::size_t third = sheet.find("<row r=\"3\"");
  ASSERT_NE(third, std::string::npos);
  // The cut falls 20 characters into row 3, before that row can close, so rows 1 and 2 are whole
  // and row 4 is gone.
  ReplacePart(path, "xl/worksheets/sheet1.xml", sheet.substr(0, third + 20));

  testsupport::LogCapture log;
  // Only finished rows are returned: row 3 had begun but leaves no partial row behind.
  EXPECT_EQ(data::ExcelTool::Read(path), (Rows{{"a1", "b1"}, {"a2"}}));
  ASSERT_EQ(log.Errors().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks for a prefix.
  EXPECT_EQ(log.Errors()[0].rfind("Read xlsx Failed!! ", 0), 0u) << log.Errors()[0];

  // Without this the message from the first failure would satisfy the Contains check below.
  log.Clear();
  TempDir::Write(dir / "text.xlsx", "not a workbook");
  EXPECT_TRUE(data::ExcelTool::Read(dir / "text.xlsx").empty());
  EXPECT_TRUE(log.Contains("Read xlsx Failed!! "));
}

TEST(ExcelToolTest, SheetsPastTheFormatsSizeAreRefused) {
  struct Case {
    const char* rows;  // the sheet's data
    const char* error;  // part of the reason; "" when it reads
    Rows read;          // what ExcelTool::Read gives
  };
  // The limits are row 1048576 and column XFD, which is 24*676 + 6*26 + 4 = 16384; the first row
  // of the list sits on the last legal row and the others break a limit. A cell without a
  // reference takes the column after the one before it, so the cell following XFD1 would land in
  // column 16385. Rows finished before the error are kept, as with "a" ahead of row 0.
  const Case cases[] = {
      {R"(<row r="1048576"><c r="B1048576"><v>x</v></c></row>)", "", {{"", "x"}}},
      {R"(<row r="1048577"><c><v>x</v></c></row>)", "row number out of range: 1048577", {}},
      {R"(<row r="1"><c><v>a</v></c></row><row r="0"><c><v>x</v></c></row>)",
       "row number out of range: 0", {{"a"}}},
      {R"(<row r="-2"><c><v>x</v></c></row>)", "row number out of range: -2", {}},
      {R"(<row r="1"><c r="XFD1"><v>x</v></c><c><v>y</v></c></row>)", "cells past the last column",
       {}},
      {R"(<row r="1"><c r="XFE1"><v>x</v></c></row>)", "cell reference out of range: XFE1", {}},
  };
  TempDir dir;
  const std::string path = dir / "size.xlsx";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    ASSERT_TRUE(data::ExcelTool::Write(path, {{"a"}}));
    ReplacePart(path, "xl/worksheets/sheet1.xml",
                std::string("<worksheet><sheetData>") + c.rows + "</sheetData></worksheet>");
    testsupport::LogCapture log;
    EXPECT_EQ(data::ExcelTool::Read(path), c.read);
    if (*c.error == '\0') {
      EXPECT_TRUE(log.Errors().empty());
    } else {
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
    }
  }
}

// A sheet whose one cell is far out is read by its cells, not made whole: the last cell of the
// format loads, reads back and logs, and the cells in between read as empty.
TEST(ExcelToolTest, ASparseSheetLoadsByItsCells) {
  TempDir dir;
  const std::string path = dir / "far.xlsx";
  ASSERT_TRUE(data::ExcelTool::Write(path, {{"a"}}));
  ReplacePart(path, "xl/worksheets/sheet1.xml",
              R"(<worksheet><sheetData><row r="1"><c r="A1"><v>near</v></c></row>)"
              R"(<row r="1048576"><c r="XFD1048576"><v>x</v></c></row></sheetData></worksheet>)");
  data::Excel xls = data::ExcelHelper::LoadExcel(path);
  ASSERT_EQ(xls.Tables.size(), 1u);
  data::ExcelTable& table = xls.Tables[0];
  EXPECT_EQ(table.NumberOfRows, 1048576);
  EXPECT_EQ(table.NumberOfColumns, 16384);
  EXPECT_TRUE(table.Sparse());
  EXPECT_EQ(table.GetValue(1048576, 16384), "x");
  EXPECT_EQ(table.GetValue(1, 1), "near");
  EXPECT_EQ(table.GetValue(500, 7), "");
  testsupport::LogCapture log;
  table.ShowLog();
  ASSERT_EQ(log.Messages(engine::LogType::Info).size(), 1u);
  const std::string text = log.Messages(engine::LogType::Info)[0];
  EXPECT_EQ(text.rfind("near \n\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1048576);
  EXPECT_EQ(text.substr(text.size() - 3), "x \n");
  EXPECT_EQ(text.substr(text.size() - 4 - 16383, 16384), "\n" + std::string(16383, ' '));
  // The rows alone read: the one cell, at its column.
  const Rows rows = data::ExcelTool::Read(path);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[1].size(), 16384u);
  EXPECT_EQ(rows[1].back(), "x");
}

// What a spreadsheet user sees in each cell.
TEST(ExcelToolTest, CellsReadAsTheSpreadsheetShowsThem) {
  struct Case {
    const char* cell;
    const char* text;
  } cases[] = {
      {R"(<c t="b"><v>1</v></c>)", "TRUE"},
      {R"(<c t="b"><v>0</v></c>)", "FALSE"},
      {R"(<c><f>SUM(B1:B3)</f></c>)", "=SUM(B1:B3)"},            // saved without its result
      {R"(<c><f>1+1</f><v>2</v></c>)", "2"},                      // with its result
      {R"(<c t="str"><f>A1&amp;"x"</f><v>ax</v></c>)", "ax"},
      {R"(<c t="e"><f>1/0</f><v>#DIV/0!</v></c>)", "#DIV/0!"},
      {R"(<c><v>2.5</v></c>)", "2.5"},
  };
  TempDir dir;
  const std::string path = dir / "cells.xlsx";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    ASSERT_TRUE(data::ExcelTool::Write(path, {{"a"}}));
    ReplacePart(path, "xl/worksheets/sheet1.xml",
                std::string(R"(<worksheet><sheetData><row r="1">)") + c.cell +
                    "</row></sheetData></worksheet>");
    EXPECT_EQ(data::ExcelTool::Read(path), (Rows{{c.text}}));
  }
  // A workbook as a script writes one: formulas without results, booleans.
  RunPython(dir, "import openpyxl\n"
                 "wb = openpyxl.Workbook()\n"
                 "ws = wb.active\n"
                 "ws.append([1, 2, '=A1+B1', True, False])\n"
                 "wb.save('" + (dir / "py.xlsx") + "')\n");
  EXPECT_EQ(data::ExcelTool::Read(dir / "py.xlsx"), (Rows{{"1", "2", "=A1+B1", "TRUE", "FALSE"}}));
}

TEST(ExcelToolTest, UnwritableFolderFailsAndKeepsTheOldFile) {
  TempDir dir;
  TempDir::Write(dir / "file", "x");
  testsupport::LogCapture log;
  // "file" is a plain file, so no folder of that name can hold the workbook; ExcelTool logs this
  // and returns false.
  EXPECT_FALSE(data::ExcelTool::Write(dir / "file/out.xlsx", {{"a"}}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("Write xlsx Failed!! ", 0), 0u);

  // A sheet that can't be written leaves the workbook already there whole.
  ASSERT_TRUE(data::ExcelTool::Write(dir / "keep.xlsx", {{"old"}}));
  data::Excel xls;
  // Sheet names may not contain square brackets, so the save fails on this table.
  xls.AddTable("bad[name]").SetValue(1, 1, "new");
  EXPECT_THROW(data::ExcelHelper::SaveExcel(xls, dir / "keep.xlsx"), std::runtime_error);
  EXPECT_EQ(data::ExcelTool::Read(dir / "keep.xlsx"), (Rows{{"old"}}));
  // The exact listing also shows that the failed save left no partial file next to the old
  // workbook.
  EXPECT_EQ(dir.Listing(), "file keep.xlsx");
}

}  // namespace
