#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorFixture.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace mapeditortest {
namespace {

using mapeditor::MapEditor;

// The example project's first stage drawn headless: lattice lines, block pictures at their
// cells, outline pieces on the open sides. VELHOST_PICTURE_DIR keeps the picture.
class MapEditorPictureTest : public EditorFixture {
 protected:
  MapEditorPictureTest() : EditorFixture(true) { engine().screen().SetResolution(kWidth, kHeight); }

  void Render() {
    auto renderer = engine::SdlRenderer::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    engine::SceneRenderer scene;
    scene.Render(engine(), *renderer);
    ASSERT_TRUE(renderer->ReadPixels(image_));
    if (const char* dir = std::getenv("VELHOST_PICTURE_DIR")) {
      std::string error;
      EXPECT_TRUE(engine::WritePng(std::string(dir) + "/mapeditor_stage.png", image_, error))
          << error;
    }
  }
  // The pixel showing a world point (the camera looks at the origin, 12 units half-height).
  engine::Color32 At(float x, float y) const {
    const float scale = kHeight / 24.0f;
    const int px = static_cast<int>(kWidth / 2 + x * scale);
    const int py = static_cast<int>(kHeight / 2 - y * scale);  // rows from the top
    const std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(py) * kWidth + px) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  engine::Image image_;
};

TEST_F(MapEditorPictureTest, TheStageShowsItsLatticeBlocksAndOutlines) {
  MapEditor& editor = StartEditor();
  ASSERT_TRUE(editor.OnLoadStage(200001));
  Frames(3);
  Render();
  const engine::Color32 background = At(-20, -11);
  // A grass block at row 1, column 2 of the stage (-9.35, 2.83): green.
  const engine::Color32 grass = At(-9.35f, 2.83f);
  EXPECT_GT(grass.g, grass.r + 40) << int(grass.r) << "," << int(grass.g) << "," << int(grass.b);
  // The same cell's open top side (toward row 0, which is empty): the outline's light colour.
  const mapeditor::MapLattice lattice;
  const auto [cx, cy] = lattice.CellPoint(10, 1, 2);
  const engine::Color32 rim = At((cx - 167.5f + 119) / 100, (cy + 33 + 26) / 100.0f);
  EXPECT_GT(rim.r, 200) << int(rim.r) << "," << int(rim.g) << "," << int(rim.b);
  // An empty cell shows the lattice line through it, and the background beside it.
  const auto [ex, ey] = lattice.CellPoint(10, 0, 0);
  const auto [lx, ly] = lattice.LatticeLine(10, 1, false);
  const float t = 0.05f;
  const engine::Color32 line = At(lx.x + t * (ly.x - lx.x), lx.y + t * (ly.y - lx.y));
  EXPECT_NE(line.r, background.r) << "line " << int(line.r) << ", background " << int(background.r);
  EXPECT_EQ(At(ex / 100.0f, ey / 100.0f).r, background.r);
}

}  // namespace
}  // namespace mapeditortest
