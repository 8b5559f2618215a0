// The engine and toolkit classes as scripts use them: the state a script sets is the components'
// state, and what scripts read is what the engine holds in that frame.
#include <memory>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "services/VelSoundManager.h"
#include "uikit/UIEventListener.h"
#include "uikit/UILabel.h"
#include "uikit/UISprite.h"

namespace {

using engine::InputEventType;
using engine::Vector3;

// Holds the helpers that the tests share. A test sets things up with Run, whose Lua globals stay
// visible to later Eval calls, and then looks from both sides: through Eval, which gives the
// results as text joined by '|', and through Only, which reaches the C++ component itself.
class EngineSurface : public scripttest::ScriptFixture {
 protected:
  // Runs the cases in order in one Lua state, so an assignment made in one expression is seen by
  // those after it, and reordering cases can change results. A mismatch is reported with its
  // expression and the remaining cases still run.
  void Check(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
  }
  // Hands one event to the input system. The tests call Frame() before they read Input, and events
  // injected before the same Frame() show up together in that frame.
  void Inject(InputEventType type, engine::Vector2 at = {}, int finger = 0,
              engine::KeyCode key = engine::KeyCode::None) {
    engine::InputEvent e;
    e.type = type;
    e.fingerId = finger;
    // A key event keeps the position that InputEvent starts with, so `at` has no effect for
    // KeyDown and KeyUp.
    if (type != InputEventType::KeyDown && type != InputEventType::KeyUp) e.position = at;
    e.key = key;
    input().Inject(e);
  }
  // Looks an object up by its scene path and gives its T by reference, so a test can compare the
  // component's own fields with what the script wrote. The script must already have created the
  // object with that component.
  template <class T>
  T& Only(const char* path) {
    engine::GameObject* go = engine().scenes().Find(path);
    EXPECT_NE(go, nullptr) << path;
    T* c = go != nullptr ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

TEST_F(EngineSurface, SpriteRendererStateSetFromScripts) {
  ASSERT_TRUE(Run("r = GameObject.New('hero'):AddComponent('SpriteRenderer')\n"
                  "r.color = {r = 1, g = 0.5, b = 0.25} r.sortingOrder = 7 r.flipX = true\n"
                  "m = GameObject.New('keep'):AddComponent('SpriteRenderer')"));
  auto& renderer = Only<engine::SpriteRenderer>("hero");
  EXPECT_EQ(renderer.color, (engine::Color{1, 0.5f, 0.25f, 1}));  // alpha missing: opaque
  EXPECT_EQ(renderer.sortingOrder, 7);
  EXPECT_TRUE(renderer.flipX);
  EXPECT_FALSE(renderer.flipY);
  // The same state read back through Lua. Sprite and material were not assigned and read as nil. A
  // wrong type is treated by the kind of property: text given to the number sortingOrder stores 0,
  // while a number given to the object property sprite raises an error.
  Check({
      {"r.color.r, r.color.g, r.color.a, r.sortingOrder, r.flipX, r.sprite, r.sharedMaterial",
       "1|0.5|1|7|true|nil|nil"},
      {"r.sortingOrder = 'x' return r.sortingOrder", "0"},  // neutral value
      {"r.sprite = 5 return r.sprite", "error: GetObj: wrong value type: number"},
      {"getmetatable(r) == SpriteRenderer, tostring(r)", "true|SpriteRenderer: hero"},
  });
}

// Begin is given a target and a duration but no start, and the tween reads from.x as 0, which is
// where the new object stands. Giving AddOnFinished a string must not make the script fail, nor
// disturb the function already added.
TEST_F(EngineSurface, TweenEndsAtItsTargetOnTheFrameItsDurationSaysAndFinishesOnce) {
  ASSERT_TRUE(Run("go = GameObject.New('mover') finished = 0\n"
                  "tw = TweenPosition.Begin(go, 0.5, Vector3.New(10, 0, 0))\n"
                  "tw:AddOnFinished(function() finished = finished + 1 end)\n"
                  "tw:AddOnFinished('not a function')"));
  EXPECT_EQ(Eval("getmetatable(tw) == TweenPosition, tw.duration, tw.style, tw.to.x, tw.from.x"),
            "true|0.5|0|10|0");
  std::vector<std::string> xs;
  // A 0.1 s frame is a fifth of the 0.5 s duration, so x grows by 10 * 0.2 = 2 units a frame.
  // Position and finish count are taken together, because the target is reached one frame before
  // the callback runs; rounding to whole units hides float error.
  for (int i = 0; i < 7; ++i) {
    Frame(0.1);
    xs.push_back(Eval("string.format('%.0f', go.transform.localPosition.x) .. '/' .. finished"));
  }
  // The first frame starts the tween; half a second later it is at the target, and the first
  // frame past its end finishes it.
  EXPECT_EQ(xs, (std::vector<std::string>{"0/0", "2/0", "4/0", "6/0", "8/0", "10/0", "10/1"}));
  // Finishing switches the tween off and leaves its factor at 1, which is where PlayReverse then
  // starts from. The empty expected text means that PlayReverse returns no value.
  Check({
      {"tw.enabled, tw.tweenFactor", "false|1"},
      {"tw:PlayReverse()", ""},
  });
  // Seven frames are enough for the half second back to 0. The count goes from 1 to 2, so a
  // callback stays registered after it has been called and runs again at the end of the next run.
  Frames(7, 0.1);
  // Sample applies the value for a factor at once, without a frame: factor 0 gives `from`, here
  // (1, 1, 1). Style accepts 2 but ignores 9, so it still reads 2. The last two cases check that
  // the other tween classes keep their target and that Begin leaves a tween enabled.
  Check({
      {"string.format('%.0f', go.transform.localPosition.x), finished", "0|2"},
      {"tw:ResetToBeginning() tw.from = Vector3.New(1, 1, 1) tw:Sample(0, false) "
       "return tostring(go.transform.localPosition)",
       "Vector3(1.0, 1.0, 1.0)"},
      {"tw.style = 2 tw.style = 9 return tw.style", "2"},
      {"TweenAlpha.Begin(go, 0, 0).value, TweenScale.Begin(go, 1, Vector3.New(2, 2, 2)).to.y",
       "0|2"},
      {"TweenColor.Begin(go, 1, {r = 0, g = 1, b = 0}).to.g, "
       "TweenRotation.Begin(go, 1, Vector3.New(0, 90, 0)).enabled",
       "1|true"},
  });
}

// Follows one finger and one key through begin, move, rest, end and the frame after. Scripts see
// the touch phases as numbers: 0 on begin, 1 on a move, 2 at rest and 3 on the end.
TEST_F(EngineSurface, InputReadsTheTouchesAndKeysOfTheFrame) {
  engine().screen().SetResolution(1280, 720);
  Inject(InputEventType::TouchBegin, {100, 200}, 3);
  Inject(InputEventType::KeyDown, {}, 0, engine::KeyCode::Space);
  Frame();
  // GetTouch takes an index into the frame's touches, not a finger id: index 0 finds finger 3. A
  // key may be named in either case or given by its number, 32 for the space bar.
  Check({
      {"Input.touchCount", "1"},
      {"local t = Input.GetTouch(0) return t.fingerId, t.phase, tostring(t.position)",
       "3|0|Vector2(100.0, 200.0)"},
      {"Input.GetKeyDown('Space'), Input.GetKey('space'), Input.GetKeyUp('Space'), "
       "Input.GetKey(32), Input.GetKey('Return')",
       "true|true|false|true|false"},
  });
  // The move from (100, 200) to (110, 190) must read as a delta of (10, -10). GetKeyDown is true
  // just in the frame of the press, while GetKey stays true until the key is released.
  Inject(InputEventType::TouchMove, {110, 190}, 3);
  Frame();
  Check({
      {"local t = Input.GetTouch(0) return t.phase, tostring(t.deltaPosition)",
       "1|Vector2(10.0, -10.0)"},
      {"Input.GetKeyDown('Space'), Input.GetKey('Space')", "false|true"},
  });
  Frame();
  EXPECT_EQ(Eval("Input.GetTouch(0).phase"), "2");  // stationary
  // An ended touch can still be read in the frame its end arrives, with phase 3, and GetKeyUp is
  // likewise true for that one frame. Both are gone a frame later.
  Inject(InputEventType::TouchEnd, {110, 190}, 3);
  Inject(InputEventType::KeyUp, {}, 0, engine::KeyCode::Space);
  Frame();
  Check({
      {"Input.GetTouch(0).phase, Input.GetKeyUp('Space'), Input.GetKey('Space')", "3|true|false"},
  });
  Frame();
  // An index past the last touch gives a touch with finger -1 and phase 4 instead of an error, so
  // scripts may read index 0 without asking for the count. Unknown keys, wrong types and button
  // numbers out of range read as not pressed.
  Check({
      {"Input.touchCount, Input.GetTouch(0).fingerId, Input.GetTouch(0).phase", "0|-1|4"},
      {"Input.GetKey({}), Input.GetKey(nil), Input.GetKey('NoSuchKey')", "false|false|false"},
      {"Input.GetMouseButton(0), Input.GetMouseButtonDown(7), Input.inputString", "false|false|"},
  });
  // No button is named in the event, and it counts as button 0. The mouse position comes to
  // scripts as a Vector3 with z = 0, unlike a touch position, which is a Vector2.
  Inject(InputEventType::MouseDown, {640, 360});
  Frame();
  EXPECT_EQ(Eval("Input.GetMouseButtonDown(0), tostring(Input.mousePosition)"),
            "true|Vector3(640.0, 360.0, 0.0)");
}

// The wall is 4 x 4 x 2 around z = 10, so it covers x from -2 to 2 and its front face is at z = 9.
// The sphere behind it has radius 3 around z = 20, so a ray along the axis meets it at 17.
TEST_F(EngineSurface, ACollidersSizedFromScriptsIsHitByRays) {
  ASSERT_TRUE(Run("wall = GameObject.New('wall') wall.transform.position = Vector3.New(0, 0, 10)\n"
                  "box = wall:AddComponent('BoxCollider') box.size = Vector3.New(4, 4, 2)\n"
                  "far = GameObject.New('far') far.transform.position = Vector3.New(0, 0, 20)\n"
                  "far:AddComponent('SphereCollider').radius = 3"));
  Frame();  // colliders join the queries when enabled
  EXPECT_EQ(Only<engine::BoxCollider>("wall").size(), (Vector3{4, 4, 2}));
  // A ray from the origin plane meets the wall after 9 units, so a limit of 5 misses it. The
  // number after the distance is a layer mask: 2 is bit 1, which leaves out both objects. A table
  // with origin and direction also serves as a ray. Disabling the box works at once, within the
  // same expression, and the ray goes on to the sphere.
  Check({
      {"local h = Physics.Raycast(Vector3.New(1.5, 0, 0), Vector3.New(0, 0, 1), 100) "
       "return h.collider == box, h.distance, tostring(h.point)",
       "true|9|Vector3(1.5, 0.0, 9.0)"},
      // Outside the box's 4 units, inside the sphere's 3.
      {"Physics.Raycast(Vector3.New(2.5, 0, 0), Vector3.New(0, 0, 1), 100).collider.name", "far"},
      {"Physics.Raycast(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1), 5)", "nil"},  // too short
      {"Physics.Raycast({origin = Vector3.New(0, 0, 0), direction = Vector3.New(0, 0, 1)}).distance",
       "9"},
      {"Physics.Raycast(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1), 100, 2)", "nil"},  // layer 1
      {"local all = Physics.RaycastAll(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1), 100) "
       "return #all, all[1].collider.name, all[2].collider.name",
       "2|wall|far"},
      {"box.enabled = false return Physics.Raycast(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1)).collider.name",
       "far"},
      {"Physics.Raycast('a', {}, 'b')", "nil"},  // neutral values: a zero ray hits nothing
      {"local c = GameObject.New('flat'):AddComponent('BoxCollider2D') c.size = Vector2.New(2, 2) "
       "return Physics2D.OverlapPoint(Vector2.New(0.5, 0.5)) == c, Physics2D.OverlapPoint(Vector2.New(3, 0))",
       "true|nil"},
  });
}

TEST_F(EngineSurface, CamerasConvertPointsAndMakeRays) {
  // An orthographic size is half the view's height: size 3 gives 6 units over 600 pixels, which is
  // 100 pixels a unit and 8 units across 800. The expected points below rest on these numbers.
  engine().screen().SetResolution(800, 600);
  ASSERT_TRUE(Run("cam = GameObject.New('cam') cam.tag = 'MainCamera'\n"
                  "c = cam:AddComponent('Camera') c.orthographic = true c.orthographicSize = 3"));
  Frame();
  // World (3, -1) lies 300 pixels right of and 100 below the centre (400, 300), giving (700, 200).
  // The z of a screen point is its depth from the camera, which ScreenToWorldPoint needs to get
  // back to the same place. The ray starts 0.3 in front of the camera, not at it.
  Check({
      {"Camera.main == c, GameObject.FindWithTag('MainCamera') == cam, GameObject.FindWithTag('x')",
       "true|true|nil"},
      {"local r = c:ScreenPointToRay(Vector3.New(400, 300, 0)) "
       "return tostring(r.origin), tostring(r.direction)",
       "Vector3(0.0, 0.0, 0.3)|Vector3(0.0, 0.0, 1.0)"},
      // Six units high, eight wide: a hundred pixels a unit.
      {"tostring(c:WorldToScreenPoint(Vector3.New(3, -1, 5)))", "Vector3(700.0, 200.0, 5.0)"},
      {"tostring(c:ScreenToWorldPoint(Vector3.New(700, 200, 5)))", "Vector3(3.0, -1.0, 5.0)"},
      {"string.format('%.3f', c.aspect)", "1.333"},
  });
}

TEST_F(EngineSurface, TemplatesAndSceneObjectsAreCopiedAndDestroyedLater) {
  // The local shared_ptr keeps the asset alive while the script uses it as the global `card`. The
  // template has a layer, a component with a field and a child, so a copy that drops one of these
  // is noticed.
  auto asset = std::make_shared<engine::TemplateAsset>(nlohmann::json::parse(R"({
    "name": "Card", "layer": 5, "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 1]}}],
    "children": [{"name": "Face", "position": [0, 1, 0]}]})"));
  luabind::PushObject(L(), asset.get());
  lua_setglobal(L(), "card");
  // Instantiate takes a template or a live object, and copies children and component fields along.
  // Copying `a` after its rename and move gives 'First(Clone)' at x = 4, so the copy takes the
  // current state and not the template's. Without a parent argument the copy is a root object. Nil
  // gives nil, but a plain table is an error.
  Check({
      {"parent = GameObject.New('table') a = Object.Instantiate(card, parent.transform) "
       "return tostring(a), a.transform.parent == parent.transform, a.layer, "
       "a:GetComponent('BoxCollider').size.y, a.transform:Find('Face') ~= nil",
       "GameObject: Card(Clone)|true|5|3|true"},
      {"a.transform.localPosition = Vector3.New(4, 0, 0) a.name = 'First' "
       "b = Object.Instantiate(a, parent.transform) "
       "return b.name, b.transform.localPosition.x, parent.transform.childCount",
       "First(Clone)|4|2"},
      {"Object.Instantiate(card).transform.parent", "nil"},
      {"p = GameObject.New('plain') p:AddComponent('BoxCollider').size = Vector3.New(1, 4, 1) "
       "GameObject.New('inner').transform.parent = p.transform "
       "c = Object.Instantiate(p) return tostring(c), c:GetComponent('BoxCollider').size.y, "
       "c.transform:Find('inner') ~= nil, p:GetComponent('BoxCollider').size.y",
       "GameObject: plain(Clone)|4|true|4"},
      {"Object.Instantiate({})", "error: GetObj: wrong value type: table"},
      {"Object.Instantiate(nil)", "nil"},
      {"Object.Destroy(a, 0.5) return a.isnil", "false"},
  });
  // Four frames make 0.4 s, short of the 0.5 s delay; two more make 0.6 s and pass it. `b` was
  // copied from `a` but must outlive it.
  Frames(4, 0.1);
  EXPECT_EQ(Eval("a.isnil, b.isnil"), "false|false");
  Frames(2, 0.1);
  EXPECT_EQ(Eval("a.isnil, b.isnil"), "true|false");
}

TEST_F(EngineSurface, EventListenerCallbacksGetTheObject) {
  ASSERT_TRUE(Run("go = GameObject.New('PlayButton') got = {}\n"
                  "l = UIEventListener.Get(go)\n"
                  "l.onClick = function(o) got[#got + 1] = 'click ' .. tostring(o) end\n"
                  "l.onPress = function(o, down) got[#got + 1] = 'press ' .. tostring(down) end\n"
                  "l.onDrag = function(o, d) got[#got + 1] = 'drag ' .. d.x end"));
  // The test calls the listener's methods directly, in place of real pointer events, and these
  // call the functions that the script stored in the properties.
  auto& listener = Only<uikit::UIEventListener>("PlayButton");
  listener.OnPress(true);
  listener.OnDrag({5, 0});
  listener.OnClick();
  // Assigning nil takes the handler away. The second OnClick must then add nothing, which is why
  // the list below has a single click.
  ASSERT_TRUE(Run("l.onClick = nil"));
  listener.OnClick();
  // Handlers receive the object first and then the event's own value, a boolean for press and a
  // vector for drag. Get returns the listener already on the object instead of adding a second
  // one.
  Check({
      {"table.concat(got, ',')", "press true,drag 5,click GameObject: PlayButton"},
      {"UIEventListener.Get(go) == l, UIEventListener.Get(nil)", "true|nil"},
      {"UIEventListener.Get({})", "error: GetObj: wrong value type: table"},
      {"l.onClick", "nil"},  // write-only
  });
}

TEST_F(EngineSurface, SpritesAreWidgets) {
  // Alpha is not separate state: it is written to the alpha part of the widget's color, as the
  // check on sprite.color.a shows.
  ASSERT_TRUE(Run("s = GameObject.New('icon'):AddComponent('UISprite')\n"
                  "s:SetDimensions(30, 20) s.spriteName = 'star' s.alpha = 0.5"));
  auto& sprite = Only<uikit::UISprite>("icon");
  EXPECT_EQ(sprite.width, 30);
  EXPECT_EQ(sprite.spriteName, "star");
  EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
  // GetComponent must give a value equal to the one AddComponent returned, since scripts compare
  // objects with ==. The fill amount was never set and reads 1.
  EXPECT_EQ(Eval("GameObject.Find('icon'):GetComponent('UISprite') == s, s.height, s.fillAmount"),
            "true|20|1");
}

// Scripts set these enums by number, 6 for BottomLeft and 3 for Right, so changing the order of
// the C++ enumerators would change what existing scripts mean.
TEST_F(EngineSurface, LabelAlignmentAndWidgetPivotSetFromScripts) {
  ASSERT_TRUE(Run("l = GameObject.New('title'):AddComponent('UILabel')\n"
                  "l.pivot = 6 l.alignment = 3"));
  auto& label = Only<uikit::UILabel>("title");
  EXPECT_EQ(label.pivot, uikit::UIWidget::Pivot::BottomLeft);
  EXPECT_EQ(label.alignment, uikit::UILabel::Alignment::Right);
  // Numbers that name nothing change nothing.
  ASSERT_TRUE(Run("l.pivot = 9 l.alignment = -1"));
  EXPECT_EQ(Eval("l.pivot, l.alignment"), "6|3");
}

TEST_F(EngineSurface, SoundManagerFromScripts) {
  // A half-second clip, silent: 22050 frames of 16-bit mono at 44.1 kHz.
  auto clip = std::make_shared<engine::AudioClipAsset>(engine::AudioClipAsset::Format::Pcm, 1,
                                                       44100, 16, std::vector<std::uint8_t>(44100));
  clip->setName("theme");
  luabind::PushObject(L(), clip.get());
  lua_setglobal(L(), "theme");
  Frame();
  ASSERT_TRUE(Run("sounds = VelSoundManager.GetInstance() ends = {}\n"
                  "sounds:PlayBackgroundMusic(theme, true, 0.8, function()\n"
                  "  ends[#ends + 1] = string.format('%.1f', Time.time) end)"));
  // The call without a clip leaves the playing piece and its volume of 0.8 alone, but it does
  // replace the callback given before. The check after the ten frames depends on that.
  Check({
      {"VelSoundManager.GetInstance() == sounds, tostring(sounds)",
       "true|VelSoundManager: VelSoundManager"},
      // Neither a missing clip nor a callback that is not a function is an error.
      {"sounds:PlayBackgroundMusic(nil, false, 1, 'not a function') return #ends", "0"},
  });
  // The same manager that the script holds, taken from C++ so that the test can look at the audio
  // sources behind it.
  services::VelSoundManager& manager = services::VelSoundManager::GetInstance(engine());
  ASSERT_NE(manager.background(), nullptr);
  EXPECT_TRUE(manager.background()->isPlaying());
  EXPECT_FLOAT_EQ(manager.background()->volume(), 0.8f);
  // The second call stored "no callback": the looping piece's end calls nothing.
  Frames(10, 0.1);
  EXPECT_EQ(Eval("#ends"), "0");

  // The callback writes down the time before it raises its error, so the entry in `ends` shows
  // that it ran, and the log shows that the error was caught.
  ASSERT_TRUE(Run("sounds:PlayBackgroundMusic(theme, true, 0.5, function()\n"
                  "  ends[#ends + 1] = string.format('%.1f', Time.time) error('boom') end)\n"
                  "for i = 1, 3 do sounds:PlaySound(theme, 0.25) end"));
  // Three plays of one clip overlap, each with a source of its own.
  EXPECT_EQ(manager.sounds().size(), 3u);
  // The clock stands at about 1.0 s when the piece starts, so its half second ends at about 1.5.
  // These ten frames cover two passes of the looping clip, yet the callback must run once.
  Frames(10, 0.1);
  // Called once, after the clip's length; its error is logged and the frames go on.
  EXPECT_EQ(Eval("table.concat(ends, ' ')"), "1.5");
  EXPECT_TRUE(capture.Contains("boom"));
  Check({
      {"sounds:StopBackgroundMusic() sounds:PlaySound(theme, 1) return #ends", "1"},
  });
  EXPECT_FALSE(manager.background()->isPlaying());
  // The three earlier sounds have ended by now, so the new one takes over the first source and the
  // count stays at 3 instead of growing to 4.
  EXPECT_EQ(manager.sounds().size(), 3u);
  EXPECT_TRUE(manager.sounds()[0]->isPlaying());
}

TEST_F(EngineSurface, LinesAnimationsSoundsAndMaterials) {
  // Ten bytes are five 16-bit mono samples, and at 10 Hz these last 0.5 s. That is the jump.length
  // expected below.
  auto clip = std::make_shared<engine::AudioClipAsset>(engine::AudioClipAsset::Format::Pcm, 1,
                                                       10, 16, std::vector<std::uint8_t>(10, 0));
  clip->setName("jump");
  luabind::PushObject(L(), clip.get());
  lua_setglobal(L(), "jump");
  // Setting positionCount to 2 makes two points at the origin, and SetPosition counts from 0, so
  // index 1 moves the second. A volume of 3 is cut to 1.
  ASSERT_TRUE(Run("go = GameObject.New('thing')\n"
                  "line = go:AddComponent('LineRenderer') line.positionCount = 2\n"
                  "line:SetPosition(1, Vector3.New(1, 2, 3)) line.startWidth = 0.5\n"
                  "line.endColor = {r = 0, g = 0, b = 1, a = 0.5}\n"
                  "src = go:AddComponent('AudioSource') src.clip = jump src.volume = 3 src:Play()"));
  auto& line = Only<engine::LineRenderer>("thing");
  EXPECT_EQ(line.positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}}));
  EXPECT_EQ(line.endColor, (engine::Color{0, 0, 1, 0.5f}));
  Check({
      {"line.positionCount, line.startWidth, tostring(line:GetPosition(1))",
       "2|0.5|Vector3(1.0, 2.0, 3.0)"},
      {"jump.length, jump.name, src.volume, src.isPlaying, src.clip == jump", "0.5|jump|1|true|true"},
  });
  Frames(6, 0.1);  // the half-second clip ends
  // A one-shot plays beside the source's main clip and does not replace it, so the loop and the
  // one-shot run at the same time from here.
  Check({
      {"src.isPlaying", "false"},
      {"src.loop = true src:Play() src:PlayOneShot(jump, 0.5) return src.isPlaying", "true"},
  });
  EXPECT_EQ(Only<engine::AudioSource>("thing").oneShots().size(), 1u);
  // After 0.8 s the half-second one-shot has ended and been removed, while the looping clip is
  // still playing.
  Frames(8, 0.1);
  EXPECT_EQ(Eval("src.isPlaying"), "true");
  EXPECT_TRUE(Only<engine::AudioSource>("thing").oneShots().empty());
  ASSERT_TRUE(Run("anim = go:AddComponent('Animation')"));
  Only<engine::Animation>("thing").AddClip("idle");
  auto material = std::make_shared<engine::Material>("glow");
  luabind::PushObject(L(), material.get());
  lua_setglobal(L(), "glow");
  // Properties that were never set have quiet answers: 0 for a float and nil for a texture. The
  // check on material->shader afterwards shows that the script wrote to the C++ material itself.
  Check({
      {"glow:SetFloat('_Speed', 2) glow:SetColor('_Tint', {r = 1, g = 0, b = 0}) glow.shader = 'Fx/Glow' "
       "return glow:GetFloat('_Speed'), glow:GetFloat('_None'), glow:GetColor('_Tint').r, glow.shader, "
       "glow:GetTexture('_MainTex')",
       "2|0|1|Fx/Glow|nil"},
      {"local r = go:AddComponent('SpriteRenderer') r.sharedMaterial = glow "
       "return r.sharedMaterial == glow",
       "true"},
  });
  EXPECT_EQ(material->shader, "Fx/Glow");
  // The values are read from left to right, so the two isPlaying reads stand before and after the
  // plays. Play tells whether the clip exists: 'run' was never added, so it returns false and
  // starts nothing.
  Check({
      {"anim.isPlaying, anim:Play('run'), anim:Play('idle'), anim.isPlaying, anim:IsPlaying('idle')",
       "false|false|true|true|true"},
      {"anim:Stop() return anim.isPlaying", "false"},
  });
}

}  // namespace
