/*
 * Checks float colours, byte colours and the conversion between them. Conversion to bytes scales
 * by 255, rounds and clamps, which lets each byte value survive a trip through float and back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "MathTestUtil.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace {

using engine::Color;
using engine::Color32;

// A default colour is fully transparent, whereas leaving out alpha in the three-value form gives
// an opaque one.
TEST(Color, DefaultsAndConstants) {
  EXPECT_EQ(Color(), Color(0, 0, 0, 0));
  EXPECT_EQ(Color32(), Color32(0, 0, 0, 0));
  EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
  EXPECT_EQ(Color::White, Color(1, 1, 1, 1));
  EXPECT_EQ(Color::Black, Color(0, 0, 0, 1));
  EXPECT_EQ(Color::Red, Color(1, 0, 0, 1));
  EXPECT_EQ(Color::Green, Color(0, 1, 0, 1));
  EXPECT_EQ(Color::Blue, Color(0, 0, 1, 1));
  EXPECT_EQ(Color::Clear, Color(0, 0, 0, 0));
  EXPECT_NE(Color::Black, Color::Clear);
  EXPECT_NE(Color32(1, 2, 3, 4), Color32(1, 2, 3, 5));
}

// Rounds to nearest instead of truncating: 0.499 × 255 = 127.2 gives 127, and 1.9 and 2.1 both
// give 2. NaN must become 0, since converting it straight to an integer is undefined in C++.
TEST(Color, ToBytesRoundsAndClamps) {
  struct Case {
    float in;
    std::uint8_t out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0, 0},        {1, 255},        {0.5f, 128},  // 127.5 rounds up
      {0.499f, 127}, {1.9f / 255, 2}, {2.1f / 255, 2}, {254.4f / 255, 254}, {254.6f / 255, 255},
      {-0.3f, 0},    {1.7f, 255},     {nan, 0},        {inf, 255},          {-inf, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The input goes through red and alpha, while green and blue stay at the two ends to expose
    // mixed-up channels.
    const Color32 got = Color32::FromColor({c.in, 0, 1, c.in});
    EXPECT_EQ(got, Color32(c.out, 0, 255, c.out));
  }
}

TEST(Color, EveryByteSurvivesARoundTrip) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    const Color32 c{b, static_cast<std::uint8_t>(255 - v), b, 7};
    EXPECT_EQ(Color32::FromColor(c.ToColor()), c) << v;
  }
  // 51 / 255 is 0.2.
  EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1));
}

// Factors outside 0 to 1 give the nearer endpoint. Alpha is blended like the other channels: black
// to white stays opaque, while clear to red is 0.5 halfway.
TEST(Color, LerpClampsAndHitsEndpoints) {
  const Color a{0.1f, 0.2f, 0.3f, 0.4f};
  const Color b{0.9f, 0.7f, 0.0f, 1.0f};
  EXPECT_EQ(Color::Lerp(a, b, 0), a);
  EXPECT_EQ(Color::Lerp(a, b, 1), b);
  EXPECT_EQ(Color::Lerp(a, b, 4), b);
  EXPECT_EQ(Color::Lerp(a, b, -4), a);
  const Color mid = Color::Lerp(Color::Black, Color::White, 0.25f);
  EXPECT_FLOAT_EQ(mid.r, 0.25f);
  EXPECT_FLOAT_EQ(mid.a, 1.0f);
  EXPECT_FLOAT_EQ(Color::Lerp(Color::Clear, Color::Red, 0.5f).a, 0.5f);
}

}  // namespace
