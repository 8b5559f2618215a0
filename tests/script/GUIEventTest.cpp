/*
 * Drives a simulated mouse over UI widgets and checks what the raycaster finds and which listener
 * callbacks follow. The fixture puts the event system and the raycaster on the camera object and
 * the widgets under a panel. Mouse injects one event and runs a frame, the callbacks set by Listen
 * append a line each to a shared list, and the tests compare that list in order. The time given to
 * the frames matters, because long presses depend on it.
 */
#include <gtest/gtest.h>

#include "RoutingFixture.h"
#include "engine/events/EventSystem.h"
#include "script/routing/GUIEventListener.h"
#include "script/routing/GUIEventRaycaster.h"
#include "uikit/UIPanel.h"
#include "uikit/UISprite.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using routingtest::Lines;

// An orthographic UI camera (one unit per pixel) with the event system and the UI raycaster.
class GUIEventTest : public routingtest::RoutingFixture {
 protected:
  GUIEventTest() {
    // A size of 360 is half of a 720-pixel screen height, so screen point (640, 360) looks at the
    // origin, where the widgets are.
    camera->orthographic = true;
    camera->orthographicSize = 360;
    camera->nearClipPlane = 0;
    camera->farClipPlane = 20;
    // The widgets are put on this same layer; an object on another one is not hit.
    cameraObject->setLayer(5);
    cameraObject->AddComponent<engine::EventSystem>();
    raycaster = &cameraObject->AddComponent<script::GUIEventRaycaster>();
    panel = engine::GameObject::Create(engine(), "panel");
    panel->AddComponent<uikit::UIPanel>().depth = 2;
    Frame();
  }

  std::shared_ptr<engine::GameObject> Widget(const char* name, engine::GameObject* parent,
                                             int depth, float z = 0) {
    auto go = engine::GameObject::Create(engine(), name, parent);
    go->setLayer(5);
    go->transform().setLocalPosition({0, 0, z});
    auto& w = go->AddComponent<uikit::UISprite>();
    w.width = 200;
    w.height = 200;
    w.depth = depth;
    w.autoResizeBoxCollider = true;
    // The raycast hits colliders, so the box is fitted once the width and height are set.
    w.ResizeCollider();
    return go;
  }

  script::GUIEventListener& Listen(engine::GameObject& go) {
    auto& l = go.AddComponent<script::GUIEventListener>();
    // Each callback keeps the label pointer and the fixture, which is fine for string literals and
    // for listeners that live no longer than the fixture.
    const auto put = [this](const char* what) {
      return [this, what](engine::GameObject* g, engine::PointerEventData* d) {
        std::string line = g->name() + ":" + what;
        // Long presses come without event data, so their lines carry no number. For the others it
        // is the distance from the screen centre: x = 660 is written as 20.
        if (d != nullptr) line += "(" + routingtest::Number(d->position.x - 640) + ")";
        lines.push_back(line);
      };
    };
    l.m_OnPointerDown = put("down");
    l.m_OnPointerUp = put("up");
    l.m_OnPointerClick = put("click");
    l.m_OnBeginDrag = put("begin");
    l.m_OnDrag = put("drag");
    l.m_OnEndDrag = put("end");
    l.m_OnLongPressTrue = put("long");
    l.m_OnLongPressFalse = put("unlong");
    return l;
  }

  void Mouse(InputEventType type, Vector2 at, double seconds = 1.0 / 60) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    // The event is queued first and handled by the frame that follows, so two calls put a press
    // and its release in separate frames.
    input().Inject(e);
    Frame(seconds);
  }

  script::GUIEventRaycaster* raycaster = nullptr;
  std::shared_ptr<engine::GameObject> panel;
  Lines lines;
};

