#include <gtest/gtest.h>

#include "devtools/debugger/Breakpoints.h"

namespace {

using devtools::Breakpoints;

std::vector<Breakpoints::Breakpoint> At(std::initializer_list<int> lines) {
  std::vector<Breakpoints::Breakpoint> list;
  int id = 0;
  for (int line : lines) list.push_back({.id = ++id, .requested = line});
  return list;
}

// A file: a main chunk with code on 1, 2, 4 and 9; a function on lines 4 to 9 with code on 5, 6
// and 9; a closure inside it, on 6 to 8, found later.
TEST(Breakpoints, LinesWithoutCodeMoveWithinTheirFunctionOnceItsLinesAreKnown) {
  Breakpoints b;
  const auto& placed = b.Set("/p/a.lua", At({5, 3, 7, 12}));
  for (const auto& bp : placed) EXPECT_FALSE(bp.verified);
  b.AddFunction("/p/a.lua", 0, 0, {1, 2, 4, 9});
  // The main chunk alone places nothing beyond its own lines: 3 and 7 may lie in a function of
  // its own not found yet.
  EXPECT_FALSE(b.Of("/p/a.lua")[1].verified);
  b.AddFunction("/p/a.lua", 4, 9, {5, 6, 9});
  EXPECT_TRUE(b.Of("/p/a.lua")[0].verified);
  EXPECT_EQ(b.Of("/p/a.lua")[2].line, 9);  // in the function: its next line with code
  const auto changed = b.Searched();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].second->id, 2);
  EXPECT_EQ(changed[0].second->line, 4);  // in the main chunk now that it is searched
  EXPECT_FALSE(b.Of("/p/a.lua")[3].verified);  // after the last line
  b.AddFunction("/p/a.lua", 6, 8, {7, 8});
  EXPECT_EQ(b.Of("/p/a.lua")[2].line, 7);  // the closure holds it after all
  EXPECT_EQ(b.At("/p/a.lua", 7)->id, 3);
  EXPECT_EQ(b.At("/p/a.lua", 6), nullptr);
}

}  // namespace
