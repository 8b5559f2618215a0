/*
 * Feeds touch and mouse events to the UI camera and compares the notifications the widgets
 * receive, in order, with an expected list. Two widgets, a and b, write into one shared journal,
 * so the order between objects is checked as well as the order on each. Time matters as much as
 * position: frame lengths decide between a click, a double click and a long press. Tests clear the
 * journal when an earlier part should not count.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using Lines = std::vector<std::string>;

class UICameraEventTest : public uitest::UIFixture {
 protected:
  UICameraEventTest() {
    for (const char* name : {"a", "b"}) {
      // Both widgets are 100 wide, so a covers x from 390 to 490 on the screen and b from 790 to
      // 890, with an empty gap around the centre.
      auto& w = Widget(name, {name[0] == 'a' ? -200.0f : 200.0f, 0, 0}, 100, 100);
      w.gameObject().AddComponent<uitest::Journal>().out = &journal;
    }
  }
  // The screen centres of a and b: 640 - 200 and 640 + 200.
  static constexpr Vector2 kA{440, 360};
  static constexpr Vector2 kB{840, 360};

  // One input event per frame.
  void Step(InputEventType type, Vector2 at, double seconds = 1.0 / 60) {
    // Mouse events carry no finger, so they go in by a different helper than touches.
    if (type == InputEventType::MouseDown || type == InputEventType::MouseUp ||
        type == InputEventType::MouseMove)
      Mouse(type, at);
    else
      Touch(type, at);
    Frame(seconds);
  }

  Lines journal;
};

TEST_F(UICameraEventTest, SequencesOfOneTouch) {
  struct Case {
    const char* what;
    std::vector<std::pair<InputEventType, Vector2>> steps;
    Lines expected;
  } cases[] = {
      {"tap",
       {{InputEventType::TouchBegin, kA}, {InputEventType::TouchEnd, kA}},
       {"a:press", "a:select", "a:release", "a:click"}},
      {"small move stays a click",
       {{InputEventType::TouchBegin, kA},
        {InputEventType::TouchMove, kA + Vector2{30, 0}},
        {InputEventType::TouchEnd, kA + Vector2{30, 0}}},
       {"a:press", "a:select", "a:release", "a:click"}},
      {"drag beyond the threshold: no click",
       {{InputEventType::TouchBegin, kA},
        {InputEventType::TouchMove, kA + Vector2{30, 0}},
        {InputEventType::TouchMove, kA + Vector2{45, 0}},
        {InputEventType::TouchMove, kA + Vector2{47, 0}},
        {InputEventType::TouchEnd, kA + Vector2{47, 0}}},
       {"a:press", "a:select", "a:dragstart", "a:drag(45,0)", "a:drag(2,0)", "a:release",
        "a:dragend"}},
      {"released over another object",
       {{InputEventType::TouchBegin, kA},
        {InputEventType::TouchMove, kB},
        {InputEventType::TouchEnd, kB}},
       {"a:press", "a:select", "a:dragstart", "a:drag(400,0)", "a:release", "a:dragend"}},
      {"pressing nothing deselects",
       {{InputEventType::TouchBegin, kA},
        {InputEventType::TouchEnd, kA},
        {InputEventType::TouchBegin, {640, 360}},
        {InputEventType::TouchEnd, {640, 360}}},
       {"a:press", "a:select", "a:release", "a:click", "a:deselect"}},
  };
  for (const Case& c : cases) {
    // Clearing the selection can itself write a deselect for the previous case, so the journal is
    // emptied last.
    uikit::UICamera::SetSelectedObject(engine(), nullptr);
    Frame(1.0);  // no double clicks across cases
    journal.clear();
    for (const auto& [type, at] : c.steps) Step(type, at);
    EXPECT_EQ(journal, c.expected) << c.what;
  }
}

TEST_F(UICameraEventTest, LongPressSuppressesTheClick) {
  Step(InputEventType::TouchBegin, kA);
  // The threshold lies between this point and the six frames below, which bring the hold to a
  // little over 0.5 s.
  Frames(20, 0.02);  // 0.4 s
  EXPECT_EQ(journal, (Lines{"a:press", "a:select"}));
  Frames(6, 0.02);
  EXPECT_EQ(journal.back(), "a:long");
  Frames(30, 0.02);  // reported once
  Step(InputEventType::TouchEnd, kA);
  // The release still arrives, but no click follows it.
  EXPECT_EQ(journal, (Lines{"a:press", "a:select", "a:long", "a:release"}));
}

TEST_F(UICameraEventTest, QuickSecondClickOnTheSameObjectIsADoubleClick) {
  Step(InputEventType::TouchBegin, kA);
  Step(InputEventType::TouchEnd, kA);
  Step(InputEventType::TouchBegin, kA);
  Step(InputEventType::TouchEnd, kA);
  Step(InputEventType::TouchBegin, kA);  // a third starts a new pair
  Step(InputEventType::TouchEnd, kA);
  // The second press brings no select because a is selected already. The double click comes in
  // addition to the ordinary click, right after it.
  EXPECT_EQ(journal, (Lines{"a:press", "a:select", "a:release", "a:click", "a:press", "a:release",
                            "a:click", "a:double", "a:press", "a:release", "a:click"}));
  journal.clear();
  Step(InputEventType::TouchBegin, kA);
  // The long frame handles the release 0.5 s later. A double click would be written after the
  // click, so checking the last entry is enough.
  Step(InputEventType::TouchEnd, kA, 0.5);
  EXPECT_EQ(journal.back(), "a:click");  // too late for the one before
}

TEST_F(UICameraEventTest, SelectionMovesWithPresses) {
  Step(InputEventType::TouchBegin, kA);
  // The one-second frame keeps the two taps apart in time.
  Step(InputEventType::TouchEnd, kA, 1.0);
  Step(InputEventType::TouchBegin, kB);
  Step(InputEventType::TouchEnd, kB);
  // The new object is pressed first; then the old one is deselected before the new one is
  // selected.
  EXPECT_EQ(journal, (Lines{"a:press", "a:select", "a:release", "a:click", "b:press", "a:deselect",
                            "b:select", "b:release", "b:click"}));
  EXPECT_EQ(uikit::UICamera::selectedObject(engine())->name(), "b");
}

TEST_F(UICameraEventTest, MouseHoversAndUsesItsOwnThresholds) {
  Step(InputEventType::MouseMove, kA);
  Step(InputEventType::MouseMove, kB);
  // The object left behind is told before the one entered.
  EXPECT_EQ(journal, (Lines{"a:hover", "a:unhover", "b:hover"}));
  EXPECT_EQ(uikit::UICamera::hoveredObject(engine())->name(), "b");
  journal.clear();
  // 5 pixels: a drag for the mouse (threshold 4) that still clicks (threshold 10).
  Step(InputEventType::MouseDown, kB);
  Step(InputEventType::MouseMove, kB + Vector2{5, 0});
  Step(InputEventType::MouseUp, kB + Vector2{5, 0});
  // A mouse drag and a click can come from the same press; the click is sent after the drag has
  // ended.
  EXPECT_EQ(journal, (Lines{"b:press", "b:select", "b:dragstart", "b:drag(5,0)", "b:release",
                            "b:dragend", "b:click"}));
}

TEST_F(UICameraEventTest, TwoFingersAreFollowedApart) {
  // Both touches are queued before a single frame and handled in the order they were injected.
  Touch(InputEventType::TouchBegin, kA, 0);
  Touch(InputEventType::TouchBegin, kB, 1);
  Frame();
  Touch(InputEventType::TouchEnd, kB, 1);
  Frame();
  Touch(InputEventType::TouchEnd, kA, 0);
  Frame();
  // The selection is shared by the fingers, so b takes it from a while a is still held. Each
  // finger keeps its own pressed object, and a still gets its click.
  EXPECT_EQ(journal, (Lines{"a:press", "a:select", "b:press", "a:deselect", "b:select", "b:release",
                            "b:click", "a:release", "a:click"}));
}

TEST_F(UICameraEventTest, OnlyTheDeepestUICameraProcessesInput) {
  auto second = engine::GameObject::Create(engine(), "Camera2", root.get());
  auto& cam2 = second->AddComponent<engine::Camera>();
  cam2.orthographic = true;
  cam2.orthographicSize = 1;
  cam2.nearClipPlane = -10;
  cam2.farClipPlane = 10;
  // This camera sees the same layer as the fixture's, so both could find the widgets.
  cam2.cullingMask = 1u << kUILayer;
  cam2.depth = 1;
  second->AddComponent<uikit::UICamera>();
  Step(InputEventType::TouchBegin, kA);
  Step(InputEventType::TouchEnd, kA);
  // If both cameras handled the input, each entry would appear twice.
  EXPECT_EQ(journal, (Lines{"a:press", "a:select", "a:release", "a:click"}));
}

}  // namespace
