// A screen as a game builds it: a template loaded from a pack by the game's scripts, instantiated
// under the built-in UI root of "MainGame", answers a tap with no set-up of its own.
#include <string>
#include <vector>

#include "PackProjectFixture.h"

namespace {

using engine::InputEventType;
using Strings = std::vector<std::string>;

class ScreenFromPack : public scripttest::PackProjectFixture {
 protected:
  ScreenFromPack() {
    engine().screen().SetResolution(1280, 720);
    Write("client/Assets/Arts/ui/PlayScreen.prefab.json", R"({
      "name": "PlayScreen", "layer": 5, "components": [{"type": "GUIMsgHandler"}],
      "children": [{"name": "PlayButton", "layer": 5, "position": [0, -100, 0], "components": [
        {"type": "UISprite", "fields": {"width": 200, "height": 80}},
        {"type": "BoxCollider", "fields": {"size": [200, 80, 1]}}]}]})");
    Write("packs.json", R"({"packs": [{"name": "ui", "folders": ["Assets/Arts/ui"]}]})");
    Pack();
  }

  void Touch(InputEventType type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame();
  }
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
