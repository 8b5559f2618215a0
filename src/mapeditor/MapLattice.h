#pragma once

#include <string>
#include <utility>

#include "engine/math/Vector3.h"

namespace mapeditor {

// A cell of the grid by row and column.
struct GridCell {
  int row = 0;
  int column = 0;
  auto operator<=>(const GridCell&) const = default;
};

// The oblique lattice the grid lies on, in whole lattice units (a world unit is `unitScale`
// of them). Stepping one column moves (unitHorizontalX, unitHorizontalY), one row
// (unitVerticalX, -unitVerticalY). Divisions are integer divisions that cut toward zero, so that
// the cells of a map grown by an even number land exactly on the old ones.
struct MapLattice {
  int unitHorizontalX = 238;
  int unitHorizontalY = 52;
  int unitVerticalX = 97;
  int unitVerticalY = 118;
  int unitSizeX = 335;
  int unitSizeY = 170;
  int unitNextY = 66;
  int unitScale = 100;

  // The lattice point of cell (row, column) on a map of mapSize x mapSize cells.
  std::pair<int, int> CellPoint(int mapSize, int row, int column) const;
  // Where the cell's object stands: lattice point / unitScale, depth following y, then x.
  engine::Vector3 CellPosition(int mapSize, int row, int column) const;
  // The cell's position key ("x_y" of its world position in the number text of stage files).
  std::string CellKey(int mapSize, int row, int column) const;
  // Line `second` (false: line one, true: line two) of number k, 0..mapSize, at depth -100.
  std::pair<engine::Vector3, engine::Vector3> LatticeLine(int mapSize, int k, bool second) const;
};

}  // namespace mapeditor
