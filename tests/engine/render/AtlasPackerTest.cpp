/*
 * Tests the packer that places rectangles of given sizes in one image. Successful layouts go
 * through ExpectPlacedApart, which checks them by geometry and not against fixed positions, so the
 * packing method may change freely. Failures are told by an empty result and a message in the
 * error string.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/render/AtlasPacker.h"

namespace {

using engine::AtlasPacker;
using Sizes = std::vector<AtlasPacker::Size>;

// Every rectangle lies inside the image with its padding, and no two padded rectangles overlap.
void ExpectPlacedApart(const Sizes& sizes, const AtlasPacker::Layout& layout, int padding) {
  // Must stop on a mismatch, as the loop uses one index for both lists: position i belongs to size
  // i.
  ASSERT_EQ(layout.positions.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto p = layout.positions[i];
    EXPECT_GE(p.x, padding) << i;
    EXPECT_GE(p.y, padding) << i;
    EXPECT_LE(p.x + sizes[i].w + padding, layout.width) << i;
    EXPECT_LE(p.y + sizes[i].h + padding, layout.height) << i;
    for (std::size_t j = 0; j < i; ++j) {
      const auto q = layout.positions[j];
      // Each rectangle has its own padding, so neighbours stand two paddings apart. With padding
      // 2, one 10 wide at x 2 ends at 14, and the next may start at 16.
      const bool apart = p.x + sizes[i].w + padding <= q.x - padding ||
                         q.x + sizes[j].w + padding <= p.x - padding ||
                         p.y + sizes[i].h + padding <= q.y - padding ||
                         q.y + sizes[j].h + padding <= p.y - padding;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
}

TEST(AtlasPackerTest, PlacesEveryRectangleWithoutOverlap) {
  // The fixed seed gives the same 200 sizes, 1 to 90 on each side, on every run.
  std::mt19937 random(7);
  Sizes mixed;
  for (int i = 0; i < 200; ++i)
    mixed.push_back({int(random() % 90) + 1, int(random() % 90) + 1});
  const struct {
    const char* what;
    Sizes sizes;
    int padding;
  } cases[] = {
      {"one", {{10, 20}}, 2},
      {"same sizes", Sizes(64, {32, 32}), 2},
      {"a wide one and small ones", {{500, 4}, {3, 3}, {3, 3}, {8, 60}}, 1},
      {"mixed", mixed, 2},
      {"no padding", mixed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto layout = AtlasPacker::Pack(c.sizes, c.padding, 4096, error);
    ASSERT_TRUE(layout) << error;
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296.
    EXPECT_EQ(layout->width & (layout->width - 1), 0) << "width is a power of two";
    ExpectPlacedApart(c.sizes, *layout, c.padding);
  }
  // The shelves fill the image well: the mixed set takes less than twice its area.
  std::string error;
  const auto layout = AtlasPacker::Pack(mixed, 0, 4096, error);
  double area = 0;
  for (const auto& s : mixed) area += double(s.w) * s.h;
  EXPECT_LT(double(layout->width) * layout->height, 2 * area);
}

// The limit is 128 with padding 2. A width of 126 needs 130 with both sides, and 30 by 30 squares
// take 34 each, so only nine of the forty would fit in a three by three grid.
TEST(AtlasPackerTest, RefusesWhatCannotFit) {
  const struct {
    const char* what;
    Sizes sizes;
    const char* error;
  } cases[] = {
      {"empty image", {{4, 4}, {0, 3}}, "of no size"},
      {"too wide", {{126, 4}}, "wider than the 128 pixels"},
      {"too many", Sizes(40, {30, 30}), "do not fit in an atlas of 128x128"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AtlasPacker::Pack(c.sizes, 2, 128, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // An empty list is no failure: it gives an image of at least one pixel each way.
  const auto none = AtlasPacker::Pack({}, 2, 128, error);
  ASSERT_TRUE(none) << error;
  EXPECT_GE(none->width, 1);
  EXPECT_GE(none->height, 1);
}

}  // namespace
