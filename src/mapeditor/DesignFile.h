#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace mapeditor {

// A design file "__design.CSV": a stage shape as a plain grid without header lines. Line r is
// grid row r, its comma-separated cell c grid column c; a cell holds an integer, empty for 0
// (0 leaves the cell alone, 1 or more paints the design block kind, 2 or more also places the
// item of that ID).
class DesignFile {
 public:
  // Nothing (logged) when the file can't be read or a cell is no integer.
  static std::optional<DesignFile> Read(const std::filesystem::path& path);

  const std::vector<std::vector<int>>& cells() const { return cells_; }
  // The larger of the number of lines and the number of cells of the second line (of the first
  // when there is no second), rounded up to an even number.
  int MapSize() const;

 private:
  std::vector<std::vector<int>> cells_;
};

}  // namespace mapeditor
