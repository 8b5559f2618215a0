#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/resources/PackCipher.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesManager.h"

namespace {

namespace fs = std::filesystem;
using host::ResourceMode;
using resources::ResourcesManager;

// Binary mode keeps the CR, LF and CR LF breaks as given. The unnamed stream is closed at the end
// of its statement, so the file is complete when a script opens it.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Three free lines, keys, types, then rows: a padded first cell, a quoted comma, a short row,
// a repeated ID, a blank row; CR LF, CR and LF breaks and a break at the very end.
const std::string kItems =
    "free1\r\nfree2,x\rfree3\nID,Name,Power\r\nint,string,int\r\n"
    "007,sword,5\r\n2,\"shield,big\",3\r\n +3 ,bow\r\n7,dup,9\r\n\r\n-1,neg,1\r\n";

// Config tables read by scripts, with the working directory at a folder holding "Assets/Data".
class DataConfigScriptTest : public scripttest::ScriptFixture {
 protected:
  // previous_ is initialised before the body changes the directory; taken later, it would hold the
  // temporary folder.
  DataConfigScriptTest() : previous_(fs::current_path()) {
    fs::current_path(temp.path());
    WriteFile(temp.path() / "Assets/Data/items.CSV", kItems);
    // J shows an empty string as nothing between commas: {'', '', 'x'} becomes [,,x].
    EXPECT_TRUE(Run("function J(t) return '[' .. table.concat(t, ',') .. ']' end"));
  }
  ~DataConfigScriptTest() override {
    // Runs before the base fixture is torn down, so the process has left the temporary folder by
    // then.
    fs::current_path(previous_);
    ResourcesManager::m_LoadResourcesMode = ResourceMode::Local;
    ResourcesManager::m_ReaktimeConfig = false;
  }

  // The text in call is placed after return, so it must be an expression; t is the table.
  std::string OnItems(const std::string& call) {
    return Eval("local t = DataConfig.CreateDataConfig('items.CSV') return " + call);
  }

 private:
  fs::path previous_;
};

TEST_F(DataConfigScriptTest, LookupsAnswerPairListsAndTriples) {
  struct Case {
    std::string call;
    std::string expected;
  };
  // Rows count from 0 after the types line: 007, 2, +3, 7, the blank one and -1 are rows 0 to 5,
  // so 6 is the first index out of range. GetDataByID compares numbers, while
  // GetFullDataByColumnName compares the cell's text, so '07' does not find 007. A failed row
  // lookup puts its message in third place; a good row with an unknown column leaves all three
  // empty.
  const Case cases[] = {
      {"t:GetCount()", "6"},  // the blank row counts, the final break adds none
      {"J(t:GetFullDataByIndex(0))", "[ID,007,Name,sword,Power,5]"},
      {"J(t:GetFullDataByIndex(2))", "[ID, +3 ,Name,bow,Power,]"},  // short row: ""
      {"J(t:GetFullDataByIndex(4))", "[ID,,Name,,Power,]"},
      {"J(t:GetFullDataByIndex(6))", "[,,索引超出数组范围 items.CSV, 6]"},
      {"J(t:GetFullDataByIndex(-1))", "[,,索引超出数组范围 items.CSV, -1]"},
      {"J(t:GetFullDataByColumnName('Name', 'dup'))", "[ID,7,Name,dup,Power,9]"},
      {"J(t:GetFullDataByColumnName('ID', '07'))", "[,,未找到数据 items.CSV, ID, 07]"},
      {"J(t:GetFullDataByColumnName('Nope', 'x'))", "[,,未找到数据 items.CSV, Nope, x]"},
      {"J(t:GetDataByIndex(1, 'Name'))", "[\"shield,string,]"},  // quotes stay, commas split
      {"J(t:GetDataByIndex(1, 'Nope'))", "[,,]"},
      {"J(t:GetDataByIndex(-1, 'Name'))", "[,,索引超出数组范围 items.CSV, -1]"},
      {"J(t:GetDataByID(7, 'Name'))", "[sword,string,]"},  // "007" and the first of two
      {"J(t:GetDataByID(3, 'Name'))", "[bow,string,]"},    // sign and white space
      {"J(t:GetDataByID(3, 'Power'))", "[,int,]"},
      {"J(t:GetDataByID(-1, 'Power'))", "[1,int,]"},
      {"J(t:GetDataByID(4, 'Name'))", "[,,未找到数据 items.CSV, 4]"},
      {"J(t:GetDataByID(7, 'Nope'))", "[,,]"},
  };
  for (const Case& c : cases) EXPECT_EQ(OnItems(c.call), c.expected) << c.call;
  // Misses are reported in the returned list only and log nothing.
  EXPECT_TRUE(capture.Errors().empty());
}

// The last cell of a table that ends without a line break reaches the script like any other.
TEST_F(DataConfigScriptTest, TheLastCellOfATableWithoutAFinalBreakIsRead) {
  WriteFile(temp.path() / "Assets/Data/tail.CSV",
            "a\nb\nc\nID,Name,Power\nint,string,int\n1,axe,4\n2,spear,9");
  EXPECT_EQ(Eval("local t = DataConfig.CreateDataConfig('tail.CSV') "
                 "return t:GetCount(), t:GetDataByID(2, 'Power')[1], J(t:GetFullDataByIndex(1))"),
            "2|9|[ID,2,Name,spear,Power,9]");
}

TEST_F(DataConfigScriptTest, FilesDecodeAsGb2312UnlessMarked) {
  WriteFile(temp.path() / "Assets/Data/gb.CSV", "a\nb\nc\nID,Name\nint,string\n1,\xbd\xa3\n");
  // The three bytes EF BB BF mark the file as UTF-8. They stand in a literal of their own because
  // the following a would be read as part of the hex escape.
  WriteFile(temp.path() / "Assets/Data/utf8.CSV",
            "\xef\xbb\xbf"
            "a\nb\nc\nID,Name\nint,string\n1,剑\n");
  EXPECT_EQ(Eval("return DataConfig.CreateDataConfig('gb.CSV'):GetDataByID(1, 'Name')[1]"), "剑");
  EXPECT_EQ(Eval("return DataConfig.CreateDataConfig('utf8.CSV'):GetDataByID(1, 'Name')[1]"), "剑");
}

TEST_F(DataConfigScriptTest, BadTablesAreEmptyOrFailTheCall) {
  // Column names without a types line or rows: the table is still created, with a count of 0 and
  // one logged error.
  WriteFile(temp.path() / "Assets/Data/short.CSV", "a\nb\nc\nID,Name\n");
  EXPECT_EQ(Eval("local t = DataConfig.CreateDataConfig('short.CSV') "
                 "return t:GetCount(), J(t:GetDataByIndex(0, 'ID'))"),
            "0|[,,索引超出数组范围 short.CSV, 0]");
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"配置表中没有有效内容short.CSV"});
  EXPECT_EQ(Eval("return DataConfig.CreateDataConfig(''):GetCount()"), "0");
  // A file that is not there fails the script's call with the file system's reason.
  EXPECT_EQ(Eval("return DataConfig.CreateDataConfig('none.CSV')"),
            "error: Assets/Data/none.CSV: No such file or directory");
}

