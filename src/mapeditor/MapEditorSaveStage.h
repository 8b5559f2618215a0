#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "mapeditor/BlockCounts.h"
#include "mapeditor/StageSnapshot.h"

namespace mapeditor {

// Saves a stage: its stage file "stages/{ID}.CSV", then its row of the stage table
// "20_stages.CSV", both in the configuration folder named by `path` ("dev01"). Each file is
// replaced through a temporary file and a rename, so a save stopped at any point leaves every
// file either old and whole or new and whole. Keeps no state between saves.
class MapEditorSaveStage : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorSaveStage";

  // Writes the stage file from the blocks of `stage` whose blockID is above 0, then the stage
  // table. Blocks without an index get the next numbers after the largest one, in row order,
  // written back into `stage`. False (logged) when a step failed; the steps before it stay
  // done.
  bool Save(std::string_view stageName, int stageID, int mapSize, int section,
            std::string_view path, StageSnapshot& stage);
  // Writes the stage table with the stage's row updated, or appended when the table lacks it.
  bool SaveToStage(std::string_view stageName, int stageID, int mapSize, int section,
                   const BlockCounts& counts, const StageSnapshot::Camera& camera,
                   std::string_view path);
  // Replaces a file with `text` as UTF-8 with a byte-order mark; false (logged) on failure.
  static bool WriteToFile(const std::filesystem::path& path, std::string_view text);

  // The configuration folder of a short name.
  static std::filesystem::path ConfigFolder(std::string_view path);
};

}  // namespace mapeditor
