/*
 * Converts grid cells and grid lines to positions on an oblique lattice centred on the origin. The
 * arithmetic stays in whole lattice units up to a final division by unitScale, so object positions
 * and position keys derive from the same integers.
 */
#include "mapeditor/MapLattice.h"

#include "mapeditor/PositionKey.h"

namespace mapeditor {

// With the default units, cell (0, 0) of a 2x2 map gives x = 167 - 335 = -168 and y = 52 + 66 - 85
// = 33. On a 4x4 map the same point belongs to cell (1, 1), one ring further in.
std::pair<int, int> MapLattice::CellPoint(int mapSize, int row, int column) const {
  const int x =
      unitVerticalX * row + unitHorizontalX * column + unitSizeX / 2 - (mapSize * unitSizeX) / 2;
  const int y = unitHorizontalY - unitVerticalY * row + unitHorizontalY * column +
                (mapSize * unitNextY) / 2 - unitSizeY / 2;
  return {x, y};
}

engine::Vector3 MapLattice::CellPosition(int mapSize, int row, int column) const {
  const auto [x, y] = CellPoint(mapSize, row, column);
  // A double scale keeps the fraction: -168 becomes -1.68, where integer division would give -1.
  const double scale = unitScale;
  return {static_cast<float>(x / scale), static_cast<float>(y / scale),
          static_cast<float>(y / (scale * 10) + x / (scale * 1000))};
}

std::string MapLattice::CellKey(int mapSize, int row, int column) const {
  const auto [x, y] = CellPoint(mapSize, row, column);
  const double scale = unitScale;
  return PositionKey::Make(x / scale, y / scale);
}

std::pair<engine::Vector3, engine::Vector3> MapLattice::LatticeLine(int mapSize, int k,
                                                                    bool second) const {
  const int x0 = -(mapSize * unitSizeX) / 2;
  const int y0 = (mapSize * unitNextY) / 2;
  const int rowX = unitVerticalX;
  const int rowY = -unitVerticalY;
  const int colX = unitHorizontalX;
  const int colY = unitHorizontalY;
  // Line one of k starts k rows down and runs along the columns; line two the other way.
  const int stepX = second ? colX : rowX;
  // With mapSize 2 and k = 1, line one runs from (-238, -52) to (238, 52) before scaling.
  const int stepY = second ? colY : rowY;
  const int runX = second ? rowX : colX;
  const int runY = second ? rowY : colY;
  const int ax = x0 + k * stepX;
  const int ay = y0 + k * stepY;
  const int bx = ax + mapSize * runX;
  const int by = ay + mapSize * runY;
  const float s = static_cast<float>(unitScale);
  return {{ax / s, ay / s, -100}, {bx / s, by / s, -100}};
}

}  // namespace mapeditor
