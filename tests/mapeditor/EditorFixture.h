#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "host/VelGlobal.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorBlock.h"
#include "mapeditor/MapEditorComponents.h"
#include "resources/PackBuilder.h"
#include "gesture/GestureComponents.h"
#include "resources/ResourcesComponents.h"
#include "script/routing/UIEventComponents.h"
#include "services/ServiceComponents.h"
#include "uikit/UIKitComponents.h"

namespace mapeditortest {

namespace fs = std::filesystem;
using host::VelGlobal;

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A picture of one colour.
inline void WritePicture(const fs::path& path, int width, int height, engine::Color32 color) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width * height * 4));
  for (std::size_t p = 0; p < image.rgba.size(); p += 4) {
    image.rgba[p] = color.r;
    image.rgba[p + 1] = color.g;
    image.rgba[p + 2] = color.b;
    image.rgba[p + 3] = color.a;
  }
  fs::create_directories(path.parent_path());
  std::string error;
  ASSERT_TRUE(engine::WritePng(path.string(), image, error)) << error;
}

// The editor project of examples/editor copied to a fresh folder, its packs built onto a file://
// content tree the editor's start-up installs from, an engine on a manual clock with every
// component the templates use, and a main camera.
class EditorFixture : public testsupport::EngineFixture {
 protected:
  EditorFixture() {
    project_ = folder_.path() / "project";
    fs::copy((fs::path(VELHOST_TEST_DATA_DIR) / "../../../examples/editor").lexically_normal(), project_,
             fs::copy_options::recursive);
    VelGlobal::IsDebug = true;
    VelGlobal::dataPath = (project_ / "client/Assets").string();
    VelGlobal::persistentDataPath = (folder_.path() / "persistent").string();
    VelGlobal::streamingAssetsPath = (folder_.path() / "packaged").string();
    fs::create_directories(VelGlobal::persistentDataPath);
    // A freshly installed app that ships no packs.
    WriteText(fs::path(VelGlobal::streamingAssetsPath) / "Android/version.txt", "");
    engine::Application& app = engine().application();
    app.SetDataPath(VelGlobal::dataPath);
    app.SetPersistentDataPath(VelGlobal::persistentDataPath);
    app.SetStreamingAssetsPath(VelGlobal::streamingAssetsPath);
    engine::RegisterRenderComponents(engine().registry());
    services::RegisterServiceComponents(engine().registry());
    uikit::RegisterComponents(engine().registry());
    gesture::RegisterComponents(engine().registry());
    script::RegisterUIEventComponents(engine().registry());
    resources::RegisterResourcesComponents(engine().registry());
    mapeditor::RegisterMapEditorComponents(engine().registry());
    auto camera = engine::GameObject::Create(engine(), "Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 0, -50});
    auto& cam = camera->AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 12;
  }
  ~EditorFixture() override { engine_.reset(); }

  // Builds the packs of the project as it stands onto the content tree.
  void BuildContent() {
    const fs::path content = folder_.path() / "content";
    const fs::path platform = content / ("version" + VelGlobal::Version) / "0" / "Android";
    resources::PackBuilder::Options options;
    options.project = project_;
    options.output = platform;
    options.platform = VelGlobal::platformName;
    options.key = VelGlobal::AssetBundlesSecret();
    const auto result = resources::PackBuilder::Build(options);
    ASSERT_TRUE(result.ok()) << result.error;
    WriteText(platform / "update.json", R"({"maintenance": {"status": "false"}})");
    VelGlobal::m_baseDownloadResourceURL = "file://" + content.string() + "/";
  }

  // Frames until `done` holds or ten seconds of wall time pass (file transfers run on the web
  // worker); whether it holds.
  template <class Done>
  bool FramesUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }

  // An editor on its own object, started until its empty grid stands and its blocks drew.
  mapeditor::MapEditor& StartEditor() {
    BuildContent();
    auto object = engine::GameObject::Create(engine(), "MapEditor");
    auto& editor = object->AddComponent<mapeditor::MapEditor>();
    const bool built = FramesUntil([&] {
      return editor.mBlocks.size() == static_cast<std::size_t>(editor.mapSize * editor.mapSize);
    });
    EXPECT_TRUE(built);
    Frames(2);
    return editor;
  }

  testsupport::TempFolder folder_{"mapeditor"};
  fs::path project_;
};

}  // namespace mapeditortest
