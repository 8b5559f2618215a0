#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../host/ScriptHostFixture.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesManager.h"
#include "script/ScriptSurface.h"

namespace scripttest {

// The real host with the whole script surface on a project whose assets a game gets from packs:
// the test writes the project's files, Pack() builds its packs as `velhost pack build` does and
// starts the pack manager on them (Internet mode), then the game's scripts load from them.
class PackProjectFixture : public testsupport::ScriptHostFixture {
 protected:
  PackProjectFixture() {
    script::InstallScriptSurface(engine());
    saved_ = host::VelGlobal::persistentDataPath;
    host::VelGlobal::persistentDataPath = (root_ / "persistent").string();
  }
  ~PackProjectFixture() override {
    host::VelGlobal::persistentDataPath = saved_;
    resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  // A PNG of one colour.
  void WriteImage(const std::string& path, int width, int height, engine::Color32 c) {
    engine::Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    std::filesystem::create_directories((root_ / path).parent_path());
    std::string error;
    EXPECT_TRUE(engine::WritePng((root_ / path).string(), image, error)) << error;
  }
  // Builds the packs of the project's pack map and loads the manifest.
  void Pack() {
    resources::PackBuilder::Options options;
    options.project = root_;
    options.output = root_ / "out";
    options.platform = host::VelGlobal::platformName;
    options.key = host::VelGlobal::AssetBundlesSecret();
    const auto built = resources::PackBuilder::Build(options);
    ASSERT_TRUE(built.ok()) << built.error;
    resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Internet;
    auto& manager = resources::AssetBundleManager::GetInstance(engine());
    auto init = manager.StartTask(manager.Initialize((root_ / "out").string() + "/",
                                                     host::ResourceMode::Internet, false, "hd"));
    for (int i = 0; i < 5 && !init.IsDone(); ++i) Frame();
    ASSERT_TRUE(init.IsDone());
  }
  // The calls recorded in the next frames until one starts with `prefix` (at most `limit`).
  std::vector<std::string> CallsUntil(const std::string& prefix, int limit = 10) {
    std::vector<std::string> out;
    for (int i = 0; i < limit; ++i) {
      for (std::string& c : TakeCalls()) out.push_back(std::move(c));
      for (const std::string& c : out)
        if (c.rfind(prefix, 0) == 0) return out;
      Frame();
    }
    return out;
  }

  testsupport::LogCapture capture;

 private:
  std::string saved_;
};

}  // namespace scripttest
