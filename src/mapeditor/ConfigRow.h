#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mapeditor {

// One row of a config table: its cells under their column keys, in keys-line order. Rows are
// a score of cells, so lookups walk them.
class ConfigRow {
 public:
  using Cell = std::pair<std::string, std::string>;

  ConfigRow() = default;
  explicit ConfigRow(std::vector<Cell> cells) : cells_(std::move(cells)) {}

  // The cell under `key` (the first, should the keys line repeat it), or null.
  const std::string* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The cell text; "" when the row has no such column.
  std::string_view Get(std::string_view key) const;
  // The cell as a decimal integer; nothing when missing or not an integer.
  std::optional<int> GetInt(std::string_view key) const;
  // Sets the cell under `key`; a new column goes to the end of the row.
  void Set(std::string_view key, std::string value);

  const std::vector<Cell>& cells() const { return cells_; }

 private:
  std::vector<Cell> cells_;
};

}  // namespace mapeditor
