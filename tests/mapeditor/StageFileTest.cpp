// Reading stage files: rows under their position keys, the checks that refuse a file.
#include <gtest/gtest.h>

#include "TableFolder.h"
#include "LogCapture.h"
#include "data/DataConfigFileSource.h"
#include "mapeditor/ConfigTable.h"
#include "mapeditor/StageFile.h"

namespace mapeditor {
namespace {

// Lock, Plus, PlusItem and BoxID may be left out of a file, as a test below shows; a missing
// PlantID or Y column gets the file refused.
constexpr const char* kKeys =
    "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,Edge,Lock,Plus,PlusItem,XIndex,YIndex,"
    "BoxID";

class StageFileTest : public ::testing::Test {
 protected:
  // Only the presence of an id matters to these tests, so the two known items have empty rows.
  StageFileTest() {
    items_.Add(120011, ConfigRow());
    items_.Add(120100, ConfigRow());
  }
  void Stage(const std::string& keys, const std::string& rows) {
    tables_.Table("stages/200001.CSV", keys, rows);
  }
  // A new source is made for each read, so a test can rewrite the file and read it again.
  std::optional<StageFile> Read() {
    data::DataConfigFileSource source(tables_.root());
    return StageFile::Read(source, 200001, items_);
  }

  testsupport::TableFolder tables_;
  ConfigTable items_;
};

TEST_F(StageFileTest, RowsUnderTheirKeysInFileOrderWithTheFiguresOfKnownItems) {
  Stage(kKeys,
        "1,-15.08,2.97,300000,0,1,0,120100,65535,0,5#a,12000#b,0,0,139300,\n"
        "2,-12.7,3.49,300000,3,2,4,777,0,2,,,0,1,0,\n"
        "3,-14.11,1.79,300001,0,1,0,120011,4096,0,,,1,0,x,\n");
  const std::optional<StageFile> file = Read();
  ASSERT_TRUE(file);
  ASSERT_EQ(file->rows().size(), 3u);
  const StageFile::Row& first = file->rows()[0];
  EXPECT_EQ(first.key, "-15.08_2.97");
  EXPECT_EQ(first.index, 1);
  EXPECT_EQ(first.blockID, 300000);
  EXPECT_EQ(first.plantID, 120100);
  EXPECT_EQ(first.boxID, 139300);
  EXPECT_EQ(first.lock, 0);
  EXPECT_EQ(first.plus, "5#a");
  EXPECT_EQ(first.plusItem, "12000#b");
  const StageFile::Row* second = file->Find("-12.7_3.49");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->blockGroup, 3);
  EXPECT_EQ(second->blockState, 2);
  EXPECT_EQ(second->blockHP, 4);
  EXPECT_EQ(second->lock, 2);
  EXPECT_EQ(second->yIndex, 1);
  EXPECT_EQ(file->rows()[2].boxID, 0);  // not an integer
  // The lookup takes XIndex first and then YIndex, and returns a pointer to the stored row itself,
  // not to a copy. The pair 1, 0 belongs to the third row; the second has 0, 1.
  EXPECT_EQ(file->FindByIndex(1, 0), &file->rows()[2]);
  EXPECT_EQ(file->FindByIndex(5, 5), nullptr);

  // Item 777 is not in the item table: no figure for it.
  ASSERT_EQ(file->figures().size(), 2u);
  EXPECT_EQ(file->figures()[0].key, "-15.08_2.97");
  EXPECT_EQ(file->figures()[0].boxID, 139300);
  EXPECT_EQ(file->figures()[1].plantID, 120011);
}

// A missing Plus or PlusItem column leaves its field unset, which is different from a column that
// is there. A missing BoxID reads as 0, as does one that is no integer.
TEST_F(StageFileTest, OptionalColumnsMayBeMissing) {
  Stage("ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,XIndex,YIndex",
        "1,0,0,300000,0,1,0,0,0,0\n");
  const std::optional<StageFile> file = Read();
  ASSERT_TRUE(file);
  const StageFile::Row& row = file->rows()[0];
  EXPECT_FALSE(row.lock);
  EXPECT_FALSE(row.plus);
  EXPECT_FALSE(row.plusItem);
  EXPECT_EQ(row.boxID, 0);
}

TEST_F(StageFileTest, MalformedFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string keys;
    std::string rows;
    const char* reason;
  };
  const std::string row = "1,0,0,300000,0,1,0,0,0,0,,,0,0,0,\n";
  // The duplicate case differs in its indexes, 0,0 against 1,1, so only the shared position can
  // cause the refusal. The short row lacks BlockGroup and later fields too, yet the message names
  // XIndex, so the expected text also fixes which check comes first.
  const Case cases[] = {
      {"two rows, one key", kKeys, row + "2,0,0,300001,0,1,0,0,0,0,,,1,1,0,\n",
       "line 7: a second row with the position 0_0"},
      {"no integer BlockState", kKeys, "1,0,0,300000,0,x,0,0,0,0,,,0,0,0,\n",
       "line 6: no integer BlockState"},
      {"no PlantID column", "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,XIndex,YIndex",
       "1,0,0,300000,0,1,0,0,0\n", "no integer PlantID"},
      {"no Y column", "ID,X,BlockID,BlockGroup,BlockState,BlockHP,PlantID,XIndex,YIndex",
       "1,0,300000,0,1,0,0,0,0\n", "no Y"},
      {"a short row", kKeys, row + "2,1,1,300000\n", "line 7: no integer XIndex"},
      {"a Lock that is no integer", kKeys, "1,0,0,300000,0,1,0,0,0,L,,,0,0,0,\n",
       "no integer Lock"},
      {"a repeated key", "ID,X,Y,X", "1,0,0,0\n", "the key X names two columns"},
  };
  for (const Case& c : cases) {
    Stage(c.keys, c.rows);
    // A new capture for each case keeps a message from an earlier case from satisfying the checks
    // of this one.
    testsupport::LogCapture log;
    EXPECT_FALSE(Read()) << c.name;
    EXPECT_TRUE(log.Contains(c.reason)) << c.name;
    EXPECT_TRUE(log.Contains("stages/200001.CSV")) << c.name;
  }
}

TEST_F(StageFileTest, AMissingFileIsNoStage) {
  testsupport::LogCapture log;
  EXPECT_FALSE(Read());
  EXPECT_TRUE(log.Contains("stages/200001.CSV"));
}

TEST_F(StageFileTest, AFileThatDoesNotDecodeIsNoStage) {
  // One byte that is not UTF-8 among whole rows: not an empty stage, which a save would write.
  Stage(kKeys, "1,0,0,300000,0,1,0,0,0,0,,,0,0,0\n2,1,0,300000,0,1,0,0,0,0,,\xFF,0,1,0\n");
  testsupport::LogCapture log;
  EXPECT_FALSE(Read());
  EXPECT_TRUE(log.Contains("invalid UTF-8"));
}

// A file with just its head gives a stage with no rows, whereas a missing file gives no stage at
// all. Callers can therefore tell the two apart.
TEST_F(StageFileTest, AFileWithoutRowsIsAnEmptyStage) {
  Stage(kKeys, "");
  const std::optional<StageFile> file = Read();
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->rows().empty());
}

}  // namespace
}  // namespace mapeditor
