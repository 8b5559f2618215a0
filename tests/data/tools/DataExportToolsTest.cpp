/*
 * Runs three export tools on small project trees in a temporary folder and compares the files they
 * write, their logMsg and the captured errors. Each tool is built from the asset folder and finds
 * its input from there, under DataConfig or Output in the project. Export returns false when the
 * source folder is missing or a result can't be written. Options such as the check mode are set on
 * the tool between runs, and CreateExcel follows an Export because its workbooks mirror that run's
 * results.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../TempDir.h"
#include "LogCapture.h"
#include "data/TextCodec.h"
#include "data/tools/CSVLanguageTool.h"
#include "data/tools/ExcelTool.h"
#include "data/tools/OrnDataTool.h"
#include "data/tools/OrnTranscoding.h"

namespace {

namespace fs = std::filesystem;
using datatest::TempDir;
using Rows = data::ExcelTool::Rows;

// The inputs are put without this mark, but the expected CSV and text outputs start with it, so
// the exact comparisons must include it.
const std::string kBom = "\xEF\xBB\xBF";

// A project folder: PROJECT/client/Assets is the asset folder the tools start from.
struct Project {
  TempDir dir;
  // This is only a path: no test creates client/Assets, so the tools have to work without the
  // folder being there.
  fs::path assets() const { return dir.path() / "client" / "Assets"; }
  void Put(const std::string& relative, const std::string& text) const {
    // Opening the file would fail if its parent folders were missing, so they are made first.
    fs::create_directories((dir.path() / relative).parent_path());
    TempDir::Write(dir / relative, text);
  }
  std::string Get(const std::string& relative) const { return TempDir::Read(dir / relative); }
  bool Has(const std::string& relative) const { return fs::exists(dir.path() / relative); }
};

// A config table: three free lines, the keys, the types, then the rows.
std::string Table(const std::string& keys, const std::vector<std::string>& rows) {
  // The five head lines end in LF and the rows in CRLF, so a table with rows mixes both. A tool
  // that kept the CR would carry it into the last cell, and a text such as 商店 at a row's end would
  // no longer match its key.
  std::string text = "free\nfree\nfree\n" + keys + "\nint,string,string\n";
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

TEST(CSVLanguageToolTest, ListsUntranslatedChineseTextsPerLanguage) {
  Project p;
  const std::string out = "DataConfig/DataCfg_Output/";
  p.Put(out + "10_items.CSV",
        Table("ID,Name,TempName", {"1,Sword剑 of fire,临时名", "2,Latin only 42,名", "3, 金币 ,x"}));
  // 金币 also stands in the items table with spaces around it. Trimmed, the two are one key, and the
  // later file name is the one kept.
  p.Put(out + "20_shop.CSV", Table("ID,Title,Desc", {"1,金币,商店", "2,abc,def"}));
  p.Put(out + "51_npc.CSV", Table("ID,Name,X", {"1,村长,x"}));  // never collected
  // The second line has no key, "=" and text, so it is reported in logMsg, while the translation
  // of 商店 before it still counts.
  p.Put(out + "_languages/en/localization_en.CSV", "商店,=,Shop\nbroken line\n");
  // An empty translation file still makes fr a language, one for which each collected text is left
  // to translate.
  p.Put(out + "_languages/fr/localization_fr.CSV", "");

  data::CSVLanguageTool tool(p.assets());
  ASSERT_TRUE(tool.Export());
  // Mixed cells whole, Latin-only and TempName cells not, a text of two tables once with the
  // later table.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Sword剑 of fire", "10_items.CSV"}, {"金币", "20_shop.CSV"}, {"商店", "20_shop.CSV"}};
  EXPECT_EQ(tool.keyAndPaths, expected);
  // A translated text is not listed for the language that has it.
  EXPECT_EQ(p.Get(out + "_languages/en/update_en.CSV"), kBom + "Sword剑 of fire,=,\n金币,=,\n");
  EXPECT_EQ(p.Get(out + "_languages/fr/update_fr.CSV"),
            kBom + "Sword剑 of fire,=,\n金币,=,\n商店,=,\n");
  EXPECT_NE(tool.logMsg.find("存在没有翻译的内容=broken line"), std::string::npos);
  EXPECT_NE(tool.logMsg.find("en 有新增的中文待翻译，请查看多语言更新文件!"), std::string::npos);

  // In check mode the third column, otherwise empty for the translation, holds the name of the
  // source table. The same tool runs again, so its list must be rebuilt: leftovers of the first
  // run would add lines here.
  tool.IsCheckMode = true;
  ASSERT_TRUE(tool.Export());
  EXPECT_EQ(p.Get(out + "_languages/en/update_en.CSV"),
            kBom + "Sword剑 of fire,=,10_items.CSV\n金币,=,20_shop.CSV\n");

  // The workbooks go to Data_languages, beside the _languages folder of the CSV files. The update
  // sheet shows table names because the last Export ran in check mode.
  ASSERT_TRUE(tool.CreateExcel());
  EXPECT_EQ(data::ExcelTool::Read(p.dir / (out + "Data_languages/en/localization_en.xlsx")),
            (Rows{{"商店", "=", "Shop"}, {"broken line"}}));
  EXPECT_EQ(data::ExcelTool::Read(p.dir / (out + "Data_languages/en/update_en.xlsx")),
            (Rows{{"Sword剑 of fire", "=", "10_items.CSV"}, {"金币", "=", "20_shop.CSV"}}));
  EXPECT_NE(tool.logMsg.find("生成策划Excel成功！！！"), std::string::npos);
}

TEST(CSVLanguageToolTest, MissingSourceFolderWritesNothing) {
  Project p;
  testsupport::LogCapture log;
  data::CSVLanguageTool tool(p.assets());
  EXPECT_FALSE(tool.Export());
  // The expected path is already resolved from client/Assets up to the project folder, with no
  // ".." parts left in it.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"CSV源文件目录不存在! " +
                                                   (p.dir.path() / "DataConfig/DataCfg_Output").string()});
  // An empty listing means that not even an output folder was made before the source was found
  // missing.
  EXPECT_EQ(p.dir.Listing(), "");
}

TEST(CSVLanguageToolTest, UnwritableLanguageFolderEndsTheRun) {
  Project p;
  p.Put("DataConfig/DataCfg_Output/1_a.CSV", Table("ID,Name,X", {"1,中文,x"}));
  // The update file's place is taken by a folder, so it can't be replaced.
  fs::create_directories(p.dir.path() / "DataConfig/DataCfg_Output/_languages/en/update_en.CSV/x");
  testsupport::LogCapture log;
  data::CSVLanguageTool tool(p.assets());
  EXPECT_FALSE(tool.Export());
  EXPECT_FALSE(log.Errors().empty());
}

TEST(OrnTranscodingTest, ConvertsGb2312AndCopiesUtf8) {
  Project p;
  const std::string gbText = Table("ID,名字,X", {"1,宝剑,x"});
  const std::vector<std::uint8_t> gb = data::TextCodec::Encode(gbText, data::TextEncoding::Gb2312);
  // Sources are found in subfolders too, but the output is flat: sub/1_gb.CSV comes out directly
  // in DataCfg_Output.
  p.Put("DataConfig/DataCfg/sub/1_gb.CSV", std::string(gb.begin(), gb.end()));
  const std::string utf8Text = "表头,说明\nID,Name\nint,string\n1,盾\n";
  p.Put("DataConfig/DataCfg/2_utf8.CSV", utf8Text);
  p.Put("DataConfig/DataCfg/notes.txt", "skipped");

  data::OrnTranscoding tool(p.assets());
  ASSERT_TRUE(tool.Export());
  // Apart from the encoding and the mark the text is unchanged, down to its mix of LF and CRLF.
  EXPECT_EQ(p.Get("DataConfig/DataCfg_Output/1_gb.CSV"), kBom + gbText);
  EXPECT_EQ(p.Get("DataConfig/DataCfg_Output/2_utf8.CSV"), kBom + utf8Text);
  EXPECT_FALSE(p.Has("DataConfig/DataCfg_Output/notes.txt"));
  EXPECT_NE(tool.logMsg.find("中文信息 >>> 表头"), std::string::npos);
  // The logged flag tells the two paths apart: True for the file that was already UTF-8, False for
  // the one converted from GB2312.
  EXPECT_NE(tool.logMsg.find("2_utf8.CSV = True"), std::string::npos);
  EXPECT_NE(tool.logMsg.find("1_gb.CSV = False"), std::string::npos);
}

TEST(OrnTranscodingTest, MissingSourceAndUnwritableOutput) {
  Project p;
  data::OrnTranscoding missing(p.assets());
  EXPECT_FALSE(missing.Export());
  EXPECT_EQ(missing.logMsg, "CSV源文件目录不存在! " + (p.dir.path() / "DataConfig/DataCfg").string() + "\n");
  EXPECT_EQ(p.dir.Listing(), "");

  p.Put("DataConfig/DataCfg/1_a.CSV", "a,b\n");
  p.Put("DataConfig/DataCfg_Output", "a file where the folder should be");
  testsupport::LogCapture log;
  // A new object is used, so the messages of the failed first run are not mixed into this one.
  data::OrnTranscoding blocked(p.assets());
  EXPECT_FALSE(blocked.Export());
  EXPECT_FALSE(log.Errors().empty());
}

TEST(OrnDataToolTest, TranslatesChineseCellsAndListsTheRest) {
  Project p;
  const std::string src = "Output/data/DataCfg/";
  p.Put(src + "_data.txt", "宝剑 = Sword, sharp\n");
  // 宝剑 appears twice, but only the Name cell is translated; the TempName column is left alone. 盾牌
  // has no translation, so its cell keeps its spaces in the output, though the update file lists
  // it trimmed.
  p.Put(src + "10_items.CSV", Table("ID,Name,TempName", {"1,宝剑,宝剑", "2, 盾牌 ,x", "3,abc,y"}));
  p.Put(src + "sub/20_more.CSV", Table("ID,Name,X", {"1,盾牌,z"}));
  p.Put(src + "70_text_cfg.CSV", Table("ID,Name,X", {"1,过滤,z"}));

  data::OrnDataTool tool(p.assets());
  ASSERT_TRUE(tool.Export());
  // The comma in "Sword, sharp" becomes a full-width one, since a plain comma would split the cell
  // in two. The rows come out ending in LF, which is why they are spelled out instead of passed to
  // Table.
  EXPECT_EQ(p.Get("Output/_Languages/10_items.CSV"),
            kBom + Table("ID,Name,TempName", {}) + "1,Sword， sharp,宝剑\n2, 盾牌 ,x\n3,abc,y\n");
  EXPECT_TRUE(p.Has("Output/_Languages/20_more.CSV"));
  // This table is left out altogether: its text 过滤 is missing from the update file as well.
  EXPECT_FALSE(p.Has("Output/_Languages/70_text_cfg.CSV"));
  // 盾牌 stands in two tables but is listed once, with its translation still empty.
  EXPECT_EQ(p.Get(src + "_data_update.txt"), kBom + "盾牌 = \n");

  tool.checkMode = true;
  ASSERT_TRUE(tool.Export());
  EXPECT_EQ(p.Get(src + "_data_update.txt"), kBom + "盾牌 = 10_items.CSV\n");
}

TEST(OrnDataToolTest, MissingSourceFolderWritesNothing) {
  Project p;
  data::OrnDataTool tool(p.assets());
  EXPECT_FALSE(tool.Export());
  EXPECT_NE(tool.logMsg.find("CSV源文件目录不存在! " + (p.dir.path() / "Output/data/DataCfg").string()),
            std::string::npos);
  EXPECT_EQ(p.dir.Listing(), "");
}

}  // namespace
