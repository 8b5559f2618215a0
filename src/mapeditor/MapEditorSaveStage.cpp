/*
 * Writes a stage in two steps: first its own file with one row per non-empty block, then the stage
 * table with that stage's values put in. Save checks the texts and the table before it touches the
 * disk, builds the rows while counting blocks, and passes the counts to SaveToStage. Both files
 * start with five head lines taken from an existing file and go out through WriteToFile. After a
 * successful table write the held stage table is dropped, so that the next use reads the new one.
 */
#include "mapeditor/MapEditorSaveStage.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <vector>

#include "data/FileBytes.h"
#include "data/TextCodec.h"
#include "engine/log/Log.h"
#include "host/VelGlobal.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/StageFile.h"
#include "mapeditor/StageTableText.h"
#include "mapeditor/TextLines.h"

namespace mapeditor {
namespace {

// Leading lines copied unchanged: from the template for a stage file, from the present table for
// the stage table.
constexpr std::size_t kHeadLines = 5;

void AppendCell(std::string& text, std::string_view cell) {
  text.append(cell);
  text += ',';
}

void AppendCell(std::string& text, int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough and the error
  // code needs no test.
  char buffer[16];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, end);
  text += ',';
}

// Nothing quotes a cell: a comma or a line break inside one would shift or cut the row, so such
// a text stops the save before anything is written. Logged with the text.
bool FitsACell(std::string_view text) {
  // Other separators pass: "1;2" is accepted, "1,2" is refused.
  if (text.find_first_of(",\r\n") == std::string_view::npos) return true;
  engine::Log::Error("关卡未保存: 文本含有逗号或换行 = " + std::string(text));
  return false;
}

// The stage table is written back whole: one that did not read would lose every other stage.
bool StageTableRead(MapEditorDataManger& store) {
  if (store.IsStageTableRead()) return true;
  engine::Log::Error("关卡未保存: 关卡表读取失败 = 20_stages.CSV");
  return false;
}

std::string HeadText(const std::vector<std::string>& head) {
  std::string text;
  for (const std::string& line : head) text += line + "\n";
  return text;
}

}  // namespace

std::filesystem::path MapEditorSaveStage::ConfigFolder(std::string_view path) {
  return host::VelGlobal::DataConfigPathParam(path);
}

bool MapEditorSaveStage::Save(std::string_view stageName, int stageID, int mapSize, int section,
                              std::string_view path, StageSnapshot& stage) {
  // SaveToStage tests both again, but by then the stage file has been written. Testing here keeps
  // a refused save from replacing it.
  if (!FitsACell(stageName) || !StageTableRead(MapEditorDataManger::GetInstance(engine())))
    return false;
  for (const StageSnapshot::Block& block : stage.blocks) {
    // Empty cells get no row, so their texts cannot stop the save.
    if (block.blockID > 0 && !(FitsACell(block.x) && FitsACell(block.y) &&
                               FitsACell(block.blockPlus) && FitsACell(block.blockItemPlus)))
      return false;
  }
  const std::filesystem::path folder = ConfigFolder(path);
  const std::optional<std::vector<std::string>> head =
      TextLines::ReadHead(folder / "20_stages_template.CSV", kHeadLines);
  if (!head) return false;

  // Pointers into the snapshot, because the numbering below must reach the caller's blocks and not
  // copies.
  std::vector<StageSnapshot::Block*> blocks;
  blocks.reserve(stage.blocks.size());
  for (StageSnapshot::Block& block : stage.blocks)
    if (block.blockID > 0) blocks.push_back(&block);

  BlockCounts counts;
  int largest = 0;
  // The largest index has to be known before any new one is given, as a numbered block may come
  // after an unnumbered one.
  for (const StageSnapshot::Block* block : blocks) {
    counts.Add(block->blockState, block->blockGroup);
    largest = std::max(largest, block->index);
  }
  std::string text = HeadText(*head);
  // 64 bytes per row is an estimate that spares reallocations; longer rows still fit.
  text.reserve(text.size() + blocks.size() * 64);
  for (StageSnapshot::Block* block : blocks) {
    // Indexes 3, 0, 7, 0 become 3, 8, 7, 9. Numbers already given stay as they are, and the new
    // ones remain in the snapshot even if a later write fails.
    if (block->index == 0) block->index = ++largest;
    StageSnapshot::Figure figure;
    // A block without a figure is written with the values of a default Figure, so its row keeps
    // the same number of cells.
    if (const auto it = stage.figures.find(block->key); it != stage.figures.end())
      figure = it->second;
    // Cells are matched to columns by position, so this order has to agree with the template's
    // head lines. The row ends in a comma after the box ID.
    AppendCell(text, block->index);
    AppendCell(text, block->x);
    AppendCell(text, block->y);
    AppendCell(text, block->blockID);
    AppendCell(text, block->blockGroup);
    AppendCell(text, block->blockState);
    AppendCell(text, block->blockHP);
    AppendCell(text, figure.plantID);
    AppendCell(text, block->blockEdge);
    AppendCell(text, block->blockLock);
    AppendCell(text, block->blockPlus);
    AppendCell(text, block->blockItemPlus);
    AppendCell(text, block->row);
    AppendCell(text, block->column);
    AppendCell(text, figure.boxID);
    text += '\n';
  }

  const std::filesystem::path stageFile = folder / StageFile::FileName(stageID);
  std::error_code ec;
  std::filesystem::create_directories(stageFile.parent_path(), ec);  // WriteToFile reports
  if (!WriteToFile(stageFile, text)) return false;
  engine::Log::Info("配置文件生成完成 ");
  // The table is written last, so a failure there returns false with the new stage file already in
  // place.
  return SaveToStage(stageName, stageID, mapSize, section, counts, stage.camera, path);
}

bool MapEditorSaveStage::SaveToStage(std::string_view stageName, int stageID, int mapSize,
                                     int section, const BlockCounts& counts,
                                     const StageSnapshot::Camera& camera, std::string_view path) {
  MapEditorDataManger& store = MapEditorDataManger::GetInstance(engine());
  if (!FitsACell(stageName) || !StageTableRead(store)) return false;
  const std::filesystem::path tableFile = ConfigFolder(path) / "20_stages.CSV";
  // The head comes from the very file that is replaced below, so it has to be read before the
  // write.
  const std::optional<std::vector<std::string>> head = TextLines::ReadHead(tableFile, kHeadLines);
  if (!head) return false;
  StageTableText::Values values;
  values.stageID = stageID;
  values.name = stageName;
  values.mapSize = mapSize;
  values.section = section;
  values.cameraX = camera.x;
  values.cameraY = camera.y;
  values.cameraSize = camera.size;
  values.counts = counts;
  const std::string text = HeadText(*head) + StageTableText::Rows(store.GetStageDatas(), values);
  if (!WriteToFile(tableFile, text)) return false;
  // Reached after a successful write; a failed one keeps the held rows. The next GetStageDatas
  // reads the table again and sets lastStageID anew.
  store.CleanStageDatas();
  engine::Log::Info("配置文件生成完成 ");
  return true;
}

// Turns exceptions from encoding or writing into a logged false, so callers just test the result.
// The text goes out as UTF-8 with a byte order mark.
bool MapEditorSaveStage::WriteToFile(const std::filesystem::path& path, std::string_view text) {
  try {
    data::FileBytes::Write(path, data::TextCodec::Encode(text, data::TextEncoding::Utf8Bom));
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error("写入配置文件失败 = " + path.string() + " (" + e.what() + ")");
    return false;
  }
}

}  // namespace mapeditor
