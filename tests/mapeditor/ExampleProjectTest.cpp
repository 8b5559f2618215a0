// The editor project in examples/editor: its tables agree with each other, its stages load, and
// saving a stage unchanged writes its files back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveStageFixture.h"
#include "data/DataConfig.h"
#include "data/FileBytes.h"
#include "mapeditor/MapLattice.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/StageFile.h"

namespace mapeditor {
namespace {

const std::filesystem::path kProject =
    (std::filesystem::path(VELHOST_TEST_DATA_DIR) / "../../../examples/editor").lexically_normal();

// Works on a copy of the example's tables and stages, so saving in a test leaves the project
// itself as it is. The copy is made in the constructor, before a test body asks for the store, and
// replaces files of the same name already in the folder.
class ExampleProjectTest : public SaveStageFixture {
 protected:
  ExampleProjectTest() {
    std::filesystem::copy(kProject / "client/Assets/Data", folder(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  // A cell without an integer gives -1, so no empty optional is read.
  static int Int(const ConfigRow& row, std::string_view key) { return row.GetInt(key).value_or(-1); }
};

TEST_F(ExampleProjectTest, TablesReferToRowsThatExist) {
  MapEditorDataManger& store = Store();
  EXPECT_GE(store.GetBlockDatas().size(), 5u);
  for (const auto& [id, kind] : store.GetBlockDatas()) {
    // Both checkerboard variants of a kind must themselves be kinds in the table.
    EXPECT_NE(store.GetBlockInfo(Int(kind, "A")), nullptr) << id;
    EXPECT_NE(store.GetBlockInfo(Int(kind, "B")), nullptr) << id;
    // Asks only whether the cell holds an integer; a value of 0 passes too.
    EXPECT_TRUE(kind.GetInt("GouBian")) << id;
  }
  EXPECT_NE(store.GetBlockInfo(MapEditorDataManger::kDesignBlock), nullptr);
  ASSERT_TRUE(store.IsContainsPlant(MapEditorDataManger::kFallbackItem));
  int chests = 0, boxes = 0;
  for (const auto& [id, item] : store.GetPlantDatas()) {
    const int type = Int(item, "Type");
    EXPECT_NE(store.GetPlantTypeInfo(type), nullptr) << id;
    if (type == MapEditorDataManger::kBoxType) ++boxes;
    if (type != MapEditorDataManger::kChestType) continue;
    ++chests;
    // The list has one element: it copies the cell into a string that the loop below cuts at its
    // bars.
    for (const std::string& drop : {std::string(item.Get("Must_Drop"))}) {
      std::size_t start = 0;
      for (;;) {
        const std::size_t bar = drop.find('|', start);
        // For "1|2" the first pass takes "1" and moves start to 2; the second finds no bar, takes
        // the rest, "2", and leaves the loop. An empty cell still makes one pass, with an empty
        // text.
        const ConfigRow* list = store.GetChestDropInfo(
            NumberText::IntOrZero(drop.substr(start, bar == std::string::npos ? bar : bar - start)));
        ASSERT_NE(list, nullptr) << id;
        EXPECT_FALSE(list->Get("Drops").empty()) << id;
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
  }
  EXPECT_GE(chests, 1);
  EXPECT_GE(boxes, 1);
  EXPECT_GE(store.GetBasecampGroups().size(), 2u);
}

TEST_F(ExampleProjectTest, EveryStageLoadsOnTheCurrentLatticeButTheOldOne) {
  MapEditorDataManger& store = Store();
  const ConfigTable& stages = store.GetStageDatas();
  ASSERT_GE(stages.size(), 3u);
  EXPECT_TRUE(stages.Contains(MapEditorDataManger::DEF_ID_STAGE_MAIN));
  const MapLattice lattice;
  for (const auto& [id, stage] : stages) {
    SCOPED_TRACE(id);
    const std::optional<StageFile> file = store.ReadStageFile(id);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->rows().empty());
    const int size = Int(stage, "Size");
    int onLattice = 0;
    for (const StageFile::Row& row : file->rows()) {
      EXPECT_NE(store.GetBlockInfo(row.blockID), nullptr);
      // A row is on the lattice when the key stored in the file equals the one computed from stage
      // size and cell indices.
      if (lattice.CellKey(size, row.xIndex, row.yIndex) == row.key) ++onLattice;
    }
    const bool old = id == 200003;
    // All or nothing: each row of a current stage must match, and not a single one of stage
    // 200003, so a change to the lattice formula shows up here.
    EXPECT_EQ(onLattice, old ? 0 : static_cast<int>(file->rows().size()));
    EXPECT_FALSE(file->figures().empty());
  }
}

// The blocks of a stage file as the grid would hand them to a save, the outline masks taken
// from the file.
StageSnapshot SnapshotOf(const std::filesystem::path& path) {
  // A source that ignores the name it is asked for and hands out the one file as UTF-8.
  struct Source : data::DataConfigSource {
    std::filesystem::path file;
    std::optional<Table> Load(std::string_view) override {
      return Table{file.string(), data::FileBytes::Read(file), data::TextEncoding::Utf8};
    }
  } source;
  // The path has to be set before CreateDataConfig, which gets its table through Load.
  source.file = path;
  const data::DataConfig config = data::DataConfig::CreateDataConfig("stage", source);
  StageSnapshot stage;
  for (std::int64_t i = 0; i < config.GetCount(); ++i) {
    const data::DataConfig::Texts p = config.GetFullDataByIndex(i);
    // Each column takes two entries, the cell's text being the second: column 3, the block ID, is
    // p[7].
    const auto cell = [&](int k) { return p[static_cast<std::size_t>(k) * 2 + 1]; };
    StageSnapshot::Block b;
    b.index = NumberText::IntOrZero(cell(0));
    b.x = cell(1);
    b.y = cell(2);
    // Joined from the texts as they stand in the file, so no number is reformatted: "1.5" and "-2"
    // give "1.5_-2".
    b.key = b.x + "_" + b.y;
    b.blockID = NumberText::IntOrZero(cell(3));
    b.blockGroup = NumberText::IntOrZero(cell(4));
    b.blockState = NumberText::IntOrZero(cell(5));
    b.blockHP = NumberText::IntOrZero(cell(6));
    b.blockEdge = NumberText::IntOrZero(cell(8));
    b.blockLock = NumberText::IntOrZero(cell(9));
    b.blockPlus = cell(10);
    b.blockItemPlus = cell(11);
    // XIndex is the row and YIndex the column.
    b.row = NumberText::IntOrZero(cell(12));
    b.column = NumberText::IntOrZero(cell(13));
    // Only a plant ID above 0 makes a figure, stored with its box ID under the block's key. This
    // must come before the block is moved into the list, since the move may empty its key.
    if (const int plant = NumberText::IntOrZero(cell(7)); plant > 0)
      stage.figures[b.key] = {plant, NumberText::IntOrZero(cell(14))};
    stage.blocks.push_back(std::move(b));
  }
  return stage;
}

TEST_F(ExampleProjectTest, SavingAStageUnchangedWritesItsFilesBackByteForByte) {
  MapEditorDataManger& store = Store();
  // Read once, before the first save, and compared after each one, so a save that disturbs another
  // stage's row is caught as well.
  const std::string table = Read(folder() / "20_stages.CSV");
  // An own copy of the rows, so the loop doesn't walk a container of the store while saves run.
  std::vector<std::pair<int, ConfigRow>> stages = store.GetStageDatas().rows();
  for (const auto& [id, row] : stages) {
    if (id == 200003) continue;  // laid out on an earlier lattice: saving moves it
    SCOPED_TRACE(id);
    const std::string stageText = Read(StagePath(id));
    StageSnapshot stage = SnapshotOf(StagePath(id));
    // Needs a number in CameraS for each stage saved here. Position 0, 0 must also match the
    // camera cells in the table, or the byte comparison fails.
    stage.camera = {0, 0, *NumberText::ParseNumber(row.Get("CameraS"))};
    ASSERT_TRUE(Saver().Save(std::string(row.Get("TempName")), id, Int(row, "Size"),
                             Int(row, "Section"), "dev01", stage));
    EXPECT_EQ(Read(StagePath(id)), stageText);
    EXPECT_EQ(Read(folder() / "20_stages.CSV"), table);
  }
}

}  // namespace
}  // namespace mapeditor
