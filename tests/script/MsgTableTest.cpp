/*
 * Injects touches, key presses and script value changes into a small scene and checks which Lua
 * handlers of a message table run, in what order and with which arguments. A test binds a table
 * with handler:SetMsgTable, acts, then compares the whole Log that the recording handlers filled.
 * Input goes from Touch through the engine's input queue and one frame to the handler, while
 * widget changes arrive by callbacks that handler:Touch wires, so Touch comes after the widgets
 * are added. TakeLog empties Log, so a later check in the same test starts from nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RoutingFixture.h"
#include "ScriptFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "luabind/Objects.h"
#include "luabind/wLua.h"
#include "script/routing/GUIMsgHandler.h"
#include "script/routing/GestureHandler.h"
#include "gesture/ScreenRaycaster.h"
#include "gesture/ScreenRaycasterCamera.h"
#include "script/routing/UIEventComponents.h"
#include "uikit/EventDelegate.h"
#include "uikit/TweenPosition.h"
#include "uikit/UIInput.h"
#include "uikit/UIPanel.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UISprite.h"
#include "uikit/UIToggle.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using Lines = std::vector<std::string>;

// The handler tables of these tests record every call as "key sender extra..." into the global
// list Log (objects as @name, vectors as (x,y), text inputs as input:<value>).
constexpr const char* kRecorder = R"(
  Log = {}
  local function text(v)
    if type(v) == 'table' and v.x then return ('(%g,%g)'):format(v.x, v.y) end
    if getmetatable(v) == UIInput then return 'input:' .. v.value end
    if type(v) == 'userdata' then return '@' .. v.name end
    if type(v) == 'number' then return ('%g'):format(math.floor(v * 100 + 0.5) / 100) end
    return tostring(v)
  end
  function Recorder(key, instance)
    return function(self, sender, ...)
      local parts = {key, text(sender)}
      if self ~= instance then parts[#parts + 1] = 'wrong instance' end
      for i = 1, select('#', ...) do parts[#parts + 1] = text((select(i, ...))) end
      Log[#Log + 1] = table.concat(parts, ' ')
    end
  end
  function Handlers(keys, instance)
    local t = {}
    for _, key in ipairs(keys) do t[key] = Recorder(key, instance) end
    return t
  end
  Instance = {}
  Keys = {'onTouchDown', 'onTouchUp', 'onClick', 'onDoubleClick', 'onLongPress', 'onDragStart',
          'onDrag', 'onDragEnd', 'onSubmit', 'onTextChange', 'onProgressBarValueChange',
          'onToggle', 'onTweenerFinish'}
)";

// A 1280x720 screen seen by a perspective camera 10 units in front of z = 0, two 4-unit buttons
// 3 units left and right of the centre under one GUIMsgHandler bound as the global `handler`,
// and the gesture root. The fixture's state stands in as the host's state.
class MsgTableTest : public scripttest::ScriptFixture {
 protected:
  // The registry is filled before components are added, and wLua::L points at the fixture's state
  // before a component or script can need it. The recorder script comes last because its Log,
  // Instance and Keys are what the tests build their tables from.
  MsgTableTest() {
    script::RegisterUIEventComponents(engine().registry());
    // Not owned: released before the fixture closes the state.
    luabind::wLua::L.reset(state.get());
    engine().screen().SetResolution(1280, 720);
    cameraObject = engine::GameObject::Create(engine(), "camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    camera = &cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<gesture::ScreenRaycasterCamera>();
    screen = engine::GameObject::Create(engine(), "screen");
    Box("left", {-3, 0, 0});
    Box("right", {3, 0, 0});
    handler = &screen->AddComponent<script::GUIMsgHandler>();
    engine::GameObject::Create(engine(), "input")->AddComponent<script::GestureHandler>();
    Frames(2);
    luabind::PushObject(L(), handler);
    lua_setglobal(L(), "handler");
    EXPECT_TRUE(Run(kRecorder));
  }
  // release() gives up the pointer without deleting it. With reset() the state would be destroyed
  // here and again by the base fixture that owns it.
  ~MsgTableTest() override { luabind::wLua::L.release(); }

  // The local shared_ptr ends with this function, so the returned reference relies on the object
  // being held elsewhere, as a child of screen. The box is almost flat, 0.1 deep, so its distance
  // from the camera is practically that of `at`.
  engine::GameObject& Box(const std::string& name, engine::Vector3 at, float size = 4) {
    auto go = engine::GameObject::Create(engine(), name, screen.get());
    go->transform().setLocalPosition(at);
    go->AddComponent<engine::BoxCollider>().setSize({size, size, 0.1f});
    return *go;
  }
  // The object's name doubles as the name of the Lua global for its component, so a test that adds
  // a part called "sound" can write sound.value in its script.
  template <class T>
  T& Part(const std::string& name) {
    auto go = engine::GameObject::Create(engine(), name, screen.get());
    T& part = go->template AddComponent<T>();
    luabind::PushObject(L(), &part);
    lua_setglobal(L(), name.c_str());
    return part;
  }
  // One event per frame: a press and its release are never handled in the same frame, and a rest
  // between them can be made by running more frames in between.
  void Touch(InputEventType type, Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame(1.0 / 60);
  }
  void Tap(Vector2 at) {
    Touch(InputEventType::TouchBegin, at);
    Touch(InputEventType::TouchEnd, at);
  }
  // Reads the entries in call order and then replaces Log with a new table. The pops inside the
  // loop and after it leave the Lua stack as it was found.
  Lines TakeLog() {
    Lines out;
    lua_getglobal(L(), "Log");
    for (int i = 1; i <= static_cast<int>(lua_objlen(L(), -1)); ++i) {
      lua_rawgeti(L(), -1, i);
      out.emplace_back(lua_tostring(L(), -1));
      lua_pop(L(), 1);
    }
    lua_pop(L(), 1);
    EXPECT_TRUE(Run("Log = {}"));
    return out;
  }

  // The centres of the two buttons in pixels. One unit at z = 0 is about 62.35 pixels, so 3 units
  // are 187 and the centres lie at 640 - 187 = 453 and 640 + 187 = 827.
  static constexpr Vector2 kLeft{453, 360};
  static constexpr Vector2 kRight{827, 360};

  // The screen point of a point of the z = 0 plane.
  static Vector2 ScreenOf(float x, float y) {
    // Pixels per unit at distance 10: half the screen height, 360, covers 10 * tan(30°) = 5.77
    // units, which gives 62.35. The result holds for a 60 degree vertical field of view, this
    // screen height and this camera distance, so changing one of them means changing this too.
    const float px = 360.0f / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    return {640 + x * px, 360 + y * px};
  }

  std::shared_ptr<engine::GameObject> cameraObject;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::GameObject> screen;
  script::GUIMsgHandler* handler = nullptr;
};

// onClick and onClickObj are both present, yet just the Obj form runs. The log shows the
// difference in the sender: a plain key gets the name, written left, and an Obj key gets the
// object, written @left.
TEST_F(MsgTableTest, ObjFormWinsAndGetsTheSenderObject) {
  ASSERT_TRUE(Run(R"(
    local t = Handlers({'onTouchDown', 'onClick'}, Instance)
    t.onClickObj = Recorder('onClickObj', Instance)
    t.onTouchUpObj = Recorder('onTouchUpObj', Instance)
    handler:SetMsgTable(t, Instance, true))"));
  Tap(kLeft);
  EXPECT_EQ(TakeLog(), (Lines{"onTouchDown left", "onClickObj @left", "onTouchUpObj @left"}));
}

// Between 15 and 30 pixels of movement a click turns into a drag. Drags and long presses end
// without onClick, and the sender stays the pressed button even when the finger is lifted over the
// other one. The first vector is the finger position and the second the movement: from 503 to 827
// it is 324.
TEST_F(MsgTableTest, FingerInputReachesTheTableWithItsExtras) {
  ASSERT_TRUE(Run("handler:SetMsgTable(Handlers(Keys, Instance), Instance)"));
  struct Case {
    const char* what;
    std::vector<std::pair<InputEventType, Vector2>> steps;
    int restFrames;  // frames of 20 ms before the last step
    Lines expected;
  } cases[] = {
      {"15 pixels is a click",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{15, 0}},
        {InputEventType::TouchEnd, kLeft + Vector2{15, 0}}},
       0,
       {"onTouchDown left", "onClick left", "onTouchUp left"}},
      {"30 pixels lifted before the drag starts",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{30, 0}},
        {InputEventType::TouchEnd, kLeft + Vector2{30, 0}}},
       0,
       {"onTouchDown left", "onDragStart left (483,360) (30,0)",
        "onDrag left (483,360) (30,0) @left", "onDragEnd left @left", "onTouchUp left"}},
      {"a drag onto the other button",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{50, 0}},
        {InputEventType::TouchMove, kLeft + Vector2{50, 0}},
        {InputEventType::TouchMove, kRight},
        {InputEventType::TouchEnd, kRight}},
       0,
       {"onTouchDown left", "onDragStart left (503,360) (50,0)",
        "onDrag left (827,360) (324,0) @right", "onDragEnd left @right", "onTouchUp left"}},
      {"a long press and release",
       {{InputEventType::TouchBegin, kRight}, {InputEventType::TouchEnd, kRight}},
       30,
       {"onTouchDown right", "onLongPress right true", "onLongPress right false",
        "onTouchUp right"}},
  };
  // A second passes before each case and the log is emptied, so a press on the same button is well
  // separated in time from the previous release and starts with no old entries.
  for (const Case& c : cases) {
    Frame(1.0);
    TakeLog();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // The rest goes before the last step, while the finger is still down. For the long press, 30
      // frames of 0.02 s hold it for 0.6 s; the other cases ask for no extra frames.
      if (i + 1 == c.steps.size()) Frames(c.restFrames, 0.02);
      Touch(c.steps[i].first, c.steps[i].second);
    }
    EXPECT_EQ(TakeLog(), c.expected) << c.what;
  }
}

// The extra argument differs by widget: the text, the new state, the progress, or for onSubmit the
// input itself, which the recorder writes as input:ada. The tween needs 0.1 s of frames to finish,
// so its line comes after those the script caused directly.
TEST_F(MsgTableTest, ValueChangesReachTheTable) {
  Part<uikit::UIInput>("name");
  Part<uikit::UIToggle>("sound");
  Part<uikit::UIProgressBar>("volume");
  auto& tween = Part<uikit::TweenPosition>("fade");
  tween.duration = 0.1f;
  tween.to = {1, 0, 0};
  ASSERT_TRUE(Run("handler:Touch() handler:SetMsgTable(Handlers(Keys, Instance), Instance)"));
  Frame();
  ASSERT_TRUE(Run("name.value = 'ada' name:Submit() sound.value = true volume.value = 0.25"));
  Frames(10);
  EXPECT_EQ(TakeLog(),
            (Lines{"onTextChange name ada", "onSubmit name input:ada", "onToggle sound true",
                   "onProgressBarValueChange volume 0.25", "onTweenerFinish fade fade"}));
}

// The same two messages as from script, but started by input events. The field has to be selected
// first, and text and Return are injected in separate frames so that the change is logged before
// the submit.
TEST_F(MsgTableTest, TextTypedIntoASelectedInputReachesTheTable) {
  auto& name = Part<uikit::UIInput>("name");
  ASSERT_TRUE(Run("handler:Touch() handler:SetMsgTable(Handlers(Keys, Instance), Instance)"));
  name.OnSelect(true);  // as a press on it through the UI camera does
  engine::InputEvent typed;
  typed.type = InputEventType::Text;
  typed.text = "ada";
  input().Inject(typed);
  Frame();
  engine::InputEvent enter;
  enter.type = InputEventType::KeyDown;
  enter.key = engine::KeyCode::Return;
  input().Inject(enter);
  Frame();
  EXPECT_EQ(TakeLog(), (Lines{"onTextChange name ada", "onSubmit name input:ada"}));
}

// The second Touch must not add a second callback, or onToggle would be logged twice. The input's
// own delegate is added before Touch, and its submit then reaches that delegate and not the table.
TEST_F(MsgTableTest, TouchWiresOnceAndLeavesAnInputWithItsOwnSubmitAlone) {
  Part<uikit::UIToggle>("sound");
  auto& name = Part<uikit::UIInput>("name");
  int ownSubmits = 0;
  // The lambda holds ownSubmits by reference, so it must not run after the test body has ended.
  uikit::EventDelegate::Add(name.onSubmit, uikit::EventDelegate([&] { ++ownSubmits; }));
  ASSERT_TRUE(Run(
      "handler:Touch() handler:Touch() handler:SetMsgTable(Handlers(Keys, Instance), Instance)"));
  Frame();
  ASSERT_TRUE(Run("sound.value = true name.value = 'ada' name:Submit()"));
  // No frame runs between the script and this check, so these messages have to be delivered while
  // the values are being set.
  EXPECT_EQ(TakeLog(), (Lines{"onToggle sound true", "onTextChange name ada"}));
  EXPECT_EQ(ownSubmits, 1);
}

// Both taps hit the front box, which spans x from -2 to 2 and y from 3 to 7. The bigger box 3
// units behind lies under them too, so it can take the tap that falls on a transparent pixel.
TEST_F(MsgTableTest, ATransparentSpritePixelSelectsTheObjectBehind) {
  Box("back", {0, 5, 3}, 6);
  Box("front", {0, 5, 0}).AddComponent<engine::SpriteRenderer>().sprite =
      routingtest::HalfTransparentSprite();
  ASSERT_TRUE(
      Run("handler:Touch() handler:SetMsgTable(Handlers({'onClick'}, Instance), Instance)"));
  Tap(ScreenOf(-1, 5.5f));  // a transparent pixel of the sprite
  Tap(ScreenOf(1, 4.5f));   // an opaque one
  EXPECT_EQ(TakeLog(), (Lines{"onClick back", "onClick front"}));
}

// Limiting the camera to the UI layer mask is what makes it a UI camera here. Both widgets lie
// under the centre, and farHigh, given 5 and 2, wins over nearLow, given 0 and 1. The second tap
// must add no line.
TEST_F(MsgTableTest, OnAUICameraTheHigherRaycastDepthWinsWhateverItsDistance) {
  camera->cullingMask = gesture::ScreenRaycaster::kUILayerMask;
  auto& panel = *engine::GameObject::Create(engine(), "panel", screen.get());
  panel.setLayer(5);
  panel.AddComponent<uikit::UIPanel>();
  routingtest::UIWidgetAt(panel, "nearLow", 0, 1);
  routingtest::UIWidgetAt(panel, "farHigh", 5, 2);
  ASSERT_TRUE(
      Run("handler:Touch() handler:SetMsgTable(Handlers({'onClick'}, Instance), Instance)"));
  Tap({640, 360});
  Tap(kLeft);  // the buttons are not on the UI layer
  EXPECT_EQ(TakeLog(), (Lines{"onClick farHigh"}));
}

// The argument numbers count the handler itself as #1, so the table is #2 and the instance #3.
// After three refused calls the first table must still receive the click.
TEST_F(MsgTableTest, SetMsgTableArgumentErrorsCarryATracebackAndKeepTheTable) {
  ASSERT_TRUE(Run("handler:SetMsgTable(Handlers({'onClick'}, Instance), Instance)"));
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"handler:SetMsgTable(1, {})", "SetMsgTable #2 must be a table"},
      {"handler:SetMsgTable({}, 'x')", "SetMsgTable #3 must be a table"},
      {"handler:SetMsgTable({})", "SetMsgTable #3 must be a table"},
  };
  for (const auto& c : cases) {
    // The inner pcall catches the error and Full keeps its text as the script sees it. Searching
    // Full for the traceback shows that it belongs to the error itself and was not added by the
    // outer error call.
    const std::string error = Evaluate(std::string("local ok, e = pcall(function() ") + c.call +
                                       " end) Full = tostring(e) error(Full)");
    EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
    lua_getglobal(L(), "Full");
    const std::string full = lua_tostring(L(), -1) ? lua_tostring(L(), -1) : "";
    lua_pop(L(), 1);
    EXPECT_NE(full.find("stack traceback"), std::string::npos) << c.call;
  }
  Tap(kLeft);
  EXPECT_EQ(TakeLog(), (Lines{"onClick left"}));
}

// Weak.first does not keep the table alive, and neither does the running closure, which refers to
// second and click but not to first. So 'still alive true' after a full collection means that the
// handler holds the table during the call. The touch-up then goes to the second table.
TEST_F(MsgTableTest, ATableReplacedDuringItsOwnCallIsReleasedAfterIt) {
  ASSERT_TRUE(Run(R"(
    Weak = setmetatable({}, {__mode = 'v'})
    local first = Handlers({'onTouchDown', 'onClick', 'onTouchUp'}, Instance)
    local second = Handlers({'onTouchUp'}, Instance)
    local click = first.onClick
    first.onClick = function(self, sender)
      handler:SetMsgTable(second, Instance)
      collectgarbage()
      click(self, sender)
      Log[#Log + 1] = 'still alive ' .. tostring(Weak.first ~= nil)
    end
    Weak.first = first
    handler:SetMsgTable(first, Instance))"));
  Tap(kLeft);
  EXPECT_EQ(TakeLog(),
            (Lines{"onTouchDown left", "onClick left", "still alive true", "onTouchUp left"}));
  // With the call over and the script's locals gone, nothing may still hold the first table, so a
  // collection clears the weak entry.
  EXPECT_EQ(Eval("collectgarbage() return Weak.first"), "nil");
}

// onUpdate runs once a frame, so three frames give 3. The error in onTouchDown must stay inside
// that one message: the click and touch-up of the same tap are still logged.
TEST_F(MsgTableTest, UpdatesFailuresAndDestroyedHandlers) {
  ASSERT_TRUE(Run(R"(
    Ticks = 0
    local t = Handlers({'onClick', 'onTouchUp'}, Instance)
    t.onUpdate = function(self, sender, dt) Ticks = Ticks + 1 end
    t.onTouchDown = function() error('boom') end
    handler:SetMsgTable(t, Instance))"));
  Frames(3);
  EXPECT_EQ(Eval("return Ticks"), "3");
  // A failing handler is logged and later messages still arrive.
  Tap(kLeft);
  EXPECT_EQ(TakeLog(), (Lines{"onClick left", "onTouchUp left"}));
  bool logged = false;
  for (const auto& line : capture.Lines()) logged |= line.message.find("boom") != std::string::npos;
  EXPECT_TRUE(logged);
  // Only the plain key turns updates on.
  ASSERT_TRUE(
      Run("Ticks = 0 handler:SetMsgTable({onUpdateObj = function() Ticks = Ticks + 1 end}, {})"));
  Frames(3);
  EXPECT_EQ(Eval("return Ticks"), "0");
  // A destroyed handler lets its table go.
  ASSERT_TRUE(Run(R"(
    Weak = setmetatable({}, {__mode = 'v'})
    local t = {onUpdate = function() end}
    Weak.t = t
    handler:SetMsgTable(t, Instance))"));
  screen->Destroy();
  // A frame is run after Destroy so that the removal is complete before the weak entry is checked.
  Frame();
  EXPECT_EQ(Eval("collectgarbage() return Weak.t"), "nil");
}

}  // namespace
