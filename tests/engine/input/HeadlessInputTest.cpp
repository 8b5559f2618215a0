/*
 * Exercises the scripted input backend, which queues injected events by frame number and turns
 * them into the input state of one frame at a time. The fixture fills frames 1, 2, 3 and so on,
 * and tests usually inject a whole schedule before the first of them. Two rules run through the
 * cases: events that would change the same finger, button or key twice in a frame are spread over
 * the following frames, while moves, wheel steps and text within a frame are merged. A log capture
 * shows which events draw warnings.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/input/HeadlessInput.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using Type = InputEventType;

// Leaving out the position stands for an event without one. That is accepted for an end or a
// cancel, but a begin or move without it is rejected.
InputEvent Touch(Type type, std::int64_t frame, int finger, std::optional<Vector2> at = {}) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.fingerId = finger;
  e.position = at;
  return e;
}

// The button is irrelevant for moves, which pass 0 just to reach the position argument.
InputEvent Mouse(Type type, std::int64_t frame, int button = 0, std::optional<Vector2> at = {}) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.button = button;
  e.position = at;
  return e;
}

InputEvent Key(Type type, std::int64_t frame, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.key = key;
  return e;
}

// For events with no finger, button or key: wheel, pause, resume and text. The delta matters to
// the wheel; text is filled in by the caller.
InputEvent Simple(Type type, std::int64_t frame, float delta = 0) {
  InputEvent e;
  e.type = type;
  e.frame = frame;
  e.delta = delta;
  return e;
}

class HeadlessInputTest : public ::testing::Test {
 protected:
  // Increments first, so the first call fills frame 1. The returned reference is to the same
  // input_ on each call, so one kept by a test shows the latest frame, not the one it was taken
  // in.
  const engine::Input& Frame() {
    backend_.Fill(input_, ++frame_);
    return input_;
  }
  std::vector<TouchPhase> Phases() const {
    std::vector<TouchPhase> out;
    for (const engine::Touch& t : input_.touches()) out.push_back(t.phase);
    return out;
  }

  // Declared ahead of the backend, so it is built first and destroyed last and sees whatever the
  // backend logs.
  testsupport::LogCapture capture_;
  engine::HeadlessInput backend_;
  engine::Input input_;
  std::int64_t frame_ = 0;
};

TEST_F(HeadlessInputTest, TouchGoesThroughItsPhases) {
  // The schedule gives Began in frame 1, Moved in 3 and Ended in 5. Frames 2 and 4 have no event
  // and must report Stationary.
  backend_.Inject(Touch(Type::TouchBegin, 1, 7, Vector2{10, 20}));
  backend_.Inject(Touch(Type::TouchMove, 3, 7, Vector2{15, 18}));
  backend_.Inject(Touch(Type::TouchEnd, 5, 7, Vector2{16, 18}));

  const engine::Input& in = Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, (Vector2{10, 20}));

  EXPECT_EQ(Frame().GetTouch(0).phase, TouchPhase::Stationary);

  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // Movement since the previous frame: (15 - 10, 18 - 20) = (5, -2). It falls back to zero in a
  // frame without a move.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{5, -2}));

  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{0, 0}));

  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, (Vector2{16, 18}));
  // An end may carry a last movement, 16 - 15 = 1, which is reported together with the Ended
  // phase.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{1, 0}));

  // An ended touch is listed for one frame and then removed.
  EXPECT_EQ(Frame().touchCount(), 0);
  EXPECT_TRUE(capture_.Lines().empty());
}

// Events of one frame that would change a finger twice spread over the following frames.
TEST_F(HeadlessInputTest, NoTouchPhaseIsLostWithinAFrame) {
  using P = TouchPhase;
  struct Case {
    const char* name;
    std::vector<InputEvent> events;  // all for frame 2, finger 0 already down unless begun here
    bool begunHere;
    // One list of phases per frame from 2 on; an empty list means that the finger is gone by then.
    std::vector<std::vector<P>> phases;  // frames 2, 3, ...
  };
  const Vector2 a{1, 1};
  const Vector2 b{4, 5};
  const std::vector<Case> cases = {
      {"begin+end",
       {Touch(Type::TouchBegin, 2, 0, a), Touch(Type::TouchEnd, 2, 0)},
       true,
       {{P::Began}, {P::Ended}, {}}},
      {"begin+cancel",
       {Touch(Type::TouchBegin, 2, 0, a), Touch(Type::TouchCancel, 2, 0)},
       true,
       {{P::Began}, {P::Canceled}, {}}},
      {"begin+move+end",
       {Touch(Type::TouchBegin, 2, 0, a), Touch(Type::TouchMove, 2, 0, b),
        Touch(Type::TouchEnd, 2, 0)},
       true,
       {{P::Began}, {P::Moved}, {P::Ended}, {}}},
      {"move+end",
       {Touch(Type::TouchMove, 2, 0, b), Touch(Type::TouchEnd, 2, 0)},
       false,
       {{P::Moved}, {P::Ended}, {}}},
      {"end+begin again",
       {Touch(Type::TouchEnd, 2, 0), Touch(Type::TouchBegin, 2, 0, b)},
       false,
       {{P::Ended}, {P::Began}, {P::Stationary}}},
      {"move+move merges",
       {Touch(Type::TouchMove, 2, 0, a), Touch(Type::TouchMove, 2, 0, b)},
       false,
       {{P::Moved}, {P::Stationary}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own backend and input, so no finger or postponed event carries over from
    // the case before.
    engine::HeadlessInput backend;
    engine::Input input;
    // Cases that start with a move or an end need a finger already down, so it begins in frame 1,
    // which is filled before the case's events are injected.
    if (!c.begunHere) backend.Inject(Touch(Type::TouchBegin, 1, 0, Vector2{0, 0}));
    backend.Fill(input, 1);
    for (const InputEvent& e : c.events) backend.Inject(e);
    for (std::size_t i = 0; i < c.phases.size(); ++i) {
      // The events all name frame 2, but later frames are filled too, to show where the postponed
      // ones land: begin, move and end give Began in 2, Moved in 3, Ended in 4 and nothing in 5.
      backend.Fill(input, static_cast<std::int64_t>(2 + i));
      std::vector<P> phases;
      for (const engine::Touch& t : input.touches()) phases.push_back(t.phase);
      EXPECT_EQ(phases, c.phases[i]) << "frame " << 2 + i;
    }
  }
  EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(HeadlessInputTest, MergedMovesSumTheirDelta) {
  backend_.Inject(Touch(Type::TouchBegin, 1, 0, Vector2{0, 0}));
  backend_.Inject(Touch(Type::TouchMove, 2, 0, Vector2{3, 0}));
  backend_.Inject(Touch(Type::TouchMove, 2, 0, Vector2{3, 4}));
  Frame();
  const engine::Touch t = Frame().GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, (Vector2{3, 4}));
  // (3, 0) from the first move plus (0, 4) from the second gives (3, 4). Keeping just the last
  // step would lose the horizontal part.
  EXPECT_EQ(t.deltaPosition, (Vector2{3, 4}));
}

TEST_F(HeadlessInputTest, TouchesKeepTheOrderTheyBeganIn) {
  backend_.Inject(Touch(Type::TouchBegin, 1, 5, Vector2{1, 1}));
  backend_.Inject(Touch(Type::TouchBegin, 1, 2, Vector2{2, 2}));
  backend_.Inject(Touch(Type::TouchBegin, 2, 9, Vector2{3, 3}));
  backend_.Inject(Touch(Type::TouchEnd, 3, 5));
  Frame();
  Frame();
  ASSERT_EQ(input_.touchCount(), 3);
  // The order is that of beginning, 5, 2, 9, and not that of the finger numbers.
  EXPECT_EQ(input_.GetTouch(0).fingerId, 5);
  EXPECT_EQ(input_.GetTouch(1).fingerId, 2);
  EXPECT_EQ(input_.GetTouch(2).fingerId, 9);
  EXPECT_EQ(Phases(),
            (std::vector{TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Began}));
  Frame();
  EXPECT_EQ(Phases(),
            (std::vector{TouchPhase::Ended, TouchPhase::Stationary, TouchPhase::Stationary}));
  Frame();
  ASSERT_EQ(input_.touchCount(), 2);
  // Finger 5 kept index 0 during its Ended frame; once it is gone the others move up, so an index
  // does not identify a finger across frames.
  EXPECT_EQ(input_.GetTouch(0).fingerId, 2);
}

TEST_F(HeadlessInputTest, MouseButtonsGoDownStayHeldAndComeUp) {
  backend_.Inject(Mouse(Type::MouseMove, 1, 0, Vector2{5, 6}));
  backend_.Inject(Mouse(Type::MouseDown, 2, 0, Vector2{7, 8}));
  // A press without a position leaves the pointer where the earlier press in this frame put it, at
  // (7, 8).
  backend_.Inject(Mouse(Type::MouseDown, 2, 2));
  backend_.Inject(Mouse(Type::MouseUp, 4, 0));
  // A click inside one frame: down in frame 5, up in frame 6.
  backend_.Inject(Mouse(Type::MouseDown, 5, 1));
  backend_.Inject(Mouse(Type::MouseUp, 5, 1));

  EXPECT_EQ(Frame().mousePosition(), (Vector2{5, 6}));
  EXPECT_FALSE(input_.GetMouseButton(0));

  Frame();
  EXPECT_EQ(input_.mousePosition(), (Vector2{7, 8}));
  // Down is true just in the frame of the press, while GetMouseButton stays true until the
  // release.
  EXPECT_TRUE(input_.GetMouseButtonDown(0));
  EXPECT_TRUE(input_.GetMouseButton(0));
  EXPECT_TRUE(input_.GetMouseButtonDown(2));
  EXPECT_FALSE(input_.GetMouseButtonDown(1));
  EXPECT_TRUE(input_.anyKeyDown());

  Frame();
  EXPECT_FALSE(input_.GetMouseButtonDown(0));
  EXPECT_TRUE(input_.GetMouseButton(0));
  EXPECT_FALSE(input_.anyKeyDown());

  Frame();
  // In the release frame Up is true and the button no longer counts as held; button 2, never
  // released, is unaffected.
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  EXPECT_FALSE(input_.GetMouseButton(0));
  EXPECT_TRUE(input_.GetMouseButton(2));

  Frame();
  // The release named frame 5 as well, but applying it there would hide the press, so it shows one
  // frame later.
  EXPECT_TRUE(input_.GetMouseButtonDown(1));
  EXPECT_FALSE(input_.GetMouseButtonUp(1));
  Frame();
  EXPECT_TRUE(input_.GetMouseButtonUp(1));
  EXPECT_FALSE(input_.GetMouseButton(1));
  EXPECT_FALSE(input_.GetMouseButtonUp(0));

  // Buttons outside 0 to 2 read as not pressed.
  for (int bad : {-1, 3, 100}) EXPECT_FALSE(input_.GetMouseButton(bad)) << bad;
}

TEST_F(HeadlessInputTest, PointerMovesWaitBehindAPostponedClick) {
  backend_.Inject(Mouse(Type::MouseDown, 1, 0, Vector2{1, 1}));
  backend_.Inject(Mouse(Type::MouseUp, 1, 0, Vector2{2, 2}));
  backend_.Inject(Mouse(Type::MouseMove, 1, 0, Vector2{3, 3}));
  // The release is put off to frame 2, and the later move must wait with it. If the move overtook
  // it, frame 1 would already show (3, 3) and the press would appear at the wrong place.
  EXPECT_EQ(Frame().mousePosition(), (Vector2{1, 1}));
  EXPECT_TRUE(input_.GetMouseButtonDown(0));
  EXPECT_EQ(Frame().mousePosition(), (Vector2{3, 3}));
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
}

TEST_F(HeadlessInputTest, KeysGoDownStayHeldAndComeUp) {
  backend_.Inject(Key(Type::KeyDown, 1, KeyCode::Escape));
  backend_.Inject(Key(Type::KeyUp, 1, KeyCode::Escape));
  // Injected behind the postponed release of Escape, yet it still applies in frame 1: a waiting
  // key does not hold up a different key.
  backend_.Inject(Key(Type::KeyDown, 1, KeyCode::LeftControl));
  backend_.Inject(Key(Type::KeyUp, 3, KeyCode::LeftControl));

  Frame();
  EXPECT_TRUE(input_.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input_.GetKey(KeyCode::Escape));
  EXPECT_TRUE(input_.GetKeyDown(KeyCode::LeftControl));
  EXPECT_FALSE(input_.GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(input_.anyKeyDown());

  Frame();
  EXPECT_TRUE(input_.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input_.GetKey(KeyCode::Escape));
  EXPECT_TRUE(input_.GetKey(KeyCode::LeftControl));
  EXPECT_FALSE(input_.GetKeyDown(KeyCode::LeftControl));
  // A held key alone does not count; anyKeyDown needs a press in this very frame.
  EXPECT_FALSE(input_.anyKeyDown());

  Frame();
  EXPECT_TRUE(input_.GetKeyUp(KeyCode::LeftControl));
  Frame();
  EXPECT_FALSE(input_.GetKeyUp(KeyCode::LeftControl));
  EXPECT_FALSE(input_.GetKey(KeyCode::LeftControl));
}

TEST_F(HeadlessInputTest, WheelDeltaLastsOneFrame) {
  backend_.Inject(Simple(Type::Wheel, 1, 1.5f));
  backend_.Inject(Simple(Type::Wheel, 1, -0.5f));
  // Wheel steps of one frame add up, 1.5 - 0.5 = 1.0, and the sum is not carried into the next
  // frame.
  EXPECT_FLOAT_EQ(Frame().mouseScrollDelta(), 1.0f);
  EXPECT_FLOAT_EQ(Frame().mouseScrollDelta(), 0.0f);
}

TEST_F(HeadlessInputTest, TypedTextOfAFrameJoinsAndLastsOneFrame) {
  InputEvent text = Simple(Type::Text, 1);
  text.text = "Ad";
  backend_.Inject(text);
  // The second piece contains a character of several bytes, so joining must keep UTF-8 intact.
  text.text = "a 李";
  backend_.Inject(text);
  EXPECT_EQ(Frame().inputString(), "Ada 李");
  EXPECT_EQ(Frame().inputString(), "");
  EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(HeadlessInputTest, PauseAndResumeAreReportedOncePerChange) {
  backend_.Inject(Simple(Type::Pause, 2));
  // Pause and resume both name frame 2, but a frame can report one change, so the resume moves to
  // frame 3.
  backend_.Inject(Simple(Type::Resume, 2));
  backend_.Inject(Simple(Type::Resume, 5));
  EXPECT_FALSE(Frame().pauseChange().has_value());
  EXPECT_EQ(Frame().pauseChange(), std::optional<bool>(true));
  EXPECT_EQ(Frame().pauseChange(), std::optional<bool>(false));
  EXPECT_FALSE(Frame().pauseChange().has_value());
  EXPECT_TRUE(capture_.Lines().empty());
  // Resuming a running application changes nothing.
  EXPECT_FALSE(Frame().pauseChange().has_value());
  // The resume for frame 5 finds the application already running: it reports no change and leaves
  // a single warning.
  EXPECT_EQ(capture_.Messages(engine::LogType::Warning).size(), 1u);
}

TEST_F(HeadlessInputTest, EventsApplyInTheFrameTheyNameInInjectionOrder) {
  // Injected first but due last: the frame number decides when an event applies, and injection
  // order matters within a frame.
  backend_.Inject(Key(Type::KeyDown, 3, KeyCode::A));
  // Frame 0 stands for whichever frame is filled next.
  backend_.Inject(Key(Type::KeyDown, 0, KeyCode::B));  // the next frame filled: 1
  backend_.Inject(Key(Type::KeyDown, 2, KeyCode::C));
  backend_.Inject(Mouse(Type::MouseMove, 2, 0, Vector2{1, 0}));
  backend_.Inject(Mouse(Type::MouseMove, 2, 0, Vector2{2, 0}));
  EXPECT_TRUE(Frame().GetKeyDown(KeyCode::B));
  EXPECT_FALSE(input_.GetKey(KeyCode::C));
  EXPECT_TRUE(Frame().GetKeyDown(KeyCode::C));
  // Both moves belong to frame 2 and apply in the order injected, so the second position remains.
  EXPECT_EQ(input_.mousePosition(), (Vector2{2, 0}));
  EXPECT_TRUE(Frame().GetKeyDown(KeyCode::A));
  EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(HeadlessInputTest, LateEventAppliesInTheNextFrameWithAWarning) {
  Frame();
  Frame();
  // Frame 2 is already filled, so an event for frame 1 can no longer be on time. It is applied in
  // frame 3 instead of being dropped, and the warning names the last frame filled.
  backend_.Inject(Key(Type::KeyDown, 1, KeyCode::Space));
  EXPECT_TRUE(Frame().GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(capture_.Contains("arrived after frame 2"));
}

TEST_F(HeadlessInputTest, InvalidAndPointlessEventsAreLoggedAndChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto text = [](std::string value) {
    InputEvent e = Simple(Type::Text, 1);
    e.text = std::move(value);
    return e;
  };
  // Malformed whatever the state: empty text, control characters, a UTF-8 sequence cut after its
  // lead byte, buttons outside 0 to 2, missing or non-finite values, no key, and a negative frame.
  const std::vector<InputEvent> invalid = {
      text(""),
      text("a\bc"),
      text("\x7F"),
      text("caf\xC3"),
      Mouse(Type::MouseDown, 1, 3),
      Mouse(Type::MouseUp, 1, -1),
      Mouse(Type::MouseMove, 1, 0),
      Mouse(Type::MouseMove, 1, 0, Vector2{nan, 0}),
      Touch(Type::TouchBegin, 1, 0),
      Touch(Type::TouchMove, 1, 0),
      Key(Type::KeyDown, 1, KeyCode::None),
      Simple(Type::Wheel, 1, std::numeric_limits<float>::infinity()),
      Simple(Type::Pause, -4),
  };
  for (const InputEvent& e : invalid) backend_.Inject(e);
  // Counted before any frame is filled, so the rejection happens in Inject, with one warning per
  // event.
  EXPECT_EQ(capture_.Messages(engine::LogType::Warning).size(), invalid.size());

  capture_.Clear();
  // Well-formed, but without effect in the current state: releases of things not pressed and
  // changes to a finger that never began. That can only be judged when the frame is filled, so
  // Frame runs before the count.
  const std::vector<InputEvent> pointless = {
      Mouse(Type::MouseUp, 1, 0),
      Key(Type::KeyUp, 1, KeyCode::Escape),
      Touch(Type::TouchMove, 1, 3, Vector2{1, 1}),
      Touch(Type::TouchEnd, 1, 3),
  };
  for (const InputEvent& e : pointless) backend_.Inject(e);
  Frame();
  EXPECT_EQ(capture_.Messages(engine::LogType::Warning).size(), pointless.size());
  // These checks cover both batches, since the rejected events named frame 1 for the most part and
  // would show up here had they been queued.
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_FALSE(input_.GetMouseButtonUp(0));
  EXPECT_FALSE(input_.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input_.pauseChange().has_value());
  EXPECT_FLOAT_EQ(input_.mouseScrollDelta(), 0.0f);
  EXPECT_EQ(input_.inputString(), "");
}

TEST(Input, TouchIndexOutOfRangeIsLoggedAndReadsAsNoTouch) {
  testsupport::LogCapture capture;
  engine::Input input;
  input.SetTouches({{3, {1, 2}, {}, TouchPhase::Began}});
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  // With one touch, 0 is the sole valid index, so -1 and 1 lie just outside on either side. Each
  // read logs an error and returns a placeholder with finger -1 and phase Canceled.
  for (int bad : {-1, 1}) {
    const engine::Touch t = input.GetTouch(bad);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
  }
  EXPECT_EQ(capture.Errors().size(), 2u);
}

}  // namespace