// Outside Local mode the tables come from the data pack; realtime configuration in the
// simulation mode reads the files again.
TEST_F(DataConfigScriptTest, PackModesReadTheDataPack) {
  const fs::path project = temp.path() / "project";
  const fs::path out = temp.path() / "packs";
  WriteFile(project / "Lua/preload.lua", "return function() return true end");
  // ID 1 exists in this table but not in the working directory's items.CSV, so a lookup of 1 tells
  // which source answered.
  WriteFile(project / "client/Assets/Data/items.CSV",
            "f\nf\nf\nID,Name\nint,string\n1,packed sword\n");
  // No pack is listed, yet the data bundle can be loaded below: the builder makes it without an
  // entry here.
  WriteFile(project / "packs.json", R"({"packs": []})");
  resources::PackBuilder::Options options;
  options.project = project;
  options.output = out;
  options.platform = host::VelGlobal::platformName;
  options.key = host::VelGlobal::AssetBundlesSecret();
  const auto built = resources::PackBuilder::Build(options);
  ASSERT_TRUE(built.ok()) << built.error;

  ResourcesManager::m_LoadResourcesMode = ResourceMode::Internet;
  auto& manager = resources::AssetBundleManager::GetInstance(engine());
  auto init =
      manager.StartTask(manager.Initialize(out.string() + "/", ResourceMode::Internet, false, ""));
  // Tasks advance with the frames. The bound makes a stuck task fail the assertion instead of
  // hanging the test.
  for (int i = 0; i < 5 && !init.IsDone(); ++i) Frame();
  ASSERT_TRUE(init.IsDone());
  auto load =
      manager.StartTask(manager.AsyncLoadAssetBundle(host::VelGlobal::m_dataAssetBundle, nullptr));
  for (int i = 0; i < 10 && !load.IsDone(); ++i) Frame();
  ASSERT_TRUE(load.IsDone());

  const std::string lookup =
      "return J(DataConfig.CreateDataConfig('items.CSV'):GetDataByID(1, 'Name'))";
  EXPECT_EQ(Eval(lookup), "[packed sword,string,]");
  // A file missing from the pack gives an empty table and a logged error, whereas in Local mode
  // the call itself fails.
  EXPECT_EQ(Eval("return DataConfig.CreateDataConfig('none.CSV'):GetCount()"), "0");
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"读取配置文件失败 = Assets/Data/none.CSV"});

  // Nothing unloads the bundle here, so the miss comes from the new mode and flag: the source is
  // chosen when CreateDataConfig is called.
  ResourcesManager::m_LoadResourcesMode = ResourceMode::LocalSimulate;
  ResourcesManager::m_ReaktimeConfig = true;
  EXPECT_EQ(Eval(lookup), "[,,未找到数据 items.CSV, 1]");  // the working-directory file
}

}  // namespace
