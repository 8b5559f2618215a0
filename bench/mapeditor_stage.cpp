// Loading a 60 x 60 stage onto the map editor's grid (every block drawn) and saving it, against a
// baseline that reads the same stage file with the CSV codec and writes it back with it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "data/CSVTool.h"
#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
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
#include "resources/ResourcesManager.h"
#include "script/routing/UIEventComponents.h"
#include "services/ServiceComponents.h"
#include "uikit/UIKitComponents.h"

namespace {

namespace fs = std::filesystem;
using host::VelGlobal;

constexpr int kStage = 200001;
constexpr int kSize = 60;

// Creates missing parent folders and replaces a file that already exists. The temporary stream
// closes at the end of the statement, so later readers see the whole text.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Builds the three free lines, the keys and a types line with one "string" per key: "ID,Type" has
// one comma and yields "string,string". The rows are appended as given and must bring their own
// line feeds.
std::string Table(const std::string& keys, const std::string& rows) {
  std::string types;
  for (char c : keys)
    if (c == ',') types += "string,";
  return "free\nfree\nfree\n" + keys + "\n" + types + "string\n" + rows;
}

// The example editor project with a stage of kSize x kSize blocks (some with groups, hit
// points, locks, events and figures), its packs on a file:// content tree, and an editor
// started on it.
class EditorBench {
 public:
  EditorBench() {
    root_ = fs::temp_directory_path() / ("velhost-bench-editor-" + std::to_string(::getpid()));
    // A folder left behind under the same process id would mix old files into this run, so it is
    // cleared first.
    fs::remove_all(root_);
    project_ = root_ / "project";
    // The copy below creates only the last folder of its target, so the parent has to be there
    // already.
    fs::create_directories(root_);
    fs::copy(fs::path(VELHOST_SOURCE_DIR) / "examples/editor", project_,
             fs::copy_options::recursive);
    const fs::path data = project_ / "client/Assets/Data";
    // These tables replace files of the same name from the copied example. Block 301 is the one
    // every stage cell below refers to.
    WriteFile(data / "30_blocks.CSV",
              Table("ID,State1,State2,State3,A,B,GouBian,BitEdge,OffEdge,ScaleEdge,ImgEdge1",
                    "301,,,,301,301,0,4369,,,\n"));
    // Item 110001 is the plant that the richer cells of the stage name.
    WriteFile(data / "12_item.CSV",
              Table("ID,Type,Volume,ResPath", "120011,1,1|1,\n110001,1,1|1,\n"));
    for (const char* name : {"8_basecamp_groups.CSV", "13_item_type.CSV", "19_item_chest.CSV"})
      WriteFile(data / name, Table("ID", "1\n"));
    const std::string stageKeys =
        "ID,TempName,Type,Star,Unlock,Size,Section,Reward,Cost,CameraX,CameraY,CameraS,MapLimit,"
        "Name,Guide,Next,Blocks,Pre";
    // The Size cell is kSize, the same number the cells below are laid out with. The two have to
    // agree, since the key of a cell depends on the size.
    const std::string stages =
        Table(stageKeys, std::to_string(kStage) + ",bench,1,0,0," + std::to_string(kSize) +
                             ",1,0,0,0,0,5,,bench,0,-1,0|0|0,-1\n");
    const std::string keys =
        "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,BlockEdge,Lock,Plus,PlusItem,"
        "XIndex,YIndex,BoxID";
    const std::string head = "free\nfree\nfree\n" + keys +
                             "\nint,float,float,int,int,int,int,int,"
                             "int,int,string,string,int,int,int\n";
    const mapeditor::MapLattice lattice;
    // The stage file and the template share this header; the template consists of nothing else.
    stageText_ = head;
    int index = 0;
    for (int i = 0; i < kSize; ++i) {
      for (int j = 0; j < kSize; ++j) {
        const std::string key = lattice.CellKey(kSize, i, j);
        // The lattice's key joins the two coordinates with an underscore; the parts before and
        // after it become the X and Y cells.
        const std::size_t mark = key.find('_');
        // Every seventh cell in row order is a rich one: 0, 7, 14 and so on up to 3598, which
        // makes 515 of the 3600.
        const bool rich = (i * kSize + j) % 7 == 0;
        // The first cell is rich and ends up as 1,X,Y,301,3,2,5,110001,0,2,1#a|b,12000#c,0,0,0 and
        // a trailing comma. A plain one has 0,1,0,0 after the block, then edge 0, lock 0 and two
        // empty cells. Both forms fill the fifteen key columns, so a change to one must keep the
        // column count of the other.
        stageText_ += std::to_string(++index) + "," + key.substr(0, mark) + "," +
                      key.substr(mark + 1) + ",301," + (rich ? "3,2,5,110001" : "0,1,0,0") + ",0," +
                      (rich ? "2,1#a|b,12000#c" : "0,,") + "," + std::to_string(i) + "," +
                      std::to_string(j) + ",0,\n";
      }
    }
    WriteFile(data / "20_stages.CSV", stages);
    WriteFile(data / "20_stages_template.CSV", head);
    WriteFile(data / ("stages/" + std::to_string(kStage) + ".CSV"), stageText_);
    // The folder name is the one passed to OnSave in the timed part, and it starts with the same
    // stage list and template as the project.
    const fs::path dev01 = project_ / "DataConfig/dev01";
    WriteFile(dev01 / "20_stages.CSV", stages);
    WriteFile(dev01 / "20_stages_template.CSV", head);

    // These settings are process-wide statics. They are set before the pack build and the engine
    // start, which take paths, key and platform from the same place.
    VelGlobal::IsDebug = true;
    VelGlobal::dataPath = data.parent_path().string();
    VelGlobal::persistentDataPath = (root_ / "persistent").string();
    VelGlobal::streamingAssetsPath = (root_ / "packaged").string();
    WriteFile(fs::path(VelGlobal::streamingAssetsPath) / "Android/version.txt", "");
    const fs::path content = root_ / "content";
    const fs::path platform = content / ("version" + VelGlobal::Version) / "0" / "Android";
    resources::PackBuilder::Options options;
    options.project = project_;
    options.output = platform;
    options.platform = VelGlobal::platformName;
    options.key = VelGlobal::AssetBundlesSecret();
    // A failed build leaves ready_ false and the engine, clock and editor pointers null, so
    // callers must check ready_ before using them.
    if (!resources::PackBuilder::Build(options).ok()) return;
    WriteFile(platform / "update.json", R"({"maintenance": {"status": "false"}})");
    VelGlobal::m_baseDownloadResourceURL = "file://" + content.string() + "/";

    auto clock = std::make_unique<engine::ManualClock>();
    // Taken before the move, because the engine owns the clock from then on.
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock),
                                               std::make_unique<engine::HeadlessInput>());
    engine::Application& app = engine_->application();
    app.SetDataPath(VelGlobal::dataPath);
    app.SetPersistentDataPath(VelGlobal::persistentDataPath);
    app.SetStreamingAssetsPath(VelGlobal::streamingAssetsPath);
    // The component types are registered before the objects that carry them are created.
    engine::RegisterRenderComponents(engine_->registry());
    services::RegisterServiceComponents(engine_->registry());
    uikit::RegisterComponents(engine_->registry());
    gesture::RegisterComponents(engine_->registry());
    script::RegisterUIEventComponents(engine_->registry());
    resources::RegisterResourcesComponents(engine_->registry());
    mapeditor::RegisterMapEditorComponents(engine_->registry());
    // The camera and its tag are in place before the editor component is added.
    auto camera = engine::GameObject::Create(*engine_, "Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<engine::Camera>().orthographic = true;
    auto object = engine::GameObject::Create(*engine_, "MapEditor");
    editor_ = &object->AddComponent<mapeditor::MapEditor>();
    // Waits for the first blocks with a limit of 20 seconds of real time. The engine's own clock
    // is manual and moves only inside Frame, so it could not serve as the limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (editor_->mBlocks.size() < 100 && std::chrono::steady_clock::now() < end) Frame();
    // One load completes the stage's templates, so the timed loads run inside their call.
    editor_->OnLoadStage(kStage);
    for (int n = 0; n < 5; ++n) Frame();
    // Ready means that exactly 3600 blocks exist, one per cell; a partly loaded stage does not
    // count.
    ready_ = editor_->mBlocks.size() == static_cast<std::size_t>(kSize * kSize);
  }
  ~EditorBench() {
    // The engine goes first, so its objects are gone before the files are deleted. The editor and
    // clock pointers are invalid from here on.
    engine_.reset();
    // The load mode is static and outlasts this object, so it is put back to Local for whatever
    // runs next in the process.
    resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
    std::error_code ec;
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    fs::remove_all(root_, ec);
  }

