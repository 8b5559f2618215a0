/*
 * Checks how rows of plus events become the text of one of two lists chosen by the second argument
 * of Collect, and how unusable rows are dropped. Entries with the same id join with "|" into one
 * "id#names" group, and ";" separates the groups.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "mapeditor/PlusEventRows.h"

namespace {

using mapeditor::PlusEventRow;
using mapeditor::PlusEventRows;

TEST(PlusEventRowsTest, RowsSortIntoTheTwoListsAndRepeatedIdsJoin) {
  const std::vector<PlusEventRow> rows = {
      {"event_100000", 2, "5", "a"},     {"event_100001", 2, "12000", "c"},
      {"event_100002", 2, "5", "b"},     {"event_100003", 2, "7", "x|"},
      {"event_100004", 2, "7", "y"},     {"event_100005", 2, "chest", "d"},
      {"event_100006", 2, "9999", "e"},  {"event_100007", 2, "10000", "f"},
  };
  // Ids up to 9999 land in list 0, while 10000, 12000 and the non-numeric "chest" land in list 1.
  // The groups keep first-seen order, and "x|" joined with "y" gives "x|y", not "x||y".
  EXPECT_EQ(PlusEventRows::Collect(rows, 0), "5#a|b;7#x|y;9999#e");
  EXPECT_EQ(PlusEventRows::Collect(rows, 1), "12000#c;chest#d;10000#f");
}

TEST(PlusEventRowsTest, BrokenAndEmptyRowsAreLoggedAndSkipped) {
  testsupport::LogCapture log;
  const std::vector<PlusEventRow> rows = {
      {"event_100000", 1, "5", "a"},
      {"event_100001", 2, "", "b"},
      {"event_100002", 2, "6", ""},
      {"event_100003", 2, "8", "a,b"},  // a comma would break the stage file's row
      {"event_100004", 2, "9", "ok"},
  };
  EXPECT_EQ(PlusEventRows::Collect(rows, 0), "9#ok");
  EXPECT_TRUE(log.Contains("###### plus uiInput err event_100000"));
  EXPECT_TRUE(log.Contains("****** ignore plus empty event_100001 = :b"));
  EXPECT_TRUE(log.Contains("****** ignore plus empty event_100002 = 6:"));
  EXPECT_TRUE(log.Contains("event_100003"));
  EXPECT_EQ(PlusEventRows::Collect({}, 1), "");
}

}  // namespace
