#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataConfigSource.h"

namespace mapeditor {

class ConfigTable;

// A stage file "stages/{ID}.CSV" as read for loading onto the grid: one row per block, in file
// order, each under the position key made from its X and Y texts as they stand.
class StageFile {
 public:
  struct Row {
    std::string key;  // X + "_" + Y
    std::string x;
    std::string y;
    int index = 0;  // "ID"
    int blockID = 0;
    int blockGroup = 0;
    int blockState = 0;
    int blockHP = 0;
    int plantID = 0;
    int xIndex = 0;  // grid row
    int yIndex = 0;  // grid column
    int boxID = 0;   // 0 when missing or not an integer
    // Left out when the file has no such column: the block keeps its value.
    std::optional<int> lock;
    std::optional<std::string> plus;
    std::optional<std::string> plusItem;
  };
  // A figure the file places: the row's item, when "12_item.CSV" holds it, with its box.
  struct Figure {
    std::string key;
    int plantID = 0;
    int boxID = 0;
  };

  static std::string FileName(int stageID) { return "stages/" + std::to_string(stageID) + ".CSV"; }

  // Reads and checks the stage file. Nothing, with the reason logged, when the file can't be
  // had or decoded, its keys line repeats a key, a row lacks a column or integer it needs, or
  // two rows share one position key.
  static std::optional<StageFile> Read(data::DataConfigSource& source, int stageID,
                                       const ConfigTable& items);

  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<Figure>& figures() const { return figures_; }
  // The row under a position key, or null.
  const Row* Find(const std::string& key) const;
  // The first row, in file order, for grid row i and column j (the match of rows laid out on an
  // earlier lattice), or null.
  const Row* FindByIndex(int i, int j) const;

 private:
  std::vector<Row> rows_;
  std::unordered_map<std::string, std::size_t> byKey_;
  std::vector<Figure> figures_;
};

}  // namespace mapeditor
