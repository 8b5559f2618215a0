/*
 * Drives the pointer event system with injected mouse and touch input and compares the order of
 * the events delivered. Input passes through the Halves raycaster, which names the object hit, and
 * the event system then delivers to a Recorder on that object or above it. Recorders write short
 * lines to one journal, reached through a global pointer that the fixture sets and clears. The
 * mouse helper runs one frame per event, so expectations are counted in frames as well as in
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/events/BaseRaycaster.h"
#include "engine/events/EventSystem.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::InputEventType;
using engine::PointerEvent;
using engine::PointerEventData;
using engine::Vector2;

// Components are created without arguments, so a global leads them to the journal of the running
// fixture. It is null outside a test, and OnPointer writes through it unchecked.
std::vector<std::string>* g_journal = nullptr;

const char* Name(PointerEvent e) {
  switch (e) {
    case PointerEvent::Down:
      return "down";
    case PointerEvent::Up:
      return "up";
    case PointerEvent::Click:
      return "click";
    case PointerEvent::BeginDrag:
      return "begin";
    case PointerEvent::Drag:
      return "drag";
    case PointerEvent::EndDrag:
      return "end";
  }
  // Reached only by a value that is none of the enumerators above.
  return "?";
}

// Records the events it handles, with the object it sits on.
class Recorder : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  // Handles all six events unless a test replaces the list, as the last test does after setup.
  std::vector<PointerEvent> handles{PointerEvent::Down,  PointerEvent::Up,
                                    PointerEvent::Click, PointerEvent::BeginDrag,
                                    PointerEvent::Drag,  PointerEvent::EndDrag};
  bool HandlesPointer(PointerEvent e) const override {
    return std::find(handles.begin(), handles.end(), e) != handles.end();
  }
  void OnPointer(PointerEvent e, PointerEventData& data) override {
    std::string line = gameObject().name() + ":" + Name(e);
    // Drag lines carry the horizontal movement, cut to a whole number, and click lines the click
    // count: "parent:drag(5)", "parent:clickx2".
    if (e == PointerEvent::Drag) line += "(" + std::to_string(static_cast<int>(data.delta.x)) + ")";
    if (e == PointerEvent::Click) line += "x" + std::to_string(data.clickCount);
    g_journal->push_back(line);
  }
};

// Reports one object for every point left of x = 100 and another (with a higher sorting order)
// in 50..150, so both are found in 50..100.
class Halves : public engine::BaseRaycaster {
 public:
  static constexpr std::string_view kTypeName = "Halves";
  GameObject* left = nullptr;
  GameObject* middle = nullptr;
  void Raycast(const PointerEventData& data, std::vector<engine::RaycastResult>& out) override {
    // At x = 60 both conditions hold, and the middle object is reported farther away (5 against 1)
    // but with the higher sorting order, so the two criteria disagree on purpose.
    if (data.position.x < 100 && left != nullptr)
      out.push_back({.gameObject = left, .module = this, .distance = 1});
    if (data.position.x >= 50 && data.position.x < 150 && middle != nullptr)
      out.push_back({.gameObject = middle, .module = this, .distance = 5, .sortingOrder = 1});
  }
  engine::Camera* eventCamera() override { return nullptr; }
};

// The raycaster reports child, which has no Recorder, so its events must climb to parent. The
// object other has its own Recorder and takes its events directly.
class EventSystemTest : public testsupport::EngineFixture {
 protected:
  EventSystemTest() {
    // Set before any Recorder is added, so none can run without a journal.
    g_journal = &journal;
    auto sys = GameObject::Create(engine(), "system");
    sys->AddComponent<engine::EventSystem>();
    auto& ray = sys->AddComponent<Halves>();
    parent = GameObject::Create(engine(), "parent");
    parent->AddComponent<Recorder>();
    child = GameObject::Create(engine(), "child", parent.get());
    other = GameObject::Create(engine(), "other");
    other->AddComponent<Recorder>();
    ray.left = child.get();
    ray.middle = other.get();
    Frame();
  }
  // Clears the pointer before the journal member is destroyed, leaving nothing dangling for the
  // next test.
  ~EventSystemTest() override { g_journal = nullptr; }

  // Injects one event and runs one frame, so a press and its release reach the event system in
  // separate frames.
  void Mouse(InputEventType type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame();
  }

  std::vector<std::string> journal;
  std::shared_ptr<GameObject> parent, child, other;
};

TEST_F(EventSystemTest, ClickGoesToTheHandlerAboveTheHitObject) {
  Mouse(InputEventType::MouseDown, {10, 10});
  // The release is 2 px from the press, too little for a drag, so it remains a click.
  Mouse(InputEventType::MouseUp, {12, 10});
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:down", "parent:up", "parent:clickx1"}));
}

TEST_F(EventSystemTest, HigherSortingOrderWinsOverDistance) {
  Mouse(InputEventType::MouseDown, {60, 10});
  Mouse(InputEventType::MouseUp, {60, 10});
  EXPECT_EQ(journal, (std::vector<std::string>{"other:down", "other:up", "other:clickx1"}));
}

TEST_F(EventSystemTest, DragStartsAtTheThresholdAndStillClicksOnTheSameObject) {
  Mouse(InputEventType::MouseDown, {10, 10});
  Mouse(InputEventType::MouseMove, {19, 10});  // 9 px: below the threshold of 10
  // Ten pixels from the press point meets the threshold. The first drag reports the movement since
  // the previous frame, 20 - 19 = 1, not the 10 px from the press.
  Mouse(InputEventType::MouseMove, {20, 10});
  Mouse(InputEventType::MouseMove, {20, 10});  // no movement, no drag event
  Mouse(InputEventType::MouseMove, {25, 10});
  Mouse(InputEventType::MouseUp, {25, 10});
  // On release the order is up, click, end; having dragged does not cancel the click while the
  // pointer is still over the same object.
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:down", "parent:begin", "parent:drag(1)",
                                               "parent:drag(5)", "parent:up", "parent:clickx1",
                                               "parent:end"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherObjectDoesNotClick) {
  Mouse(InputEventType::MouseDown, {10, 10});
  // x = 120 hits only the other object. The up event still goes to parent, which took the press,
  // and other receives nothing.
  Mouse(InputEventType::MouseUp, {120, 10});  // the release frame's movement starts no drag
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:down", "parent:up"}));
  journal.clear();
  Mouse(InputEventType::MouseDown, {10, 10});
  Mouse(InputEventType::MouseMove, {120, 10});
  Mouse(InputEventType::MouseUp, {120, 10});
  // Here the move has a frame of its own, so the drag starts with 120 - 10 = 110. Parent keeps
  // receiving the events although the pointer is over other, and the release there gives no click.
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:down", "parent:begin", "parent:drag(110)",
                                               "parent:up", "parent:end"}));
}

TEST_F(EventSystemTest, QuickSecondPressCountsClicks) {
  Mouse(InputEventType::MouseDown, {10, 10});
  Mouse(InputEventType::MouseUp, {10, 10});
  Mouse(InputEventType::MouseDown, {10, 10});
  Mouse(InputEventType::MouseUp, {10, 10});
  // Each press and release adds three lines, so index 5 is the second click, which must carry the
  // count 2.
  ASSERT_EQ(journal.size(), 6u);
  EXPECT_EQ(journal[5], "parent:clickx2");
}

TEST_F(EventSystemTest, TouchesArePointersOfTheirOwn) {
  InputEvent a;
  a.type = InputEventType::TouchBegin;
  a.fingerId = 0;
  a.position = Vector2{10, 10};
  // The copy takes over the type and differs in finger and position: finger 0 hits child, finger 1
  // at x = 140 only other.
  InputEvent b = a;
  b.fingerId = 1;
  b.position = Vector2{140, 10};
  input().Inject(a);
  input().Inject(b);
  Frame();
  a.type = b.type = InputEventType::TouchEnd;
  input().Inject(a);
  input().Inject(b);
  Frame();
  // Both fingers press and release in the same frames, yet each has its own pressed object and its
  // own click count; their lines follow the order of injection.
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:down", "other:down", "parent:up",
                                               "parent:clickx1", "other:up", "other:clickx1"}));
}

TEST_F(EventSystemTest, OnlyHandledEventsAreDelivered) {
  parent->GetComponent<Recorder>()->handles = {PointerEvent::Click};
  Mouse(InputEventType::MouseDown, {10, 10});
  // 30 px is well past the drag threshold, but with no handler for drags or presses nothing is
  // recorded except the click.
  Mouse(InputEventType::MouseMove, {40, 10});
  Mouse(InputEventType::MouseUp, {40, 10});
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:clickx1"}));
}

}  // namespace
