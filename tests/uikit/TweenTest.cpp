/*
 * Drives tweens with chosen frame times and compares the object's transform or alpha with values
 * worked out by hand. Begin sets a tween up on an object, the first frame after it starts the
 * clock at factor 0, and later frames add their time. Tests may therefore change from, style,
 * method or delay between Begin and that first frame. Sample, ResetToBeginning and zero durations
 * act without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "uikit/EventDelegate.h"
#include "uikit/TweenAlpha.h"
#include "uikit/TweenPosition.h"
#include "uikit/TweenRotation.h"
#include "uikit/TweenScale.h"
#include "uikit/UIWidget.h"

namespace {

using engine::Vector3;
using uikit::UITweener;

class TweenTest : public testsupport::EngineFixture {
 protected:
  // The object has no parent, so the fixture holds it here for the length of the test.
  std::shared_ptr<engine::GameObject> go = engine::GameObject::Create(engine(), "target");
  int finished = 0;
};

TEST_F(TweenTest, OnceRunsToTheEndThenFinishesOnce) {
  auto& t = uikit::TweenPosition::Begin(*go, 1.0f, {10, 0, 0});
  uikit::EventDelegate::Add(t.onFinished, uikit::EventDelegate([&] {
                              // The running tween can be read through current() while its
                              // callbacks are called; after that it is null again.
                              EXPECT_EQ(UITweener::current(), &t);
                              ++finished;
                            }));
  Frame(0.1);  // starts: factor 0
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0);
  Frame(0.25);
  EXPECT_NEAR(go->transform().localPosition().x, 2.5f, 1e-4f);
  // Brings the elapsed time to exactly 1.0, the full duration. That does not finish the tween yet;
  // the time has to go past the end.
  Frames(3, 0.25);
  EXPECT_EQ(finished, 0);
  Frame(0.3);  // past the end
  // 1.3 s have passed, but the factor stops at 1, so x lands on 10 and does not overshoot.
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t.enabled());
  Frames(5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(UITweener::current(), nullptr);
}

TEST_F(TweenTest, StylesAndMethodsShapeTheFactor) {
  struct Case {
    UITweener::Style style;
    UITweener::Method method;
    double elapsed;  // after the start frame
    float expected;
  } cases[] = {
      {UITweener::Style::Loop, UITweener::Method::Linear, 1.25, 0.25f},
      {UITweener::Style::PingPong, UITweener::Method::Linear, 1.25, 0.75f},
      {UITweener::Style::PingPong, UITweener::Method::Linear, 2.25, 0.25f},
      // 1 - sin(pi/4), sin(pi/4); t - sin(2 pi t) / (2 pi) at 0.25 and 0.5; the bounce
      // parabolas 7.5625 t^2 (+ offsets) at 0.2, and 1 - bounce(1 - t) at 0.5 and 0.9.
      {UITweener::Style::Once, UITweener::Method::EaseIn, 0.5, 0.29289322f},
      {UITweener::Style::Once, UITweener::Method::EaseOut, 0.5, 0.70710678f},
      {UITweener::Style::Once, UITweener::Method::EaseInOut, 0.25, 0.09084506f},
      {UITweener::Style::Once, UITweener::Method::EaseInOut, 0.5, 0.5f},
      {UITweener::Style::Once, UITweener::Method::BounceIn, 0.2, 0.3025f},
      {UITweener::Style::Once, UITweener::Method::BounceOut, 0.5, 0.234375f},
      {UITweener::Style::Once, UITweener::Method::BounceOut, 0.9, 0.924375f},
  };
  for (const Case& c : cases) {
    auto& t = uikit::TweenScale::Begin(*go, 1.0f, {2, 2, 2});
    // From 0 to 1 makes the scale equal to the eased factor, so it can be compared with the table
    // directly.
    t.from = {0, 0, 0};
    t.to = {1, 1, 1};
    t.style = c.style;
    t.method = c.method;
    Frame();
    // Splits the time into steps of at most 0.25 s, so 0.9 becomes three steps of 0.25 and one of
    // 0.15. The 1e-9 limit keeps a rounding remainder from adding another step.
    for (double left = c.elapsed; left > 1e-9; left -= 0.25) Frame(std::min(left, 0.25));
    EXPECT_NEAR(go->transform().localScale().x, c.expected, 1e-4f)
        << static_cast<int>(c.style) << " " << static_cast<int>(c.method);
  }
}

TEST_F(TweenTest, DelayWaitsAndBeginReusesTheUngroupedTween) {
  auto& t = uikit::TweenAlpha::Begin(*go, 1.0f, 0.0f);  // no rectangle: value reads 0
  // Set before the first frame, which is when the tween reads its delay and fixes its start time.
  t.delay = 0.5f;
  auto& widget = go->AddComponent<uikit::UIWidget>();
  t.from = 1;
  Frame();  // start: waits until 0.5 s later
  Frame(0.25);
  EXPECT_FLOAT_EQ(widget.alpha(), 1.0f);  // the start frame sampled nothing yet
  Frame(0.5);                             // 0.25 s past the start: only that much counts
  EXPECT_NEAR(widget.alpha(), 0.75f, 1e-4f);
  Frame(0.5);
  // 0.75 s of the 1 s duration have now counted, so alpha has gone from 1 to 0.25.
  EXPECT_NEAR(widget.alpha(), 0.25f, 1e-4f);
  // A grouped tween is left alone; Begin adds a new one beside it and clears finish lists.
  t.tweenGroup = 3;
  uikit::EventDelegate::Add(t.onFinished, uikit::EventDelegate([] {}));
  auto& fresh = uikit::TweenAlpha::Begin(*go, 1.0f, 1.0f);
  EXPECT_NE(&fresh, &t);
  // The tween in fresh has no group, so this call reuses it and replaces its duration.
  auto& again = uikit::TweenAlpha::Begin(*go, 2.0f, 1.0f);
  EXPECT_EQ(&again, &fresh);
  EXPECT_EQ(again.duration, 2.0f);
  // The grouped tween keeps its callback: neither Begin call touched its list.
  EXPECT_EQ(t.onFinished.size(), 1u);
}

TEST_F(TweenTest, ZeroDurationEndsAtOnce) {
  auto& t = uikit::TweenPosition::Begin(*go, 0.0f, {3, 4, 5});
  // No frame has run: with a duration of 0, Begin itself applies the end value and disables the
  // tween.
  EXPECT_EQ(go->transform().localPosition(), (Vector3{3, 4, 5}));
  EXPECT_FALSE(t.enabled());
  auto& r = uikit::TweenRotation::Begin(*go, 0, engine::Quaternion::Euler(0, 0, 90));
  EXPECT_NEAR(go->transform().localEulerAngles().z, 90, 1e-3f);
  EXPECT_FALSE(r.enabled());
}

TEST_F(TweenTest, SampleResetAndPlayBack) {
  auto& t = uikit::TweenPosition::Begin(*go, 1.0f, {10, 0, 0});
  t.from = {};
  t.Sample(0.3f, false);
  EXPECT_NEAR(go->transform().localPosition().x, 3, 1e-4f);
  t.Sample(7, false);  // clamped
  EXPECT_NEAR(go->transform().localPosition().x, 10, 1e-4f);
  t.ResetToBeginning();
  EXPECT_NEAR(go->transform().localPosition().x, 0, 1e-4f);
  Frame();
  // 1.25 s run past the 1 s duration, so the tween is disabled before it is played back.
  Frames(5, 0.25);  // finished at 10
  t.PlayReverse();
  EXPECT_TRUE(t.enabled());
  Frame(0.25);
  Frame(0.25);
  // Playing back needs no start frame; both steps count: 10 - 2 * 2.5 = 5.
  EXPECT_NEAR(go->transform().localPosition().x, 5, 1e-4f);
  // Rotations may pass a whole turn when the angles themselves are tweened.
  auto& spin = uikit::TweenRotation::Begin(*go, 1.0f, engine::Quaternion::Identity);
  spin.from = {0, 0, 0};
  // As a quaternion, 720 degrees is the same as no rotation, so the two turns exist only in the
  // angles: 0.375 * 720 = 270.
  spin.to = {0, 0, 720};
  spin.Sample(0.375f, false);  // 270 degrees
  EXPECT_NEAR(go->transform().localEulerAngles().z, 270, 1e-2f);
}

}  // namespace