TEST_F(GUIEventTest, ResultsAreOrderedByWidgetAndPanelDepth) {
  auto low = Widget("low", panel.get(), 1, 5);
  auto high = Widget("high", panel.get(), 3, 10);
  auto loose = engine::GameObject::Create(engine(), "loose");
  loose->setLayer(5);
  loose->AddComponent<engine::BoxCollider>().setSize({50, 50, 0});
  engine::PointerEventData data;
  data.position = {640, 360};
  std::vector<engine::RaycastResult> results;
  raycaster->Raycast(data, results);
  ASSERT_EQ(results.size(), 3u);
  // The order combines both depths: panel depth 2 and widget depth 1 give 2 * 1000 + 1 = 2001. The
  // loose box has no panel and gets 0.
  EXPECT_EQ(results[0].sortingOrder, 2001);
  EXPECT_EQ(results[1].sortingOrder, 2003);
  EXPECT_EQ(results[2].sortingOrder, 0);
  EXPECT_EQ(results[2].index, 2);
  // Raycast itself lists low before high; RaycastAll is what puts the highest order first.
  const auto sorted = engine::EventSystem::current(engine())->RaycastAll(data);
  EXPECT_EQ(sorted.front().gameObject, high.get());
  // A soft-clipping panel orders points outside its rectangle with 0.
  auto& p = *panel->GetComponent<uikit::UIPanel>();
  p.clipping = uikit::UIPanel::Clipping::SoftClip;
  p.baseClipRegion = {-100, 0, 100, 100};  // covers x -150..-50
  results.clear();
  raycaster->Raycast(data, results);
  EXPECT_EQ(results[0].sortingOrder, 0);
  // Screen x 580 is -60 from the centre, inside the clip region, so the full order returns.
  // Outside it the widget was still reported, just with order 0.
  data.position = {640 - 60, 360};
  results.clear();
  raycaster->Raycast(data, results);
  EXPECT_EQ(results[0].sortingOrder, 2001);
  // Objects off the raycaster's layer are not seen.
  loose->setLayer(0);
  results.clear();
  data.position = {640, 360};
  raycaster->Raycast(data, results);
  EXPECT_EQ(results.size(), 2u);
}

// A click is reported before the up event, and a drag gives no click. With separate moves, the
// drag begins at the first moved position, 20. When the pointer moves only at the release, the
// begin line carries the press position, 0, and the drag and end lines carry 15.
TEST_F(GUIEventTest, PointerSequencesThroughTheListener) {
  auto button = Widget("button", panel.get(), 0);
  Listen(*button);
  struct Case {
    const char* what;
    std::vector<std::pair<InputEventType, Vector2>> steps;
    Lines expected;
  } cases[] = {
      {"click",
       {{InputEventType::MouseDown, {640, 360}}, {InputEventType::MouseUp, {640, 360}}},
       {"button:down(0)", "button:click(0)", "button:up(0)"}},
      {"drag through the event system",
       {{InputEventType::MouseDown, {640, 360}},
        {InputEventType::MouseMove, {660, 360}},
        {InputEventType::MouseMove, {670, 360}},
        {InputEventType::MouseUp, {670, 360}}},
       {"button:down(0)", "button:begin(20)", "button:drag(20)", "button:drag(30)",
        "button:end(30)", "button:up(30)"}},
      {"a quick movement at release becomes a whole drag",
       {{InputEventType::MouseDown, {640, 360}}, {InputEventType::MouseUp, {655, 360}}},
       {"button:down(0)", "button:begin(0)", "button:drag(15)", "button:end(15)", "button:up(15)"}},
  };
  for (const Case& c : cases) {
    // A full second separates the cases, and clearing the list afterwards leaves just the lines of
    // the case's own steps.
    Frame(1.0);
    lines.clear();
    for (const auto& [type, at] : c.steps) Mouse(type, at);
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

TEST_F(GUIEventTest, LongPressesStartAfterTheirIntervalAndEndWithTheDrag) {
  auto button = Widget("button", panel.get(), 0);
  Listen(*button);
  Mouse(InputEventType::MouseDown, {640, 360});
  Frames(10, 0.015);  // 0.15 s: not yet
  EXPECT_EQ(lines, (Lines{"button:down(0)"}));
  // Ten frames of 0.015 s were too short, but fifteen, 0.225 s in all, are enough. The release
  // then gives no click, unlike a short press.
  Frames(5, 0.015);
  Mouse(InputEventType::MouseUp, {640, 360});
  EXPECT_EQ(lines, (Lines{"button:down(0)", "button:long", "button:unlong", "button:up(0)"}));
  lines.clear();
  Frame(1.0);
  Mouse(InputEventType::MouseDown, {640, 360});
  Frames(15, 0.015);
  // Movement ends the long press before the drag begins, so "unlong" must come ahead of "begin".
  Mouse(InputEventType::MouseMove, {700, 360});
  Mouse(InputEventType::MouseUp, {700, 360});
  EXPECT_EQ(lines, (Lines{"button:down(0)", "button:long", "button:unlong", "button:begin(60)",
                          "button:drag(60)", "button:end(60)", "button:up(60)"}));
  lines.clear();
  // Disabled while pressed: the long press never starts.
  Frame(1.0);
  Mouse(InputEventType::MouseDown, {640, 360});
  // The down line is already recorded; after this the listener must stay silent although the
  // button is still held for longer than the interval.
  button->GetComponent<script::GUIEventListener>()->setEnabled(false);
  Frames(20, 0.015);
  EXPECT_EQ(lines, (Lines{"button:down(0)"}));
}

}  // namespace
