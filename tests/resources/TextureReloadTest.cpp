#include <gtest/gtest.h>

#include "PackFixture.h"
#include "engine/scene/GameObject.h"
#include "resources/TextureReload.h"
#include "uikit/UITexture.h"

namespace resourcestest {
namespace {

class TextureReloadTest : public PackFixture {
 protected:
  TextureReloadTest() {
    BuildPacks();
    Init();
  }
  // An object with a texture widget and a TextureReload for `asset` of "ui/main".
  uikit::UITexture& Widget(const std::string& asset, bool isNeed = true) {
    objects_.push_back(engine::GameObject::Create(engine(), "tex"));
    auto& widget = objects_.back()->AddComponent<uikit::UITexture>();
    auto& reload = objects_.back()->AddComponent<resources::TextureReload>();
    reload.assetbundleName = "ui/main";
    reload.assetName = asset;
    reload.isNeed = isNeed;
    return widget;
  }
  std::vector<std::shared_ptr<engine::GameObject>> objects_;
};

TEST_F(TextureReloadTest, FillsAnEmptyWidgetFromThePack) {
  testsupport::LogCapture log;
  auto& filled = Widget("Assets/Arts/ui/main/red.png");
  auto& skipped = Widget("Assets/Arts/ui/main/red.png", false);
  auto& missing = Widget("Assets/Arts/ui/main/none.png");
  FramesUntil([&] { return filled.mainTexture != nullptr; });
  Frames(3);
  ASSERT_NE(filled.mainTexture, nullptr);
  EXPECT_EQ(filled.mainTexture->width(), 4);
  EXPECT_EQ(filled.mainTexture->height(), 2);
  EXPECT_EQ(skipped.mainTexture, nullptr);
  EXPECT_EQ(missing.mainTexture, nullptr);
  EXPECT_TRUE(log.Contains("资源加载失败: ui/main Assets/Arts/ui/main/none.png"));
}

}  // namespace
}  // namespace resourcestest
