#include <gtest/gtest.h>

#include "PictureFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "resources/ResourcesComponents.h"
#include "resources/UIResourcesUpdate.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UIProgressBar.h"

namespace {

// The update panel as a player sees it, on the 1280x720 screen under the built-in UI root.
class UpdatePanelPictureTest : public testsupport::PictureFixture {
 protected:
  UpdatePanelPictureTest() : PictureFixture(1280, 720) {
    uikit::RegisterComponents(engine().registry());
    resources::RegisterResourcesComponents(engine().registry());
  }
};

TEST_F(UpdatePanelPictureTest, PlanProgressAndBarShow) {
  auto root = engine::Templates::Instantiate(engine(), "Prefabs/UI_Root(2D)");
  ASSERT_NE(root, nullptr);
  auto panel = engine::Templates::Instantiate(engine(), "Prefabs/panel_update", root.get());
  ASSERT_NE(panel, nullptr);
  auto* update = panel->GetComponent<resources::UIResourcesUpdate>();
  ASSERT_NE(update, nullptr);
  Frame();
  update->SetText("正在下载资源 3/8");
  update->SetProgress(0.25f);
  Frame();
  Render();
  // The bar runs from x 240 to 1040 at y 310..330 (screen pixels, origin bottom-left); a quarter
  // of it is filled.
  const engine::Color32 fill{77, 204, 115, 255};
  const engine::Color32 track{56, 66, 87, 255};
  EXPECT_TRUE(PixelIs(245, 320, fill, 2));
  EXPECT_TRUE(PixelIs(430, 320, fill, 2));
  EXPECT_TRUE(PixelIs(450, 320, track, 2));
  EXPECT_TRUE(PixelIs(1030, 320, track, 2));
  EXPECT_TRUE(PixelIs(1045, 320, kBlack));
  // The plan (y 370..430) and the percentage (y 260..300) show text, centred over the bar.
  const auto inkIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y).r > 100 ? 1 : 0;
    return n;
  };
  EXPECT_GT(inkIn(540, 370, 740, 430), 200);
  EXPECT_GT(inkIn(590, 260, 690, 300), 100);
  EXPECT_EQ(inkIn(0, 370, 500, 430) + inkIn(780, 370, 1280, 430), 0);
}

}  // namespace
