// A 60 x 60 stage loaded onto the editor's grid and saved again (stage file and stage table)
// against a baseline that parses the same stage file with the CSV codec and writes it back.
// The counters load_ns and save_ns split the system's time between the grid and the save;
// frame_ns (not part of the ratio) is the frame after a load, where the new blocks start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "data/CSVTool.h"
#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "gesture/GestureComponents.h"
#include "host/VelGlobal.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorComponents.h"
#include "mapeditor/MapLattice.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesComponents.h"
#include "script/routing/UIEventComponents.h"
#include "services/ServiceComponents.h"
#include "uikit/UIKitComponents.h"

namespace {

namespace fs = std::filesystem;
using host::VelGlobal;

// Builds a throwaway project under the temp folder, packs it, starts an engine with the map editor
// in it, and times the editor on one generated stage. Generated tables and pictures go through the
// pack builder into a folder that is offered as a file URL, set in global state before the engine
// exists. Frames then run until the editor holds its starting blocks, and only after that do the
// measured rounds begin. The working directory, the log sink and the host globals belong to the
// whole process, so the order of set-up and tear-down matters.
constexpr int kBenchMapSize = 60;
constexpr int kBenchStageID = 200001;
// Three free lines, the column names, then the column types. Names and types pair up by position,
// 15 of each, so a new column has to go into both lists and into the rows built below.
const char* const kBenchStageHead =
    "free\nfree\nfree\n"
    "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,Edge,Lock,Plus,PlusItem,XIndex,YIndex,"
    "BoxID\n"
    "int,float,float,int,int,int,int,int,int,int,string,string,int,int,int\n";

void WriteBenchText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  data::FileBytes::Write(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Each picture is the same 8 x 4 image: 32 pixels of four bytes give 128 bytes, all set to 200.
void WriteBenchPicture(const fs::path& path) {
  engine::Image image{8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 200)};
  fs::create_directories(path.parent_path());
  std::string error;
  engine::WritePng(path.string(), image, error);
}

// A project with two checkerboard block kinds and their pictures, the editor's templates (from
// examples/editor) in the pack "ab_map", and a 60 x 60 stage on the current lattice with a
// few states, groups and events.
struct EditorProject {
  fs::path root;

