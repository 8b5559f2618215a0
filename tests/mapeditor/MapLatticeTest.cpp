/*
 * Pins the geometry of the map's slanted grid: cell centres, the text keys made from them and the
 * lines between cells. Points are whole hundredths of a unit, while positions and lines are in
 * units. One column moves a cell by (238, 52) and one row by (97, -118), which is enough to work
 * out the expected numbers by hand.
 */
#include <gtest/gtest.h>

#include "mapeditor/MapLattice.h"

namespace mapeditortest {
namespace {

using mapeditor::MapLattice;

TEST(MapLatticeTest, CellsSitWhereTheLatticePutsThem) {
  const MapLattice lattice;
  struct Case {
    int mapSize, row, column;
    int x, y;
    const char* key;
  };
  // For size 10, cell (9, 9) lies 9 * (238 + 97) = 3015 right of the first: -1508 + 3015 = 1507.
  // Keys drop trailing zeros, so -1270 becomes -12.7.
  const Case cases[] = {
      {10, 0, 0, -1508, 297, "-15.08_2.97"},
      {10, 1, 0, -1411, 179, "-14.11_1.79"},
      {10, 0, 1, -1270, 349, "-12.7_3.49"},
      {10, 9, 9, 1507, -297, "15.07_-2.97"},
      // Odd sizes: the halves cut toward zero.
      {11, 0, 0, -1675, 330, "-16.75_3.3"},
      {1, 0, 0, 0, 0, "0_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const auto [x, y] = lattice.CellPoint(c.mapSize, c.row, c.column);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(lattice.CellKey(c.mapSize, c.row, c.column), c.key);
  }
  const engine::Vector3 p = lattice.CellPosition(10, 0, 0);
  EXPECT_FLOAT_EQ(p.x, -15.08f);
  EXPECT_FLOAT_EQ(p.y, 2.97f);
  // Depth follows from the position: 2.97 / 10 plus -15.08 / 1000.
  EXPECT_FLOAT_EQ(p.z, 0.297f - 0.01508f);
}

TEST(MapLatticeTest, GrowingByAnEvenNumberKeepsEveryKeyAndAnOddNumberNone) {
  const MapLattice lattice;
  for (int from : {10, 11}) {
    for (int d : {2, 4}) {
      // The grid grows by d / 2 on each side, so cell (0, 0) of size 10 is cell (1, 1) of size 12,
      // both at x -1508.
      for (int i = 0; i < from; ++i)
        for (int j = 0; j < from; ++j)
          ASSERT_EQ(lattice.CellKey(from, i, j), lattice.CellKey(from + d, i + d / 2, j + d / 2))
              << from << " + " << d << " at " << i << "," << j;
    }
  }
  EXPECT_NE(lattice.CellKey(10, 0, 0), lattice.CellKey(11, 0, 0));
  // An odd step shifts the centres by half a cell: x is -1508 in size 10 but -1340 here.
  EXPECT_NE(lattice.CellKey(10, 0, 0), lattice.CellKey(11, 1, 1));
}

TEST(MapLatticeTest, LatticeLinesFrameTheCells) {
  const MapLattice lattice;
  // Line one of 0 runs along the top row's upper edge; line two of 0 down the first column.
  const auto [a, b] = lattice.LatticeLine(10, 0, false);
  EXPECT_FLOAT_EQ(a.x, -16.75f);
  EXPECT_FLOAT_EQ(a.y, 3.3f);
  EXPECT_FLOAT_EQ(a.z, -100);
  EXPECT_FLOAT_EQ(b.x, -16.75f + 23.8f);
  EXPECT_FLOAT_EQ(b.y, 3.3f + 5.2f);
  const auto [c, d] = lattice.LatticeLine(10, 10, true);
  EXPECT_FLOAT_EQ(c.x, -16.75f + 23.8f);
  EXPECT_FLOAT_EQ(c.y, 3.3f + 5.2f);
  EXPECT_FLOAT_EQ(d.x, -16.75f + 23.8f + 9.7f);
  EXPECT_FLOAT_EQ(d.y, 3.3f + 5.2f - 11.8f);
  // A cell's centre lies halfway across the parallelogram its four lines make.
  const auto [x, y] = lattice.CellPoint(10, 0, 0);
  // The exact centre is -16.75 + 1.675 = -15.075 while the cell point gives -15.08, so the
  // tolerance has to cover the rounding to hundredths.
  EXPECT_NEAR(x / 100.0, a.x + (2.38 + 0.97) / 2, 0.01);
  EXPECT_NEAR(y / 100.0, a.y + (0.52 - 1.18) / 2, 0.01);
}

}  // namespace
}  // namespace mapeditortest
