#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "gesture/GestureComponents.h"
#include "host/VelGlobal.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorBlock.h"
#include "mapeditor/MapEditorComponents.h"
#include "resources/PackBuilder.h"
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

// The example editor's pictures, drawn by its art script, copied into `to`. CTest draws them once
// into the build folder before the tests (the fixture editor_art); a test program run by itself
// draws them there when they are missing.
inline void CopyExampleArt(const fs::path& to) {
  const fs::path art = VELHOST_EDITOR_ART_DIR;
  if (!fs::exists(art)) {
    const fs::path tests = fs::path(VELHOST_TEST_DATA_DIR).parent_path().parent_path();
    const std::string draw = "sh '" + (tests / "apps/editor_art.sh").string() + "' '" +
                             (tests.parent_path() / "examples/editor").string() + "' '" +
                             art.string() + "'";
    ASSERT_EQ(std::system(draw.c_str()), 0) << draw;
  }
  fs::create_directories(to);
  fs::copy(art, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The editor project of examples/editor copied to a fresh folder, its packs built onto a file://
// content tree the editor's start-up installs from, an engine on a manual clock with every
// component the templates use, and a main camera.
class EditorFixture : public testsupport::EngineFixture {
 protected:
  // With `exampleData` the project keeps the example's own tables, stages and art (drawn by its
  // art script); otherwise the small tables below replace them.
  explicit EditorFixture(bool exampleData = false) {
    project_ = folder_.path() / "project";
    fs::copy((fs::path(VELHOST_TEST_DATA_DIR) / "../../../examples/editor").lexically_normal(),
             project_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    if (exampleData) {
      CopyExampleArt(project_ / "client/Assets/Arts/models/map/Textures");
    } else {
      WriteTables();
      WriteStage(200001, {});
    }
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
    camera->transform().setPosition({0, 0, -200});
    auto& cam = camera->AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 12;
  }
  ~EditorFixture() override { engine_.reset(); }

  // A config table: three free lines, keys, types (all "string"), then the rows.
  void WriteTable(const std::string& name, const std::string& keys,
                  const std::vector<std::string>& rows) {
    std::string types;
    for (char c : keys)
      if (c == ',') types += "string,";
    std::string text = "free\nfree\nfree\n" + keys + "\n" + types + "string\n";
    for (const std::string& row : rows) text += row + "\n";
    WriteText(project_ / "client/Assets/Data" / name, text);
  }

  // Block kinds 301/302 (checkerboard pair, outlined), 305 (no outline, "GouBian" 1), 307 (its
  // variants name no kind), with pictures and outline pieces; items: plants 110001 (1|1) and
  // 110002 (2|1), the stand-in 120011, chest 140001 dropping 110001, 110002 and 120011, box
  // 139001; stage 200001 of size 10 without rows.
  void WriteTables() {
    const std::string blockKeys =
        "ID,State1,State2,State3,A,B,GouBian,BitEdge,OffEdge,ScaleEdge,ImgEdge1,ImgEdge2,"
        "ImgEdge3,ResPath";
    const std::string pictures =
        "Assets/Arts/blocks/{0}_1.png,Assets/Arts/blocks/{0}_2.png,"
        "Assets/Arts/blocks/{0}_3.png";
    const std::string edges =
        "0|0|0;0|0|0;0|0|0;0|0|0,1|1|1;1|1|1;1|1|1;1|1|1,Assets/Arts/edges/a{0}.png,"
        "Assets/Arts/edges/b{0}.png,Assets/Arts/edges/c{0}.png,Assets/Arts/models/map/p.png";
    const auto kind = [&](int id, const std::string& ab, int gouBian, int bits) {
      std::string p = pictures;
      for (std::size_t at = p.find("{0}"); at != std::string::npos; at = p.find("{0}"))
        p.replace(at, 3, std::to_string(id));
      return std::to_string(id) + "," + p + "," + ab + "," + std::to_string(gouBian) + "," +
             std::to_string(bits) + "," + edges;
    };
    WriteTable("30_blocks.CSV", blockKeys,
               {kind(301, "301,302", 0, 0xFFFF), kind(302, "301,302", 0, 0xFFFF),
                kind(305, "306,306", 1, 0xFFFF), kind(307, "x,", 0, 0xF0F0)});
    for (int id : {301, 302, 305, 307})
      for (int look = 1; look <= 3; ++look)
        WritePicture(
            project_ / ("client/Assets/Arts/blocks/" + std::to_string(id) + "_" +
                        std::to_string(look) + ".png"),
            8, 4, {static_cast<std::uint8_t>(id - 300), static_cast<std::uint8_t>(look), 0, 255});
    for (const char* set : {"a", "b", "c"})
      for (int piece = 1; piece <= 4; ++piece)
        WritePicture(project_ / ("client/Assets/Arts/edges/" + std::string(set) +
                                 std::to_string(piece) + ".png"),
                     8, 4, {255, 255, static_cast<std::uint8_t>(piece), 255});
    WriteTable("8_basecamp_groups.CSV", "ID", {"0", "3", "512"});
    WriteTable("12_item.CSV", "ID,Type,Volume,ResPath,Name,Level,Must_Drop",
               {"110001,110000,1|1,Assets/Arts/models/map/items/small.png,Fern,1,",
                "110002,110000,2|1,Assets/Arts/models/map/items/tall.png,Palm,2,",
                "120011,120000,1|1,Assets/Arts/models/map/items/small.png,Stand-in,1,",
                "140001,130401,1|1,Assets/Arts/models/map/items/small.png,Chest,1,1|2",
                "139001,139215,1|1,Assets/Arts/models/map/items/small.png,Box,1,"});
    WritePicture(project_ / "client/Assets/Arts/models/map/items/small.png", 40, 30,
                 {0, 200, 0, 255});
    WritePicture(project_ / "client/Assets/Arts/models/map/items/tall.png", 40, 200,
                 {0, 120, 0, 255});
    WriteTable("13_item_type.CSV", "ID,Name", {"110000,Plant", "130401,Chest", "139215,Box"});
    WriteTable("19_item_chest.CSV", "ID,Drops", {"1,110001|110002", "2,120011"});
    WriteStages({StageRow(200001, "first", 10)});
    WriteText(project_ / "client/Assets/Data/20_stages_template.CSV",
              "free\nfree\nfree\n"
              "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,Edge,Lock,Plus,PlusItem,"
              "XIndex,YIndex,BoxID\n"
              "int,float,float,int,int,int,int,int,int,int,string,string,int,int,int\n");
  }

  // The stage table with these rows (StageRow).
  void WriteStages(const std::vector<std::string>& rows) {
    WriteTable("20_stages.CSV",
               "ID,TempName,Type,Star,Unlock,Size,Section,Reward,Cost,CameraX,CameraY,CameraS,"
               "MapLimit,Name,Guide,Next,Blocks,Pre",
               rows);
  }
  static std::string StageRow(int id, const std::string& name, int size,
                              const std::string& limit = "") {
    return std::to_string(id) + "," + name + ",1,0,0," + std::to_string(size) + ",1,0,0,0,0,5," +
           limit + "," + name + ",0,-1,0|0|0,-1";
  }

  // A stage file of rows "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,Edge,Lock,Plus,
  // PlusItem,XIndex,YIndex,BoxID".
  void WriteStage(int stageID, const std::vector<std::string>& rows) {
    std::string text =
        "free\nfree\nfree\n"
        "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,Edge,Lock,Plus,PlusItem,XIndex,"
        "YIndex,BoxID\n"
        "int,float,float,int,int,int,int,int,int,int,string,string,int,int,int\n";
    for (const std::string& row : rows) text += row + "\n";
    WriteText(project_ / ("client/Assets/Data/stages/" + std::to_string(stageID) + ".CSV"), text);
  }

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
