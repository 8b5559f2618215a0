// The editor with a stage loaded from the panel's list, drawn: lattice lines, block pictures at their
// cells, outline pieces on the open sides only.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PanelFixture.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace mapeditortest {
namespace {

class PanelPictureTest : public PanelFixture {
 protected:
  PanelPictureTest() {
    const fs::path data = project_ / "client/Assets/Data";
    fs::remove_all(data);
    const fs::path example = (fs::path(VELHOST_TEST_DATA_DIR) / "../../../examples/editor").lexically_normal();
    fs::copy(example / "client/Assets/Data", data, fs::copy_options::recursive);
    CopyExampleArt(project_ / "client/Assets/Arts/models/map/Textures");
    // Stage 200009: two grass blocks side by side at (2, 2) and (2, 3).
    std::ifstream templ(data / "20_stages_template.CSV", std::ios::binary);
    std::string head, line;
    for (int n = 0; n < 5 && std::getline(templ, line); ++n) head += line + "\n";
    WriteText(data / "stages/200009.CSV", head + "1,-8.38,1.65,300000,0,1,0,0,0,0,,,2,2,0,\n"
                                                 "2,-6,2.17,300000,0,1,0,0,0,0,,,2,3,0,\n");
    std::ofstream(data / "20_stages.CSV", std::ios::binary | std::ios::app)
        << "200009,图测,1,0,0,10,1,0,0,0,0,8,,stage_200009,0,-1,2|2|0,-1,\n";
    mapeditor::MapEditorDataManger::GetInstance(engine()).UseConfigSource(
        std::make_unique<data::DataConfigFileSource>(project_ / "client"));
  }

  void Render() {
    if (!renderer_) renderer_ = engine::SdlRenderer::CreateHeadless(1280, 720);
    ASSERT_NE(renderer_, nullptr);
    scene_.Render(engine(), *renderer_);
    ASSERT_TRUE(renderer_->ReadPixels(image_));
    std::string error;
    if (const char* dir = std::getenv("VELHOST_PICTURE_DIR")) {
      EXPECT_TRUE(engine::WritePng(std::string(dir) + "/map_editor_panel.png", image_, error))
          << error;
    }
  }
  // The pixel over a world point of the map.
  engine::Color32 At(engine::Vector3 world) const {
    const engine::Vector3 p = engine::Camera::main(const_cast<PanelPictureTest*>(this)->engine())
                                  ->WorldToScreenPoint(world);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::uint8_t* px =
        &image_.rgba[(static_cast<std::size_t>(image_.height - 1 - y) * image_.width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
  }
  static bool Near(engine::Color32 c, int r, int g, int b, int tolerance = 24) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
  }

  std::unique_ptr<engine::SdlRenderer> renderer_;
  engine::SceneRenderer scene_;
  engine::Image image_;
};

TEST_F(PanelPictureTest, ALoadedStageShowsLinesBlocksAndOutlinesOnItsOpenSides) {
  OpenEditor();
  Tap("btn_list");
  Tap("objCenter/centerScrollView/centerGrid/stage_100004");
  ASSERT_EQ(ui->currentStageID, 200009);
  // A close look at the two blocks.
  engine::Camera* camera = engine::Camera::main(engine());
  camera->transform().setPosition({-7.19f, 1.91f, -200});
  camera->orthographicSize = 3;
  Frames(3);
  Render();
  const engine::Vector3 left{-8.38f, 1.65f, 0}, right{-6, 2.17f, 0};
  // Block pictures: the grass of look 1 in the middle of each cell.
  for (const auto& centre : {left, right}) {
    const engine::Color32 c = At(centre);
    EXPECT_TRUE(Near(c, 0x68, 0xB3, 0x50, 40)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  // Outline pieces (cream) in the middle of the open sides: the left block's left and bottom,
  // the right block's right; none on the side the two share.
  const auto cream = [&](engine::Vector3 p) { return Near(At(p), 0xFF, 0xF2, 0xB2, 40); };
  EXPECT_TRUE(cream(left + engine::Vector3{-1.19f, -0.26f, 0})) << "left block, left side";
  EXPECT_TRUE(cream(right + engine::Vector3{1.19f, 0.26f, 0})) << "right block, right side";
  EXPECT_FALSE(cream(left + engine::Vector3{1.19f, 0.26f, 0})) << "the shared side";
  // A lattice line between empty cells, away from the blocks: not the background.
  const engine::Vector3 corner{-5.29f, 3.02f, 0};  // row 2's line at column 4
  const engine::Vector3 onLine = corner + engine::Vector3{1.19f, 0.26f, 0};
  const engine::Vector3 offLine = onLine + engine::Vector3{0, -0.4f, 0};
  EXPECT_FALSE(Near(At(onLine), 41, 48, 56, 12)) << "the line";
  EXPECT_TRUE(Near(At(offLine), 41, 48, 56, 12)) << "beside the line";
}

}  // namespace
}  // namespace mapeditortest
