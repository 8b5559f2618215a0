// A screen as a game builds it: a template loaded from a pack by the game's scripts, instantiated
// under the built-in UI root of "MainGame", answers a tap with no set-up of its own.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../host/ScriptHostFixture.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesManager.h"
#include "script/ScriptSurface.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEventType;
using Strings = std::vector<std::string>;

// Builds a pack from a small project under root_, then starts the bundle manager on the output
// folder in Internet mode. The data path and the loading mode are process-wide, so the destructor
// restores the saved path and sets the mode to Local for the tests that follow.
class ScreenFromPack : public testsupport::ScriptHostFixture {
 protected:
  ScreenFromPack() {
    script::InstallScriptSurface(engine());
    engine().screen().SetResolution(1280, 720);
    saved_ = host::VelGlobal::persistentDataPath;
    host::VelGlobal::persistentDataPath = (root_ / "persistent").string();
    // The prefab is written under client/, while the pack's folder list and the script's resName
    // both start at Assets/.
    Write("client/Assets/Arts/ui/PlayScreen.prefab.json", R"({
      "name": "PlayScreen", "layer": 5, "components": [{"type": "GUIMsgHandler"}],
      "children": [{"name": "PlayButton", "layer": 5, "position": [0, -100, 0], "components": [
        {"type": "UISprite", "fields": {"width": 200, "height": 80}},
        {"type": "BoxCollider", "fields": {"size": [200, 80, 1]}}]}]})");
    Write("packs.json", R"({"packs": [{"name": "ui", "folders": ["Assets/Arts/ui"]}]})");
    resources::PackBuilder::Options options;
    options.project = root_;
    options.output = root_ / "out";
    options.platform = host::VelGlobal::platformName;
    options.key = host::VelGlobal::AssetBundlesSecret();
    const auto built = resources::PackBuilder::Build(options);
    // ASSERT macros return from the enclosing function and so cannot be used in a constructor; a
    // failure here is reported and the set-up goes on.
    EXPECT_TRUE(built.ok()) << built.error;
    resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Internet;
    auto& manager = resources::AssetBundleManager::GetInstance(engine());
    auto init = manager.StartTask(manager.Initialize((root_ / "out").string() + "/",
                                                     host::ResourceMode::Internet, false, "hd"));
    // Initialisation is a task that may need frames to finish; the limit of five keeps a stuck one
    // from hanging the test.
    for (int i = 0; i < 5 && !init.IsDone(); ++i) Frame();
    EXPECT_TRUE(init.IsDone());
  }
  ~ScreenFromPack() override {
    host::VelGlobal::persistentDataPath = saved_;
    resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  }

  // Parent folders are created first because ofstream does not make them. The temporary stream
  // closes at the end of its statement, so the file is complete when Write returns.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  void Touch(InputEventType type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame();
  }
  // The calls recorded in the next frames until one starts with `prefix` (at most `limit`).
  Strings CallsUntil(const std::string& prefix, int limit = 10) {
    Strings out;
    // Calls are taken before each frame, so one that is already waiting costs no frame. Calls
    // ahead of the match stay in the result, and a timeout returns whatever was gathered, so a
    // non-empty result does not by itself prove a match.
    for (int i = 0; i < limit; ++i) {
      for (std::string& c : TakeCalls()) out.push_back(std::move(c));
      for (const std::string& c : out)
        if (c.rfind(prefix, 0) == 0) return out;
      Frame();
    }
    return out;
  }

  testsupport::LogCapture capture;
  std::string saved_;
};

TEST_F(ScreenFromPack, ATemplatesButtonTappedUnderTheUIRootTellsItsHandlerTable) {
  // Screen is the table the handler is given, and its two methods record what reaches it. The
  // empty functions record nothing, so they add no entries to the lists compared below.
  Script("Game", R"(
    Screen = {}
    function Screen:onClick(name) record('click', name) end
    function Screen:onTouchDown(name) record('down', name) end
    function StartGame()
      GameUtil.AsyncLoad({abName = 'ui', resName = 'Assets/Arts/ui/PlayScreen.prefab.json'},
        function(template)
          local root = GameObject.Find('UI_Root(2D)')
          local screen = Object.Instantiate(template, root.transform)
          screen:GetComponent('GUIMsgHandler'):SetMsgTable(Screen, Screen)
          record('shown', tostring(template), tostring(screen), screen.transform.parent.name)
        end)
    end
    function TickGame(dt) end
    function LateTickGame(dt) end
    function OnSceneLoaded(name) end
    function OnEngineLog(message, trace, type) end
    function OnClickScreen(button) end
    function OnDragScreen() end
    function ReleaseGame() end)");
  Preload(1);
  BootAndRun();
  const Strings shown = CallsUntil("shown");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "shown TemplateAsset: PlayScreen GameObject: PlayScreen(Clone) UI_Root(2D)");
  Frames(2);  // the handler wires its children when it starts
  // Drops anything recorded while the screen settles, so the next comparison sees the tap alone.
  TakeCalls();
  // The button sits 100 UI pixels below the centre of the 720-pixel-high screen.
  Touch(InputEventType::TouchBegin, {640, 260});
  // With one UI pixel per screen pixel, the 200x80 button covers x 540 to 740 and y 220 to 300, so
  // (640, 260) is its centre and (640, 500) misses it.
  Touch(InputEventType::TouchEnd, {640, 260});
  EXPECT_EQ(TakeCalls(), (Strings{"down PlayButton", "click PlayButton"}));
  Touch(InputEventType::TouchBegin, {640, 500});  // above the button: nothing there
  Touch(InputEventType::TouchEnd, {640, 500});
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
}

}  // namespace
