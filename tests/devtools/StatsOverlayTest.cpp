#include <gtest/gtest.h>

#include "devtools/overlay/StatsOverlay.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace {

engine::Color32 Pixel(const engine::Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The overlay over a grey frame: its panel, a bar a frame (green, red past 30 fps) growing with
// the frame time, the 60 fps line, and its numbers.
TEST(StatsOverlay, DrawsTheFrameTimesOverTheFrame) {
  const auto renderer = engine::SdlRenderer::CreateHeadless(320, 180);
  ASSERT_NE(renderer, nullptr);
  devtools::StatsOverlay overlay;
  for (int i = 0; i < 119; ++i) overlay.NoteFrame(10);
  overlay.NoteFrame(40);  // the newest, at the right end
  renderer->BeginFrame(320, 180);
  renderer->Clear({128, 128, 128, 255});
  overlay.Draw(*renderer, 300 * 1024);
  engine::Image image;
  ASSERT_TRUE(renderer->ReadPixels(image));
  // Graph bottom at y 72, 60 px for 50 ms: a 10 ms bar is 12 px high, a 40 ms one 48 px.
  const engine::Color32 green = Pixel(image, 20, 66);
  EXPECT_GT(green.g, 150);
  EXPECT_LT(green.r, 150);
  const engine::Color32 aboveGreen = Pixel(image, 20, 50);
  EXPECT_LT(aboveGreen.g, 100);  // the panel
  const engine::Color32 red = Pixel(image, 253, 30);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 120);
  // The 60 fps line, 20 px up, across the graph.
  const engine::Color32 line = Pixel(image, 100, 52);
  EXPECT_GT(line.r, 150);
  EXPECT_GT(line.b, 150);
  // Outside the panel the frame is untouched.
  const engine::Color32 outside = Pixel(image, 300, 150);
  EXPECT_EQ(outside.r, 128);
  // Some text pixels in the rows below the graph.
  int lit = 0;
  for (int y = 80; y < 112; ++y)
    for (int x = 10; x < 250; ++x) lit += Pixel(image, x, y).r > 200 ? 1 : 0;
  EXPECT_GT(lit, 100);
}

}  // namespace
