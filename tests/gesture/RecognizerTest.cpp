/*
 * Feeds touch and mouse events to the gesture recognizers, one event per frame, and compares the
 * messages they send with expected lines. A host object carries the recognizers and a Recorder,
 * which turns each message into a short text. The recognizers share one raycaster, under which a
 * point left of x = 100 hits the target and any other point hits nothing. Where whole lists are
 * compared, a missing, extra or reordered message fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "gesture/DragRecognizer.h"
#include "gesture/FingerDownDetector.h"
#include "gesture/FingerUpDetector.h"
#include "gesture/GestureReceiver.h"
#include "gesture/LongPressRecognizer.h"
#include "gesture/TapRecognizer.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using Lines = std::vector<std::string>;

// Writes a message as name, #state for drags, (x movement), x and the tap count, then @ and the
// object hit. "OnDrag#2(80)" is thus a drag in state 2 that moved 80 and hit nothing.
class Recorder : public engine::Component, public gesture::GestureReceiver {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  Lines lines;
  void OnGestureEvent(std::string_view message, const gesture::Gesture& g) override {
    std::string line(message);
    if (message == "OnDrag") line += "#" + std::to_string(static_cast<int>(g.state));
    // A movement of 0 is written for drags only, so a finger lifted where it went down gives a
    // plain "OnFingerUp". Vertical movement is not recorded.
    if (g.deltaMove.x != 0 || message == "OnDrag")
      line += "(" + std::to_string(static_cast<int>(g.deltaMove.x)) + ")";
    if (g.taps > 1) line += "x" + std::to_string(g.taps);
    if (auto* s = g.selection.get()) line += "@" + s->name();
    lines.push_back(line);
  }
};

class RecognizerTest : public testsupport::EngineFixture {
 protected:
  RecognizerTest() {
    host = engine::GameObject::Create(engine(), "host");
    target = engine::GameObject::Create(engine(), "target");
    // Things left of x = 100 are the target.
    const auto ray = [this](Vector2 p) { return p.x < 100 ? target.get() : nullptr; };
    host->AddComponent<gesture::FingerDownDetector>().raycaster = ray;
    host->AddComponent<gesture::FingerUpDetector>().raycaster = ray;
    host->AddComponent<gesture::TapRecognizer>().raycaster = ray;
    // A second recognizer of the same type with its own message name, so a quick second tap
    // reports both "OnTap" and "OnDoubleTapx2".
    auto& twice = host->AddComponent<gesture::TapRecognizer>();
    twice.requiredTaps = 2;
    twice.eventMessageName = "OnDoubleTap";
    twice.raycaster = ray;
    auto& lp = host->AddComponent<gesture::LongPressRecognizer>();
    lp.duration = 0.4f;
    lp.raycaster = ray;
    host->AddComponent<gesture::DragRecognizer>().raycaster = ray;
    recorder = &host->AddComponent<Recorder>();
    Frame();
  }

  // Injects one event and runs one frame to process it; seconds is the length of that frame, not
  // of a pause before it.
  void Finger(InputEventType type, Vector2 at, int finger = 0, double seconds = 1.0 / 60) {
    engine::InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = at;
    input().Inject(e);
    Frame(seconds);
  }

  std::shared_ptr<engine::GameObject> host, target;
  Recorder* recorder = nullptr;
};

// In the drag case OnDrag carries the step since the last message, 50 - 10 = 40, then 0, then 130
// - 50 = 80, while OnFingerUp carries the whole way, 130 - 10 = 120. The hit is looked up at the
// current point, so "@target" disappears at x = 130.
TEST_F(RecognizerTest, SequencesOfTheFirstFinger) {
  struct Case {
    const char* what;
    std::vector<std::pair<InputEventType, Vector2>> steps;
    Lines expected;
  } cases[] = {
      {"tap",
       {{InputEventType::TouchBegin, {10, 10}}, {InputEventType::TouchEnd, {15, 10}}},
       {"OnFingerDown@target", "OnTap@target", "OnFingerUp(5)@target"}},
      {"moved too far for a tap, not far enough for a drag",
       {{InputEventType::TouchBegin, {10, 10}},
        {InputEventType::TouchMove, {35, 10}},
        {InputEventType::TouchEnd, {35, 10}}},
       {"OnFingerDown@target", "OnFingerUp(25)@target"}},
      {"drag",
       {{InputEventType::TouchBegin, {10, 10}},
        {InputEventType::TouchMove, {50, 10}},
        {InputEventType::TouchMove, {50, 10}},
        {InputEventType::TouchMove, {130, 10}},
        {InputEventType::TouchEnd, {130, 10}}},
       {"OnFingerDown@target", "OnDrag#1(40)@target", "OnDrag#2(0)@target", "OnDrag#2(80)",
        "OnDrag#4(0)", "OnFingerUp(120)"}},
  };
  for (const Case& c : cases) {
    // A second of rest keeps a tap in one case from pairing with the next into a double tap. The
    // lines are cleared after it, so nothing reported in that frame counts.
    Frame(1.0);
    recorder->lines.clear();
    for (const auto& [type, at] : c.steps) Finger(type, at);
    EXPECT_EQ(recorder->lines, c.expected) << c.what;
  }
}

TEST_F(RecognizerTest, DoubleTapNeedsTwoQuickTapsInOnePlace) {
  Finger(InputEventType::TouchBegin, {10, 10});
  Finger(InputEventType::TouchEnd, {10, 10});
  Finger(InputEventType::TouchBegin, {15, 10});
  Finger(InputEventType::TouchEnd, {15, 10});
  EXPECT_EQ(recorder->lines, (Lines{"OnFingerDown@target", "OnTap@target", "OnFingerUp@target",
                                    "OnFingerDown@target", "OnTap@target", "OnDoubleTapx2@target",
                                    "OnFingerUp@target"}));
  recorder->lines.clear();
  // Too slow, then too far apart: single taps only.
  Finger(InputEventType::TouchBegin, {10, 10});
  Finger(InputEventType::TouchEnd, {10, 10});
  // Half a second between the taps is too long for a pair. The third tap comes quickly but 50
  // units away, which is too far; the 5 units in the first part were accepted.
  Frame(0.5);
  Finger(InputEventType::TouchBegin, {10, 10});
  Finger(InputEventType::TouchEnd, {10, 10});
  Finger(InputEventType::TouchBegin, {60, 10});
  Finger(InputEventType::TouchEnd, {60, 10});
  EXPECT_EQ(std::count(recorder->lines.begin(), recorder->lines.end(), "OnDoubleTapx2@target"), 0);
}

TEST_F(RecognizerTest, LongPressIsReportedOnceAfterItsDuration) {
  Finger(InputEventType::TouchBegin, {10, 10});
  Frames(20, 0.015);  // 0.3 s
  EXPECT_EQ(recorder->lines, (Lines{"OnFingerDown@target"}));
  // 10 more frames make about 0.45 s, past the 0.4 s duration; the 20 after them would show a
  // second report if there were one.
  Frames(10, 0.015);
  Frames(20, 0.015);
  Finger(InputEventType::TouchEnd, {10, 10});
  // The tap is still reported after the long hold, so a long press does not use up the touch.
  EXPECT_EQ(recorder->lines, (Lines{"OnFingerDown@target", "OnLongPress@target", "OnTap@target",
                                    "OnFingerUp@target"}));
  recorder->lines.clear();
  // Moving away first cancels it.
  Finger(InputEventType::TouchBegin, {10, 10});
  // 35 units of movement cancel the press; the 0.6 s that follow would otherwise be long enough
  // for it.
  Finger(InputEventType::TouchMove, {45, 10});
  Frames(40, 0.015);
  EXPECT_EQ(std::count(recorder->lines.begin(), recorder->lines.end(), "OnLongPress@target"), 0);
}

// First means first to touch, not id 0: finger 3 is followed although finger 4 comes and goes
// meanwhile. Any message for finger 4 at x = 200 would add a line without "@target".
TEST_F(RecognizerTest, OnlyTheFirstFingerIsFollowed) {
  Finger(InputEventType::TouchBegin, {10, 10}, 3);
  Finger(InputEventType::TouchBegin, {200, 10}, 4);
  Finger(InputEventType::TouchEnd, {200, 10}, 4);
  Finger(InputEventType::TouchEnd, {10, 10}, 3);
  EXPECT_EQ(recorder->lines, (Lines{"OnFingerDown@target", "OnTap@target", "OnFingerUp@target"}));
}

TEST_F(RecognizerTest, TheMouseStandsInForAFinger) {
  engine::InputEvent e;
  e.type = InputEventType::MouseDown;
  e.position = Vector2{20, 20};
  input().Inject(e);
  Frame();
  // The event is reused with its position unchanged, so the button goes up where it went down and
  // counts as a tap.
  e.type = InputEventType::MouseUp;
  input().Inject(e);
  Frame();
  EXPECT_EQ(recorder->lines, (Lines{"OnFingerDown@target", "OnTap@target", "OnFingerUp@target"}));
}

}  // namespace
