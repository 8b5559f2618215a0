#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Engine;
}

namespace mapeditor {

// The rows of the data store as the grid reads them.
class EditorTables {
 public:
  using Row = std::map<std::string, std::string, std::less<>>;
  // Rows by ID, or null when the table has none.
  static const Row* Block(engine::Engine& engine, int blockID);
  // The item's row, or that of the stand-in item when the table lacks it.
  static const Row* Plant(engine::Engine& engine, int plantID);
  static const Row* PlantType(engine::Engine& engine, int typeID);
  static const Row* ChestDrop(engine::Engine& engine, int dropID);
  // A decimal integer filling the whole text, else `fallback`.
  static int ToInt(std::string_view text, int fallback);
  // The cell of a column, "" without it.
  static std::string Cell(const Row& row, std::string_view column);
  // The cell as a decimal integer; `fallback` when missing or not an integer.
  static int Int(const Row& row, std::string_view column, int fallback);
  // Whether the row has the column.
  static bool Has(const Row& row, std::string_view column);
  // The vectors of a vector list text.
  static std::vector<engine::Vector3> Vectors(std::string_view text);
  // An outline piece's path: {0} of the format replaced by the piece number.
  static std::string FormatPiece(std::string_view format, int piece);
};

}  // namespace mapeditor