  explicit EditorProject(const fs::path& at) : root(at) {
    // Copying onto existing files and creating an existing link both throw, so the tree has to be
    // absent at the start.
    fs::remove_all(root);
    const fs::path client = root / "client";
    // The recursive copy creates Arts itself but not its parents, so Assets has to exist by then.
    fs::create_directories(client / "Assets");
    fs::copy(fs::path(VELHOST_SOURCE_DIR) / "examples/editor/client/Assets/Arts", client / "Assets/Arts",
             fs::copy_options::recursive);
    fs::copy_file(fs::path(VELHOST_SOURCE_DIR) / "examples/editor/packs.json", root / "packs.json");
    const fs::path data = client / "Assets/Data";
    std::string blocks = "free\nfree\nfree\nID,State1,State2,State3,A,B,GouBian,BitEdge,OffEdge,"
                         "ScaleEdge,ImgEdge1,ImgEdge2,ImgEdge3,ResPath\n"
                         "int,string,string,string,string,int,int,int,int,string,string,string,string,"
                         "string\n";
    for (int kind : {301, 302}) {
      const std::string k = std::to_string(kind);
      // Each row fills 14 cells, the last one (ResPath) empty after the final comma. Kind 301 gets
      // 301_1.png to 301_3.png for its three states; the edge pattern a{0}.png goes with the
      // pictures a1.png to a4.png written after this loop.
      blocks += k + ",Assets/Arts/b/" + k + "_1.png,Assets/Arts/b/" + k + "_2.png,Assets/Arts/b/" +
                k + "_3.png,301,302,0,4369,0|0|0;0|0|0;0|0|0;0|0|0,1|1|1;1|1|1;1|1|1;1|1|1,"
                "Assets/Arts/e/a{0}.png,Assets/Arts/e/a{0}.png,Assets/Arts/e/a{0}.png,\n";
      for (int look = 1; look <= 3; ++look)
        WriteBenchPicture(client / ("Assets/Arts/b/" + k + "_" + std::to_string(look) + ".png"));
    }
    for (int piece = 1; piece <= 4; ++piece)
      WriteBenchPicture(client / ("Assets/Arts/e/a" + std::to_string(piece) + ".png"));
    WriteBenchText(data / "30_blocks.CSV", blocks);
    // Group 500 is the one that some of the stage rows below refer to.
    WriteBenchText(data / "8_basecamp_groups.CSV", "free\nfree\nfree\nID\nint\n1\n500\n");
    WriteBenchText(data / "12_item.CSV", "free\nfree\nfree\nID,Type,Volume,ResPath\nint,int,string,string\n"
                                    "120011,120000,1|1,\n");
    WriteBenchText(data / "13_item_type.CSV", "free\nfree\nfree\nID,Name\nint,string\n120000,Plant\n");
    WriteBenchText(data / "19_item_chest.CSV", "free\nfree\nfree\nID,Drops\nint,string\n");
    WriteBenchText(data / "20_stages_template.CSV", kBenchStageHead);
    // Size comes from the same constant as the loops below, so the declared 60 agrees with the 60
    // * 60 rows of the stage file.
    WriteBenchText(data / "20_stages.CSV",
              "free\nfree\nfree\nID,TempName,Type,Star,Unlock,Size,Section,Reward,Cost,CameraX,"
              "CameraY,CameraS,MapLimit,Name,Guide,Next,Blocks,Pre\n"
              "int,string,int,int,int,int,int,int,int,float,float,float,string,string,int,int,"
              "string,int\n" +
                  std::to_string(kBenchStageID) + ",bench,1,0,0," + std::to_string(kBenchMapSize) +
                  ",1,0,0,0,0,5,,bench,0,-1,0|0|0,-1,\n");
    const mapeditor::MapLattice lattice;
    std::string stage = kBenchStageHead;
    int index = 0;
    for (int i = 0; i < kBenchMapSize; ++i) {
      for (int j = 0; j < kBenchMapSize; ++j) {
        const std::string key = lattice.CellKey(kBenchMapSize, i, j);
        // The key holds X and Y joined by an underscore. Without one, mark + 1 would wrap to 0 and
        // both columns would receive the whole key.
        const std::size_t mark = key.find('_');
        const int kind = i % 2 == j % 2 ? 302 : 301;
        const int state = (i * 7 + j) % 11 == 0 ? 2 : 1;
        // Cell (0, 0) becomes row 1 with kind 302, group 500, state 2 and HP 3. Cell (1, 1)
        // becomes row 62: kind 302, group 0 as 2 % 13 is not 0, state 1 as 8 % 11 is not 0, and
        // 5#a|b in Plus as 1 % 17 is 1.
        stage += std::to_string(++index) + "," + key.substr(0, mark) + "," + key.substr(mark + 1) +
                 "," + std::to_string(kind) + "," + ((i + j) % 13 == 0 ? "500" : "0") + "," +
                 std::to_string(state) + "," + (state == 2 ? "3" : "0") + ",0,0,0," +
                 ((i * j) % 17 == 1 ? "5#a|b" : "") + ",," + std::to_string(i) + "," +
                 std::to_string(j) + ",0,\n";
      }
    }
    WriteBenchText(data / ("stages/" + std::to_string(kBenchStageID) + ".CSV"), stage);
    fs::create_directories(root / "DataConfig");
    // The target is resolved from DataConfig, so DataConfig/dev01 and client/Assets/Data are one
    // folder, and a table written through either path is seen through both.
    fs::create_directory_symlink("../client/Assets/Data", root / "DataConfig/dev01");
  }
  fs::path StageFile() const {
    return root / ("client/Assets/Data/stages/" + std::to_string(kBenchStageID) + ".CSV");
  }
};

void BM_StageLoadAndSaveVsCsvCodec(benchmark::State& state) {
  engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
  // The process id keeps benchmark processes that run at the same time out of each other's
  // folders.
  const fs::path base = fs::temp_directory_path() / ("velhost-stage-bench-" + std::to_string(::getpid()));
  EditorProject project(base / "project");
  VelGlobal::IsDebug = true;
  // These three paths are passed on to the engine below, so host code and engine code work with
  // the same folders.
  VelGlobal::dataPath = (project.root / "client/Assets").string();
  VelGlobal::persistentDataPath = (base / "persistent").string();
  VelGlobal::streamingAssetsPath = (base / "packaged").string();
  fs::create_directories(VelGlobal::persistentDataPath);
  WriteBenchText(fs::path(VelGlobal::streamingAssetsPath) / "Android/version.txt", "");
  const fs::path platform = base / "content" / ("version" + VelGlobal::Version) / "0" / "Android";
  resources::PackBuilder::Options options;
  options.project = project.root;
  options.output = platform;
  options.platform = VelGlobal::platformName;
  options.key = VelGlobal::AssetBundlesSecret();
  if (!resources::PackBuilder::Build(options).ok()) {
    state.SkipWithError("pack build failed");
    return;
  }
  WriteBenchText(platform / "update.json", R"({"maintenance": {"status": "false"}})");
  VelGlobal::m_baseDownloadResourceURL = "file://" + (base / "content").string() + "/";
  const fs::path previous = fs::current_path();
  // Paths in the tables, such as Assets/Arts/b/301_1.png, are relative to the client folder.
  fs::current_path(project.root / "client");
  {
    auto clockOwned = std::make_unique<engine::ManualClock>();
    // The engine takes ownership of the clock, so this plain pointer is taken before the move and
    // is valid only while the engine lives.
    engine::ManualClock* clock = clockOwned.get();
    engine::Engine engine(std::move(clockOwned), std::make_unique<engine::HeadlessInput>());
    const auto frame = [&] {
      clock->Advance(1.0 / 60);
      engine.Step();
    };
    engine.application().SetDataPath(VelGlobal::dataPath);
    engine.application().SetPersistentDataPath(VelGlobal::persistentDataPath);
    engine.application().SetStreamingAssetsPath(VelGlobal::streamingAssetsPath);
    engine::RegisterRenderComponents(engine.registry());
    services::RegisterServiceComponents(engine.registry());
    uikit::RegisterComponents(engine.registry());
    gesture::RegisterComponents(engine.registry());
    script::RegisterUIEventComponents(engine.registry());
    resources::RegisterResourcesComponents(engine.registry());
    mapeditor::RegisterMapEditorComponents(engine.registry());
    auto camera = engine::GameObject::Create(engine, "Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<engine::Camera>().orthographic = true;
    auto object = engine::GameObject::Create(engine, "MapEditor");
    auto& editor = object->AddComponent<mapeditor::MapEditor>();
    // The limit is in real time, because the manual clock gains 1/60 s per frame however long the
    // loading takes. The loop ends at 100 blocks or after 20 s, so the count has to be tested
    // again below.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (editor.mBlocks.size() != 100u && std::chrono::steady_clock::now() < until) frame();
    if (editor.mBlocks.size() != 100u) {
      state.SkipWithError("the editor did not start");
    } else {
      // The baseline writes here and not over the stage file, which it reads again in the next
      // round.
      const fs::path copy = base / "codec.CSV";
      double loadNs = 0;  // the system's path in its two parts
      double saveNs = 0;
      double frameNs = 0;  // untimed: the frame after a load starts the new blocks
      bench::CompareWithBaseline(
          state,
          [&] {  // objects of the previous grid go at the frame's end
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            frameNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
          },
          [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const bool loaded = editor.OnLoadStage(kBenchStageID);
            const auto t1 = std::chrono::steady_clock::now();
            // A failed load skips the save, since || stops at the first true operand.
            if (!loaded || !editor.OnSave("bench", kBenchStageID, 1, "dev01"))
              state.SkipWithError("load or save failed");
            // The save's end is read before the load's sum is updated, and the load uses the fixed
            // t0 and t1, so neither sum includes this bookkeeping.
            saveNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t1).count();
            loadNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
          },
          [&] {
            const std::vector<std::uint8_t> bytes = data::FileBytes::Read(project.StageFile());
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            data::CSVTool::Table table;
            std::size_t start = 0;
            // Splits at line feeds: "a\nb" gives "a", then "b" because a missing last line feed
            // counts as the end of the text. A final line feed adds no extra row, since start then
            // equals the size.
            while (start < text.size()) {
              std::size_t end = text.find('\n', start);
              if (end == std::string_view::npos) end = text.size();
              table.push_back(data::CSVTool::ParseLine(text.substr(start, end - start)));
              start = end + 1;
            }
            data::CSVTool::Write(copy, data::TextEncoding::Utf8Bom, table);
          });
      state.counters["blocks"] = static_cast<double>(editor.mBlocks.size());
      state.counters["load_ns"] = loadNs / static_cast<double>(state.iterations());
      state.counters["save_ns"] = saveNs / static_cast<double>(state.iterations());
      // The first frame follows no load.
      state.counters["frame_ns"] = frameNs / static_cast<double>(std::max<std::int64_t>(1, state.iterations() - 1));
    }
  }
  // The engine's scope has closed by now. The old directory is restored before the deletion,
  // because the current one lies inside base.
  fs::current_path(previous);
  fs::remove_all(base);
  engine::Log::SetSink({});
}
BENCHMARK(BM_StageLoadAndSaveVsCsvCodec)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
