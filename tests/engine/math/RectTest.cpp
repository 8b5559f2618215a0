/*
 * Checks the rectangle type, which is built from a corner and a size, and its tests for points and
 * for other rectangles.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Rect.h"

namespace {

using engine::Rect;
using engine::Vector2;

TEST(Rect, EdgesCentreAndSize) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.xMin(), 10.0f);
  EXPECT_EQ(r.yMin(), 20.0f);
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.yMax(), 60.0f);
  EXPECT_EQ(r.center(), Vector2(25, 40));
  EXPECT_EQ(r.size(), Vector2(30, 40));
  // MinMaxRect takes two corners instead of a size: 40 - 10 = 30 wide and 60 - 20 = 40 high.
  EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
  EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
}

TEST(Rect, ContainsIncludesMinEdgesOnly) {
  const Rect r{0, 0, 10, 5};
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{5, 2}, true},  {{0, 0}, true},       {{9.99f, 4.99f}, true}, {{10, 2}, false},
      {{5, 5}, false}, {{-0.01f, 2}, false}, {{5, -0.01f}, false},   {{0, 4.5f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.p), c.inside) << testing::PrintToString(c.p);
  }
  // Neighbours sharing an edge never both claim a point on it.
  const Rect left{0, 0, 10, 10};
  const Rect right{10, 0, 10, 10};
  // The point x = 10 belongs to the right rectangle only, so a row of tiles assigns it once.
  EXPECT_NE(left.Contains({10, 5}), right.Contains({10, 5}));
  // A negative width puts xMax at 3, below xMin at 5. No x can satisfy both limits, so the
  // rectangle is empty and is not flipped.
  EXPECT_FALSE(Rect(5, 5, -2, 3).Contains({4, 6}));
}

TEST(Rect, OverlapsNeedsSharedArea) {
  const Rect r{0, 0, 10, 10};
  struct Case {
    Rect other;
    bool overlaps;
  };
  // Touching along an edge is not an overlap, so the rows at x = 10 and y = 10 are false. Full
  // containment in either direction counts.
  const Case cases[] = {
      {{5, 5, 10, 10}, true}, {{2, 2, 1, 1}, true},       {{-5, -5, 30, 30}, true},
      {{10, 0, 5, 5}, false}, {{0, 10, 5, 5}, false},     {{11, 11, 2, 2}, false},
      {{-5, 4, 20, 2}, true}, {{9.9f, 9.9f, 1, 1}, true}, {{5, 5, -2, -2}, false},  // negative size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.other));
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
    // The answer must not depend on which rectangle asks.
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
  }
}

}  // namespace
