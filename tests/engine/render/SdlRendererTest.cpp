// The SDL backend's headless target drawn straight, without a scene: what a textured quad puts on
// the pixels, whichever corner its triangles start at.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/RenderVertex.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace {

using engine::RenderVertex;

// A 4 x 64 texture whose row n has the grey level n.
std::shared_ptr<engine::Texture2D> RowTexture() {
  std::vector<std::uint8_t> rgba(4 * 64 * 4, 255);
  for (int row = 0; row < 64; ++row)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) rgba[static_cast<std::size_t>((row * 4 + x) * 4 + c)] = row;
  return engine::Texture2D::Create(4, 64, std::move(rgba));
}

RenderVertex Corner(float x, float y, float u, float v) {
  RenderVertex vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.u = u;
  vertex.v = v;
  return vertex;
}

// Rows 22 to 33 of the texture, one to one, onto pixel rows 2 to 13 (a glyph of an atlas page).
// The software target draws such a quad as a blit; started at another corner than the top left
// it drew one row twice and lost the last.
TEST(SdlRendererTest, AQuadShowsEveryTextureRowOnceWhicheverCornerItStartsAt) {
  const auto texture = RowTexture();
  const float top = 22.0f / 64;
  const float bottom = 34.0f / 64;
  // Top left, top right, bottom right, bottom left.
  const std::array<RenderVertex, 4> corners = {Corner(0, 2, 0, top), Corner(4, 2, 1, top),
                                               Corner(4, 14, 1, bottom), Corner(0, 14, 0, bottom)};
  for (int start = 0; start < 4; ++start) {
    for (const bool clockwise : {true, false}) {
      std::vector<RenderVertex> vertices;
      for (int k = 0; k < 4; ++k) {
        const int corner = clockwise ? (start + k) % 4 : (start + 4 - k) % 4;
        vertices.push_back(corners[static_cast<std::size_t>(corner)]);
      }
      const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
      auto renderer = engine::SdlRenderer::CreateHeadless(8, 16);
      ASSERT_NE(renderer, nullptr);
      renderer->BeginFrame(8, 16);
      renderer->Clear({0, 0, 0, 255});
      renderer->Draw(texture.get(), vertices, indices);
      engine::Image image;
      ASSERT_TRUE(renderer->ReadPixels(image));
      std::vector<int> rows;
      for (int y = 0; y < 16; ++y) rows.push_back(image.rgba[static_cast<std::size_t>((y * 8 + 1) * 4)]);
      const std::vector<int> want = {0, 0, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 0, 0};
      EXPECT_EQ(rows, want) << "starting at corner " << start << (clockwise ? "" : ", counter-clockwise");
    }
  }
}

}  // namespace
