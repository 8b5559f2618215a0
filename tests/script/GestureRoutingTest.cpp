/*
 * Drives finger events through the recognisers and checks which messages reach the sink of the
 * screen's handler, in which order. The fixture builds two boxes under a handler whose sink
 * appends to `lines`, then a separate input root that turns touches into gestures. A test sends
 * touches at fixed screen points and compares the recorded lines exactly, so an extra or reordered
 * message fails too. Time matters: idle frames keep taps apart, and short frames let a held finger
 * become a long press.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RoutingFixture.h"
#include "script/routing/GestureHandler.h"
#include "script/routing/GestureListener.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using routingtest::Lines;

// A screen with two buttons under one handler, and the input root with the gesture handler.
class GestureRoutingTest : public routingtest::RoutingFixture {
 protected:
  // The boxes come before the handler because adding the handler wires the objects that are
  // already below it. A box added later stays silent until Touch() runs on the handler, as the
  // last test shows.
  GestureRoutingTest() {
    screen = engine::GameObject::Create(engine(), "screen");
    Box("left", {-3, 0, 0}, screen.get());
    Box("right", {3, 0, 0}, screen.get());
    handler = &screen->AddComponent<script::GUIMsgHandler>();
    handler->SetSink(std::make_shared<routingtest::RecordingSink>(&lines));
    auto inputRoot = engine::GameObject::Create(engine(), "input");
    gestures = &inputRoot->AddComponent<script::GestureHandler>();
    Frame();  // the camera registers, the recognisers are added
    Frame();  // and start
  }
  // Screen points over the two buttons (3 units from the centre: about 187 pixels).
  static constexpr Vector2 kLeft{453, 360};
  // The points mirror each other around the screen centre (640,360): 640 - 187 = 453 and 640 + 187
  // = 827. At the same scale 4 units are about 249 pixels, which is why boxes at y = -4 are
  // touched at (640,110).
  static constexpr Vector2 kRight{827, 360};

  std::shared_ptr<engine::GameObject> screen;
  script::GUIMsgHandler* handler = nullptr;
  script::GestureHandler* gestures = nullptr;
  Lines lines;
};

TEST_F(GestureRoutingTest, FingerSequencesBecomeHandlerMessages) {
  // One finger sequence with the exact messages it must give. Positions in `expected` are absolute
  // screen points followed by the movement since the previous report: a start at 453 + 50 = 503
  // and then a move to 827 gives (324,0). Over empty space the drag reports the screen as its
  // target, while the drag end falls back to the dragged object.
  struct Case {
    const char* what;
    std::vector<std::pair<InputEventType, Vector2>> steps;
    Lines expected;
  } cases[] = {
      {"tap",
       {{InputEventType::TouchBegin, kLeft}, {InputEventType::TouchEnd, kLeft}},
       {"onTouchDown left", "onClick left", "onTouchUp left"}},
      {"15 pixels is still a click",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{15, 0}},
        {InputEventType::TouchEnd, kLeft + Vector2{15, 0}}},
       {"onTouchDown left", "onClick left", "onTouchUp left"}},
      {"30 pixels lifted before the drag starts: a whole drag at finger up",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{30, 0}},
        {InputEventType::TouchEnd, kLeft + Vector2{30, 0}}},
       {"onTouchDown left", "onDragStart left (483,360) (30,0)",
        "onDrag left (483,360) (30,0) @left", "onDragEnd left @left", "onTouchUp left"}},
      {"a real drag onto the other button",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{50, 0}},
        {InputEventType::TouchMove, kLeft + Vector2{50, 0}},
        {InputEventType::TouchMove, kRight},
        {InputEventType::TouchEnd, kRight}},
       {"onTouchDown left", "onDragStart left (503,360) (50,0)",
        "onDrag left (827,360) (324,0) @right", "onDragEnd left @right", "onTouchUp left"}},
      {"dragged off into empty space",
       {{InputEventType::TouchBegin, kLeft},
        {InputEventType::TouchMove, kLeft + Vector2{50, 0}},
        {InputEventType::TouchMove, {640, 700}},
        {InputEventType::TouchEnd, {640, 700}}},
       {"onTouchDown left", "onDragStart left (503,360) (50,0)",
        "onDrag left (640,700) (137,340) @screen", "onDragEnd left @left", "onTouchUp left"}},
  };
  for (const Case& c : cases) {
    // The idle second separates the cases. Without it the click of the second case could follow
    // the first closely enough to count as a double click. The lines are cleared after the frame
    // so that a case sees its own messages alone.
    Frame(1.0);
    lines.clear();
    for (const auto& [type, at] : c.steps) Touch(type, at);
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

TEST_F(GestureRoutingTest, LongPressThenReleaseGivesNoClick) {
  Touch(InputEventType::TouchBegin, kRight);
  // Holds the finger still for 30 * 0.02 = 0.6 seconds, long enough for the long press to be
  // reported before the release.
  Frames(30, 0.02);
  Touch(InputEventType::TouchEnd, kRight);
  EXPECT_EQ(lines, (Lines{"onTouchDown right", "onLongPress right true", "onLongPress right false",
                          "onTouchUp right"}));
}

TEST_F(GestureRoutingTest, ADragDuringALongPressEndsIt) {
  Touch(InputEventType::TouchBegin, kRight);
  Frames(30, 0.02);
  Touch(InputEventType::TouchMove, kRight + Vector2{60, 0});
  Touch(InputEventType::TouchEnd, kRight + Vector2{60, 0});
  // The long press is closed before the drag starts, so a table never has both open at once. The
  // start is reported at 827 + 60 = 887, and with a single move before the release there is no
  // onDrag line.
  EXPECT_EQ(lines, (Lines{"onTouchDown right", "onLongPress right true", "onLongPress right false",
                          "onDragStart right (887,360) (60,0)", "onDragEnd right @right",
                          "onTouchUp right"}));
}

TEST_F(GestureRoutingTest, DoubleTapAddsADoubleClick) {
  Touch(InputEventType::TouchBegin, kLeft);
  Touch(InputEventType::TouchEnd, kLeft);
  Touch(InputEventType::TouchBegin, kLeft);
  Touch(InputEventType::TouchEnd, kLeft);
  // The second tap reports the double click in addition to its normal click, and before it. A
  // table that handles both messages therefore runs both for that tap.
  EXPECT_EQ(lines, (Lines{"onTouchDown left", "onClick left", "onTouchUp left", "onTouchDown left",
                          "onDoubleClick left", "onClick left", "onTouchUp left"}));
}

TEST_F(GestureRoutingTest, ObjectsWithoutListenerOrHandler) {
  auto loose = Box("loose", {0, -4, 0}, nullptr);  // no listener: nothing at all
  Touch(InputEventType::TouchBegin, {640, 110});
  Touch(InputEventType::TouchEnd, {640, 110});
  EXPECT_TRUE(lines.empty());
  testsupport::LogCapture log;
  loose->AddComponent<script::GestureListener>();  // a listener without a handler
  // Gives the new listener a frame to start, and keeps the next tap a second away from the
  // previous one, so that no double click adds a fourth error.
  Frame(1.0);
  Touch(InputEventType::TouchBegin, {640, 110});
  Touch(InputEventType::TouchEnd, {640, 110});
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u);  // touch down, click, touch up
  EXPECT_EQ(errors[0],
            "gameObject name : loose , not have GUIMsgHandler Attribute m_handler is null ~~ ");
  EXPECT_TRUE(lines.empty());
}

TEST_F(GestureRoutingTest, LaterObjectsAreWiredWhenTouchRunsAgain) {
  // Being a child of the screen is not enough to be heard: this box arrived after the handler had
  // wired its children, so the first tap leaves no line.
  auto late = Box("late", {0, -4, 0}, screen.get());
  Touch(InputEventType::TouchBegin, {640, 110});
  Touch(InputEventType::TouchEnd, {640, 110});
  EXPECT_TRUE(lines.empty());
  handler->Touch();
  Frame(1.0);
  Touch(InputEventType::TouchBegin, {640, 110});
  Touch(InputEventType::TouchEnd, {640, 110});
  EXPECT_EQ(lines, (Lines{"onTouchDown late", "onClick late", "onTouchUp late"}));
}

}  // namespace
