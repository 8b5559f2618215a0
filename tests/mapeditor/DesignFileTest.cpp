// Design files: a stage shape as a plain grid of integers.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "mapeditor/DesignFile.h"

namespace mapeditor {
namespace {

class DesignFileTest : public ::testing::Test {
 protected:
  std::optional<DesignFile> Design(const std::string& text) {
    testsupport::TempDir::Write(dir_ / "__design.CSV", text);
    return DesignFile::Read(dir_ / "__design.CSV");
  }
  testsupport::TempDir dir_;
};

TEST_F(DesignFileTest, CellsByLineAndPositionWithEmptyCellsZero) {
  const std::optional<DesignFile> design = Design("\xEF\xBB\xBF" "1,,0\r\n0,2,130501,,1\n1\n");
  ASSERT_TRUE(design);
  const std::vector<std::vector<int>> expected = {{1, 0, 0}, {0, 2, 130501, 0, 1}, {1}};
  EXPECT_EQ(design->cells(), expected);
  // Three lines, five cells in the second: size 5 rounded up to 6.
  EXPECT_EQ(design->MapSize(), 6);
}

TEST_F(DesignFileTest, MapSizeIsTheLargerSideRoundedUpToEven) {
  struct Case {
    const char* text;
    int size;
  };
  const Case cases[] = {
      {"1\n1\n1\n1\n", 4},     // four lines of one cell
      {"1,1\n1,1,1,1,1,1,1\n", 8},
      {"1,1,1\n", 4},          // one line: its own cells
      {"", 0},
      {"1,1\n1,1\n\n\n\n", 6},  // empty lines count as lines
  };
  for (const Case& c : cases) {
    const std::optional<DesignFile> design = Design(c.text);
    ASSERT_TRUE(design) << c.text;
    EXPECT_EQ(design->MapSize(), c.size) << c.text;
  }
}

TEST_F(DesignFileTest, ACellThatIsNoIntegerOrAMissingFileIsNoDesign) {
  testsupport::LogCapture log;
  EXPECT_FALSE(Design("1,1\n1,x\n"));
  EXPECT_TRUE(log.Contains("line 2, cell 2: x is no integer"));
  EXPECT_FALSE(DesignFile::Read(dir_ / "none.CSV"));
  EXPECT_TRUE(log.Contains("none.CSV"));
}

}  // namespace
}  // namespace mapeditor
