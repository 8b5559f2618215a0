// Saving stages: the stage file, the stage table row, and what failures leave on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "LogCapture.h"
#include "SaveStageFixture.h"
#include "mapeditor/StageFile.h"

namespace mapeditor {
namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

class MapEditorSaveStageTest : public SaveStageFixture {
 protected:
  // Three blocks of a small stage and an empty cell; the second block has no index yet.
  StageSnapshot Stage() {
    StageSnapshot stage;
    stage.blocks.push_back(Block(4, "-15.08", "2.97", 300000, 0, 0));
    stage.blocks.push_back(Block(0, "-12.7", "3.49", 300001, 0, 1));
    stage.blocks.push_back(Block(0, "-14.11", "1.79", 0, 1, 0));  // empty: not written
    StageSnapshot::Block third = Block(2, "-11.73", "2.31", 300100, 1, 1);
    third.blockGroup = 510;
    third.blockState = 2;
    third.blockHP = 3;
    third.blockEdge = 0xFFFF;
    third.blockLock = 2;
    third.blockPlus = "5#a|b";
    third.blockItemPlus = "12000#c";
    stage.blocks.push_back(third);
    stage.figures["-15.08_2.97"] = {120100, 139300};
    stage.figures["-11.73_2.31"] = {120011, 0};
    stage.camera = {1.25, -3.5, 6};
    return stage;
  }
  std::string TableHead() const { return testsupport::TableFolder::Head(kTableKeys); }
};

TEST_F(MapEditorSaveStageTest, ANewStageGetsItsFileAndAnEighteenValueRow) {
  testsupport::LogCapture log;
  StageSnapshot stage = Stage();
  ASSERT_TRUE(Saver().Save("新关卡", 200002, 10, 3, "dev01", stage));

  EXPECT_EQ(Read(StagePath(200002)),
            std::string(kBom) + testsupport::TableFolder::Head(kStageKeys) +
                "4,-15.08,2.97,300000,0,1,0,120100,0,0,,,0,0,139300,\n"
                "5,-12.7,3.49,300001,0,1,0,0,0,0,,,0,1,0,\n"
                "2,-11.73,2.31,300100,510,2,3,120011,65535,2,5#a|b,12000#c,1,1,0,\n");
  // The new index stays with the block.
  EXPECT_EQ(stage.blocks[1].index, 5);
  EXPECT_EQ(stage.blocks[2].index, 0);

  // Counts: one active ungrouped (the first two are active and ungrouped: 2), valid 3, paid 1.
  EXPECT_EQ(Read(folder() / "20_stages.CSV"),
            std::string(kBom) + TableHead() +
                "200000,主城,0,0,0,20,0,0,0,0,0,5,,main,0,-1,0|0|0,-1,\n"
                "200001,第一关,1,0,0,10,1,0,0,1.5,-2,5,,s1,0,-1,3|3|0,-1,\n"
                "200002,新关卡,1,0,0,10,3,0,0,1.25,-3.5,6,,,0,-1,2|3|1,-1,\n");
  EXPECT_EQ(log.Messages(engine::LogType::Info),
            (std::vector<std::string>{"配置文件生成完成 ", "配置文件生成完成 "}));

  // The store forgot its table: the next read sees the new row last.
  MapEditorDataManger& store = MapEditorDataManger::GetInstance(engine());
  ASSERT_NE(store.GetStageInfo(200002), nullptr);
  EXPECT_EQ(store.lastStageID, 200002);
  EXPECT_EQ(store.GetStageInfo(200002)->Get("Blocks"), "2|3|1");
}

TEST_F(MapEditorSaveStageTest, ASecondSaveUpdatesTheRowInPlaceAndWritesTheSameFile) {
  StageSnapshot stage = Stage();
  ASSERT_TRUE(Saver().Save("新关卡", 200001, 12, 2, "dev01", stage));
  const std::string stageText = Read(StagePath(200001));
  const std::string table = Read(folder() / "20_stages.CSV");
  EXPECT_EQ(table, std::string(kBom) + TableHead() +
                       "200000,主城,0,0,0,20,0,0,0,0,0,5,,main,0,-1,0|0|0,-1,\n"
                       "200001,新关卡,1,0,0,12,2,0,0,1.25,-3.5,6,,s1,0,-1,2|3|1,-1,\n");

  ASSERT_TRUE(Saver().Save("新关卡", 200001, 12, 2, "dev01", stage));
  EXPECT_EQ(Read(StagePath(200001)), stageText);
  EXPECT_EQ(Read(folder() / "20_stages.CSV"), table);
}

TEST_F(MapEditorSaveStageTest, MissingColumnsAreAddedAndSkippedRowsAreNotWritten) {
  Write("20_stages.CSV", testsupport::TableFolder::Head("ID,TempName,Extra") +
                             "200001,one,keep\n"
                             "x,no id,1\n"
                             "200001,again,2\n"
                             "200003,three,3\n");
  StageSnapshot stage = Stage();
  ASSERT_TRUE(Saver().Save("一", 200001, 10, 1, "dev01", stage));
  EXPECT_EQ(Read(folder() / "20_stages.CSV"),
            std::string(kBom) + testsupport::TableFolder::Head("ID,TempName,Extra") +
                "200001,一,keep,10,1,1.25,-3.5,6,2|3|1,\n"
                "200003,three,3,\n");
}

// Loading what was saved and saving it again gives the same stage file, byte for byte.
TEST_F(MapEditorSaveStageTest, SavedStageReadsBackAndSavesIdentically) {
  StageSnapshot stage = Stage();
  ASSERT_TRUE(Saver().Save("新关卡", 200002, 10, 3, "dev01", stage));
  const std::string first = Read(StagePath(200002));

  std::optional<StageFile> file = Store().ReadStageFile(200002);
  ASSERT_TRUE(file);
  StageSnapshot again;
  for (const StageFile::Row& row : file->rows()) {
    StageSnapshot::Block b = Block(row.index, row.x, row.y, row.blockID, row.xIndex, row.yIndex);
    b.blockGroup = row.blockGroup;
    b.blockState = row.blockState;
    b.blockHP = row.blockHP;
    b.blockLock = row.lock.value_or(0);
    b.blockPlus = row.plus.value_or("");
    b.blockItemPlus = row.plusItem.value_or("");
    b.blockEdge = row.index == 2 ? 0xFFFF : 0;  // the mask is computed by the grid
    again.blocks.push_back(b);
  }
  for (const StageFile::Figure& f : file->figures()) again.figures[f.key] = {f.plantID, f.boxID};
  again.camera = stage.camera;
  ASSERT_TRUE(Saver().Save("新关卡", 200002, 10, 3, "dev01", again));
  EXPECT_EQ(Read(StagePath(200002)), first);
}

TEST_F(MapEditorSaveStageTest, FailuresStopAtTheirStepAndLeaveTheOldFilesWhole) {
  const std::filesystem::path tableTemp =
      folder() / ("20_stages.CSV.tmp" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool stageWritten;  // the new stage file is in place afterwards
    const char* logged;
  };
  const Case cases[] = {
      {"no template", [&] { std::filesystem::remove(folder() / "20_stages_template.CSV"); },
       false, "20_stages_template.CSV"},
      // The stage file is written before the table is read.
      {"no stage table", [&] { std::filesystem::remove(folder() / "20_stages.CSV"); }, true,
       "20_stages.CSV"},
      {"stages is no folder",
       [&] {
         std::filesystem::remove_all(folder() / "stages");
         Write("stages", "not a folder");
       },
       false, "stages/200001.CSV"},
      // The table's temporary file can't be made: the write fails after the stage file.
      {"table not writable", [&] { std::filesystem::create_directories(tableTemp); }, true,
       "写入配置文件失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder() / "stages");
    Write("stages/200001.CSV", "old stage");
    Write("20_stages_template.CSV", testsupport::TableFolder::Head(kStageKeys));
    Write("20_stages.CSV", testsupport::TableFolder::Head(kTableKeys) +
                               "200001,第一关,1,0,0,10,1,0,0,1.5,-2,5,,s1,0,-1,3|3|0,-1,\n");
    c.arrange();
    const std::string stageBefore = Read(StagePath(200001));
    const std::string tableBefore = Read(folder() / "20_stages.CSV");
    testsupport::LogCapture log;
    StageSnapshot stage = Stage();
    EXPECT_FALSE(Saver().Save("新", 200001, 10, 1, "dev01", stage));
    EXPECT_TRUE(log.Contains(c.logged));
    const std::string stageAfter = Read(StagePath(200001));
    if (c.stageWritten)
      EXPECT_NE(stageAfter.find("300000"), std::string::npos);
    else
      EXPECT_EQ(stageAfter, stageBefore);
    EXPECT_EQ(Read(folder() / "20_stages.CSV"), tableBefore);
    std::filesystem::remove_all(tableTemp);
  }
}

TEST_F(MapEditorSaveStageTest, ACommaOrLineBreakInACellStopsTheSaveBeforeAnyWrite) {
  Write("stages/200001.CSV", "old stage");
  const std::string oldTable = Read(folder() / "20_stages.CSV");
  for (const char* bad : {"a,b", "a\nb"}) {
    StageSnapshot stage = Stage();
    testsupport::LogCapture log;
    EXPECT_FALSE(Saver().Save(bad, 200001, 10, 1, "dev01", stage));
    stage.blocks[0].blockPlus = std::string("5#") + bad;
    EXPECT_FALSE(Saver().Save("ok", 200001, 10, 1, "dev01", stage));
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(Read(StagePath(200001)), std::string(kBom) + "old stage");
    EXPECT_EQ(Read(folder() / "20_stages.CSV"), oldTable);
  }
}

// A save killed while it writes the table: the new stage file is whole, the old table is
// whole, and no temporary file is left beside the stage file. The saving child blocks on a pipe
// made where the table's temporary file goes, and is killed there.
TEST_F(MapEditorSaveStageTest, ASaveKilledInTheMiddleLeavesEveryFileWhole) {
  Write("stages/200001.CSV", "old stage");
  const std::string oldTable = Read(folder() / "20_stages.CSV");
  Saver();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go = 0;
    ::close(ready[1]);
    if (::read(ready[0], &go, 1) != 1) ::_exit(3);
    StageSnapshot stage = Stage();
    Saver().Save("新", 200001, 10, 1, "dev01", stage);
    ::_exit(0);
  }
  ::close(ready[0]);
  const std::filesystem::path fifo =
      folder() / ("20_stages.CSV.tmp" + std::to_string(child));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::write(ready[1], "g", 1), 1);
  ::close(ready[1]);
  // Opening the reading end waits until the child opens the table's temporary file; the child
  // is killed there. Should the child end before, the writing end opened here frees the wait.
  std::atomic<bool> reaped{false};
  std::thread killer([&] {
    const int reader = ::open(fifo.c_str(), O_RDONLY);
    if (!reaped) ::kill(child, SIGKILL);
    if (reader >= 0) ::close(reader);
  });
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  reaped = true;
  if (!WIFSIGNALED(status)) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  killer.join();
  std::filesystem::remove(fifo);

  const std::string stageText = Read(StagePath(200001));
  EXPECT_EQ(stageText.rfind(kBom, 0), 0u);
  EXPECT_NE(stageText.find("2,-11.73,2.31,300100,510,2,3,120011,65535,2,5#a|b,12000#c,1,1,0,\n"),
            std::string::npos);
  EXPECT_EQ(Read(folder() / "20_stages.CSV"), oldTable);
  for (const auto& entry : std::filesystem::directory_iterator(folder() / "stages"))
    EXPECT_EQ(entry.path().filename(), "200001.CSV");
}

TEST_F(MapEditorSaveStageTest, WriteToFileReplacesTheFileWithMarkedUtf8) {
  const std::filesystem::path path = folder() / "x.CSV";
  Write("x.CSV", "old");
  EXPECT_TRUE(MapEditorSaveStage::WriteToFile(path, "新\n"));
  EXPECT_EQ(Read(path), std::string(kBom) + "新\n");
  testsupport::LogCapture log;
  EXPECT_FALSE(MapEditorSaveStage::WriteToFile(path, "\xFF bad"));
  EXPECT_EQ(Read(path), std::string(kBom) + "新\n");
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace mapeditor