  // Time moves before the step, so each frame sees a delta of a sixtieth of a second.
  void Frame() {
    clock_->Advance(1.0 / 60);
    engine_->Step();
  }

  bool ready_ = false;
  fs::path root_;
  fs::path project_;
  std::string stageText_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  mapeditor::MapEditor* editor_ = nullptr;
};

void BM_EditorStageLoadAndSave(benchmark::State& state) {
  // Every save logs; the log is not what is measured.
  engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
  EditorBench bench;
  if (!bench.ready_) {
    // The sink is process-wide, so it is reset on this early exit as well as at the end.
    engine::Log::SetSink({});
    state.SkipWithError("the editor did not start");
    return;
  }
  // The file name repeats the value of kStage and has to change along with it, or the baseline
  // would read another file than the editor loads.
  const fs::path source = bench.project_ / "client/Assets/Data/stages/200001.CSV";
  const fs::path copy = bench.root_ / "baseline.CSV";
  bench::CompareWithBaseline(
      state,
      [&] {
        // The order matters: the load creates the blocks, the frame lets them start and draw, and
        // the save then writes that stage. All three are part of the measured time.
        bench.editor_->OnLoadStage(kStage);
        bench.Frame();  // the new blocks start and draw
        bench.editor_->OnSave("bench", kStage, 1, "dev01");
      },
      [&] {
        // The table is parsed from disk again in each pass and written to a separate file, so the
        // source stays the same for the next one.
        const data::CSVTool::Table table = data::CSVTool::Read(source, data::TextEncoding::Utf8);
        data::CSVTool::Write(copy, data::TextEncoding::Utf8, table);
      });
  state.counters["blocks"] = static_cast<double>(bench.editor_->mBlocks.size());
  engine::Log::SetSink({});
}
// The iteration count is fixed at five, so the library does not choose it from the running time.
BENCHMARK(BM_EditorStageLoadAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
