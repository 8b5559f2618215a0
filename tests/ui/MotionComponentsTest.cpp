/*
 * Drives the motion components frame by frame and checks where they put or turn their object after
 * a known time. A typical test adds a component, fills in its keys or fields, lets one frame pass,
 * calls the start method, then steps frames and compares. Some components move a fixed amount per
 * frame and others go by elapsed time, so the step length is part of the expected values. Checks
 * on timed sequences count the steps since the start, and a changed step shifts the later ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/scene/GameObject.h"
#include "ui/CommonAccelerateMove.h"
#include "ui/CommonAnimationEvent.h"
#include "ui/CommonCricularMotion.h"
#include "ui/CommonLookAtObject.h"
#include "ui/CommonMove.h"
#include "ui/CommonMovePath.h"
#include "ui/CommonRotationAnim.h"
#include "ui/CommonShakeEffect.h"
#include "ui/CommonSpriteAnim.h"
#include "ui/CommonSpriteMovePath.h"
#include "ui/CommonSpriteRotationEffect.h"
#include "ui/CommonSpriteScaleEffect.h"
#include "ui/CommonTweenMovePath.h"
#include "ui/CommonWalk.h"
#include "ui/UIComponents.h"
#include "uikit/TweenPosition.h"
#include "uikit/TweenScale.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A failure is reported at these lines and not at the caller's, so `what` has to tell which check
// failed.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// camera_ stays empty unless a test calls MainCamera(), so a test can also cover a scene without a
// main camera.
class MotionComponentsTest : public testsupport::EngineFixture {
 protected:
  GameObject& MainCamera() {
    camera_ = GameObject::Create(engine(), "Main Camera");
    camera_->setTag("MainCamera");
    camera_->AddComponent<engine::Camera>();
    return *camera_;
  }
  // Frames of `step` seconds until `seconds` have passed.
  void Run(double seconds, double step = 0.05) {
    // The slack absorbs rounding: ten sums of 0.05 come out just under 0.5 and would otherwise
    // cost an eleventh frame. Time moves in whole steps, so a `seconds` that is no multiple of
    // `step` is overshot.
    for (double t = 0; t < seconds - 1e-9; t += step) Frame(step);
  }

  std::shared_ptr<GameObject> go = GameObject::Create(engine(), "mover");
  std::shared_ptr<GameObject> camera_;
};

TEST_F(MotionComponentsTest, CircularMotionVisitsTheEllipseByDecreasingAngle) {
  auto& circle = go->AddComponent<ui::CommonCricularMotion>();
  circle.centerPos = {1, 2, 3};
  Frame();
  const auto& points = circle.points();
  ASSERT_EQ(points.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) {
    // Point 3 lies at 360 - 90 = 270 degrees: x = 1 + 3 * 0 = 1, y = 2 - 5 = -3. The radii 3 and 5
    // and the 12 points are the component's defaults.
    const double rad = (360.0 - 30.0 * static_cast<double>(k)) * 3.14159265358979 / 180.0;
    ExpectNear(points[k], {1 + 3 * static_cast<float>(std::cos(rad)),
                           2 + 5 * static_cast<float>(std::sin(rad)), 3},
               "point " + std::to_string(k));
  }
  // Fast enough to reach a point each frame: the next point every frame, wrapping round.
  go->transform().setPosition(points[0]);
  circle.moveSpeed = 100;
  Frame();
  EXPECT_EQ(go->transform().position(), points[0]);  // not running yet
  circle.Play();
  // The object stands on point 0, so the first aim is point 1; step 12 wraps to point 0 through k
  // % 12.
  for (std::size_t k = 1; k <= 12; ++k) {
    Frame();
    ExpectNear(go->transform().position(), points[k % 12], "step " + std::to_string(k));
  }
  circle.Stop();
  Frame();
  ExpectNear(go->transform().position(), points[0], "stopped");

  // Slow: moveSpeed units per frame toward the aim.
  circle.moveSpeed = 0.5f;
  circle.Play();
  Frame();
  // The neighbours of point 0 are about 2.5 units away, so a step of 0.5 falls short of the aim
  // and its whole length can be measured.
  EXPECT_NEAR(Vector3::Distance(go->transform().position(), points[0]), 0.5f, 1e-4);
}

TEST_F(MotionComponentsTest, CircularMotionWithOddOrNoPoints) {
  // The angle step is a whole number of degrees: 360 / 7 is cut to 51, and the last point lies one
  // step from zero, at 51 degrees. With 360 points the step is 1. A count of zero or less gives no
  // points, and lastDegrees is not read for it.
  const struct {
    int n;
    std::size_t count;
    double lastDegrees;
  } cases[] = {{7, 7, 51}, {0, 0, 0}, {-3, 0, 0}, {360, 360, 1}};
  for (const auto& c : cases) {
    auto obj = GameObject::Create(engine(), "ellipse");
    auto& circle = obj->AddComponent<ui::CommonCricularMotion>();
    circle.ellipseAliquots = c.n;
    circle.radiusX = 1;
    circle.radiusY = 1;
    circle.Play();
    Frame();
    ASSERT_EQ(circle.points().size(), c.count) << c.n;
    if (c.count == 0) {
      EXPECT_EQ(obj->transform().position(), Vector3{}) << c.n;  // nothing to do
      continue;
    }
    const double rad = c.lastDegrees * 3.14159265358979 / 180.0;
    ExpectNear(circle.points().back(),
               {static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad)), 0},
               std::to_string(c.n));
  }
}

TEST_F(MotionComponentsTest, SpriteMovePathStepsThroughItsKeysAndLoops) {
  auto& path = go->AddComponent<ui::CommonSpriteMovePath>();
  // Frames 0, 10, 30 at 10 frames per second: segments of 1 s and 2 s, a loop of 4 s.
  path.AddPathNode(10, 20, 0, 10, 40, 0);
  // After x and y come the key's frame, the frames per second, the loop length in frames and the
  // start frame: this key is due at 10 / 10 = 1 s, and the loop lasts 40 / 10 = 4 s.
  path.AddPathNode(30, 20, 10, 10, 40, 0);
  path.AddPathNode(30, -40, 30, 10, 40, 0);
  ASSERT_EQ(path.keys().size(), 3u);
  EXPECT_EQ(path.keys()[0], (Vector3{10, -20, 0}));  // y is given downwards
  Frame();
  path.StartEffect();
  Frame(0.05);
  EXPECT_TRUE(path.mIsInit);
  ExpectNear(go->transform().localPosition(), {10, -20, 0}, "starts at key 0");
  // mSpeed holds the length of the current segment in seconds: (10 - 0) / 10 = 1 here and (30 -
  // 10) / 10 = 2 for the next.
  EXPECT_FLOAT_EQ(path.mSpeed, 1);
  Run(0.5);
  // One frame of 0.05 s covers 20 * 0.05 = 1 unit, so the tolerance of 1.5 allows for one frame of
  // lag or lead.
  EXPECT_NEAR(go->transform().localPosition().x, 20, 1.5);  // half way along the first
  Run(0.6);
  EXPECT_FLOAT_EQ(path.mSpeed, 2);  // on the second segment
  Run(2.2);  // 3.35 s since the start
  ExpectNear(go->transform().localPosition(), {30, 40, 0}, "the last key");
  // 4 s after the start it starts over from key 0.
  Run(0.5);
  // Now at 3.85 s: the last key was due at 3 s and holds until the loop ends at 4 s.
  ExpectNear(go->transform().localPosition(), {30, 40, 0}, "waiting for the loop");
  Run(0.3);
  EXPECT_LT(go->transform().localPosition().x, 30);
  // The first two keys share y = -20, so this y together with an x under 30 shows the first
  // segment under way again.
  EXPECT_NEAR(go->transform().localPosition().y, -20, 1e-3);

  // Stop halts the tween; the clock goes on.
  path.Stop();
  const Vector3 held = go->transform().localPosition();
  Run(0.3);
  EXPECT_EQ(go->transform().localPosition(), held);
}

TEST_F(MotionComponentsTest, KeyframeEffectsWaitForTheirStartFrameAndIgnoreGameTimeScale) {
  auto& path = go->AddComponent<ui::CommonSpriteMovePath>();
  path.AddPathNode(0, 0, 0, 10, 40, 5);  // start half a second late
  path.AddPathNode(100, 0, 10, 10, 40, 5);
  engine().time().SetTimeScale(0);  // the game paused: the effect runs on
  Frame();
  path.StartEffect();
  Run(0.4);
  // Start frame 5 at 10 frames a second means 0.5 s: at 0.4 s the effect still waits, and at 0.6 s
  // it has begun.
  EXPECT_FALSE(path.mIsInit);
  Run(0.2);
  EXPECT_TRUE(path.mIsInit);
  // This makes 1.6 s in all, enough for the half second of waiting and the 1 s segment.
  Run(1.0);
  ExpectNear(go->transform().localPosition(), {100, 0, 0}, "moved while paused");
}

TEST_F(MotionComponentsTest, OneKeyframeNeverMovesButRestartsEveryPeriod) {
  auto& path = go->AddComponent<ui::CommonSpriteMovePath>();
  go->transform().setLocalPosition({5, 5, 5});
  path.AddPathNode(10, 20, 0, 10, 10, 0);  // a loop of 1 s
  Frame();
  path.StartEffect();
  for (int i = 0; i < 30; ++i) {
    Frame(0.1);
    // One key makes no segment to tween, so the object does not even jump to the key at (10, -20).
    // The 30 frames of 0.1 s span three loops.
    EXPECT_EQ(go->transform().localPosition(), (Vector3{5, 5, 5}));
  }
  EXPECT_EQ(go->GetComponent<uikit::TweenPosition>(), nullptr);
  EXPECT_TRUE(path.mIsBegin);
}

TEST_F(MotionComponentsTest, SpriteRotationJumpsAndHoldsEachKey) {
  auto& spin = go->AddComponent<ui::CommonSpriteRotationEffect>();
  spin.AddPathRotation(0, 0, 10, 40, 0);
  spin.AddPathRotation(90, 10, 10, 40, 0);
  spin.AddPathRotation(180, 30, 10, 40, 0);
  const auto z = [&] { return go->transform().localEulerAngles().z; };
  Frame();
  spin.StartEffect();
  Frame(0.1);
  EXPECT_NEAR(z(), 0, 1e-3);
  EXPECT_FLOAT_EQ(spin.mNeedSec, 1);
  // Now at 0.9 s, just short of the second key at 1 s; the next two frames bring the jump.
  Run(0.8, 0.1);
  EXPECT_NEAR(z(), 0, 1e-3);  // held, not tweened
  Run(0.2, 0.1);
  EXPECT_NEAR(z(), 90, 1e-3);
  EXPECT_EQ(spin.mCurIdx, 1);
  EXPECT_FLOAT_EQ(spin.mNeedSec, 2);
  Run(2.0, 0.1);
  EXPECT_NEAR(z(), 180, 1e-3);
  EXPECT_FLOAT_EQ(spin.mNeedSec, 2);  // after the last key: the last segment's hold
  Run(1.0, 0.1);                      // 4 s: over again
  EXPECT_NEAR(z(), 0, 1e-3);
  EXPECT_EQ(spin.mCurIdx, 0);

  spin.Stop();  // stops the stepping
  // 1.5 s is longer than the first hold of 1 s, so without Stop the angle would have gone on to
  // 90.
  Run(1.5, 0.1);
  EXPECT_NEAR(z(), 0, 1e-3);
  EXPECT_FALSE(spin.mIsBegin);
}

TEST_F(MotionComponentsTest, SpriteScaleRunsWheneverItHasItsTween) {
  auto& tween = go->AddComponent<uikit::TweenScale>();
  // The tween is switched off so that it does not play by itself; its presence on the object is
  // what lets the effect run.
  tween.setEnabled(false);
  auto& scale = go->AddComponent<ui::CommonSpriteScaleEffect>();
  scale.AddPathScale(1, 1, 0, 10, 20, 0);
  scale.AddPathScale(3, 2, 10, 10, 20, 0);
  Frame();  // never started: its clock reads long past the loop, so it starts over at once
  EXPECT_TRUE(scale.mIsBegin);
  Run(1.2, 0.1);
  ExpectNear(go->transform().localScale(), {3, 2, 1}, "the second key");
  EXPECT_EQ(scale.mCurIdx, 1);

  auto other = GameObject::Create(engine(), "no tween");
  auto& idle = other->AddComponent<ui::CommonSpriteScaleEffect>();
  idle.AddPathScale(2, 2, 0, 10, 20, 0);
  idle.AddPathScale(3, 3, 10, 10, 20, 0);
  Frames(5);
  EXPECT_FALSE(idle.mIsBegin);
  EXPECT_EQ(other->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(MotionComponentsTest, MovePathFollowsItsNodesAndReleasesTheCallbackAfterTheLast) {
  auto uiObj = GameObject::Create(engine(), "marker");
  auto& anim = go->AddComponent<engine::Animation>();
  anim.AddClip("Stand_c");
  anim.AddClip("Run_c");
  auto& path = go->AddComponent<ui::CommonMovePath>();
  path.SetWorldHeight(720);
  uiObj->transform().setLocalPosition({0, 720, 0});  // maps to (0, 0)
  go->transform().setLocalPosition({0, 2, 0});
  path.AddPathNode(72, 720, 0);
  path.AddPathNode(72, 720, 0);  // where the first left it: no time at all
  // Marker coordinates map at 72 pixels to a unit, with z measured from 720: (144, 648) becomes x
  // = 144 / 72 = 2 and z = (720 - 648) / 72 = 1. The object's own height of 2 is kept.
  path.AddPathNode(144, 648, 0);
  int calls = 0;
  path.RegMoveEndFunc([&] { ++calls; });
  Frame();
  // The first leg is 72 pixels long and takes 1 s. The last is about 102 pixels, 72 along each
  // axis, and takes about 1.4 s, which fits in the 2 s run further down.
  path.BeginPath(72, *uiObj);  // 72 pixels a second
  Run(0.5);
  EXPECT_TRUE(anim.IsPlaying("Run_c"));
  ExpectNear(go->transform().localPosition(), {0.5f, 2, 0}, "halfway to the first", 0.15f);
  Run(0.6);
  EXPECT_EQ(calls, 2);  // the first node and the second, reached at once
  Run(2.0);
  // The callback runs once per node, three times in all, and is dropped after the last.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(path.hasEndCallback());
  EXPECT_TRUE(path.nodes().empty());
  ExpectNear(go->transform().localPosition(), {2, 2, 1}, "the last node");
  Frame();
  EXPECT_TRUE(anim.IsPlaying("Stand_c"));

  testsupport::LogCapture log;
  path.AddPathNode(0, 0, 0);
  path.BeginPath(0, *uiObj);
  EXPECT_TRUE(log.Contains("CommonMovePath: speed 0"));
  Run(0.5);
  // A speed of 0 gives no travel time, so the path logs a message and the node stays queued.
  EXPECT_EQ(path.nodes().size(), 1u);
}

TEST_F(MotionComponentsTest, MoveFollowsTheTweenedUIObjectAndReportsTheEnd) {
  auto uiObj = GameObject::Create(engine(), "marker");
  auto& move = go->AddComponent<ui::CommonMove>();
  move.Set2dTo3dCo(-1);
  // The coefficient scales only the z axis: z = -1 * 72 / 72 = -1, while x = 144 / 72 = 2.
  EXPECT_EQ(move.Map2DPosTo3D(144, 72), (Vector3{2, 0, -1}));
  int ends = 0;
  move.RegMoveEndFunc([&] { ++ends; });
  Frame();
  move.MoveTo(*uiObj, 144, 0, 1, true);
  ExpectNear(go->transform().forward(), {1, 0, 0}, "facing the target");
  Run(0.5);
  ExpectNear(go->transform().localPosition(), {1, 0, 0}, "half way", 0.25f);
  Run(0.6);
  EXPECT_EQ(ends, 1);
  ExpectNear(go->transform().localPosition(), {2, 0, 0}, "there");
  // The last argument decides the turn: with false the object keeps facing +x while it moves back
  // towards x = 0.
  move.MoveTo(*uiObj, 0, 0, 1, false);  // facing away
  ExpectNear(go->transform().forward(), {1, 0, 0}, "backing off");
  Run(0.3);
  move.Stop();
  const Vector3 held = go->transform().localPosition();
  Run(0.3);
  EXPECT_EQ(go->transform().localPosition(), held);
  move.MoveTo(*uiObj, 0, 0, 0, true);  // no time: ends at once
  // The stopped move reported no end, or the count would be 3. The zero-time move reports from
  // inside MoveTo, as no frame has run since the call.
  EXPECT_EQ(ends, 2);
}

TEST_F(MotionComponentsTest, ShakeMovesTheMainCameraByShrinkingRandomOffsets) {
  auto& cam = MainCamera();
  auto& shake = go->AddComponent<ui::CommonShakeEffect>();
  shake.shakeTime = 0;
  shake.Play();  // no time: nothing
  Frames(3);
  EXPECT_EQ(cam.transform().position(), Vector3{});

  shake.shakeTime = 1;
  shake.shakeDir = {-2, 0, 0.5f};
  shake.Play();
  Vector3 before = cam.transform().position();
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    // The fraction is read before the frame, while the time left is still the larger value. In the
    // third pass it is 0.9, so x may move by at most 2 * 0.9 = 1.8.
    const float f = shake.currentTime / shake.totalTime;
    Frame(0.05);
    // The difference is taken from the previous frame because each offset adds to where the camera
    // already is, with no return to a rest position in between.
    const Vector3 d = cam.transform().position() - before;
    EXPECT_LE(std::fabs(d.x), 2 * f + 1e-5f);
    EXPECT_EQ(d.y, 0);
    EXPECT_LE(std::fabs(d.z), 0.5f * f + 1e-5f);
    // A random offset can come out at zero, so one moving frame is enough.
    moved = moved || d.x != 0;
    before = cam.transform().position();
  }
  EXPECT_TRUE(moved);
  EXPECT_NEAR(shake.currentTime, 0.5f, 1e-4);
  shake.Stop();  // the camera stays where the shake put it
  Frames(3);
  EXPECT_EQ(cam.transform().position(), before);
  EXPECT_EQ(shake.totalTime, 0);
}

TEST_F(MotionComponentsTest, LookAtFacesItsTargetOrTheMainCamera) {
  auto& look = go->AddComponent<ui::CommonLookAtObject>();
  Frame();  // no target and no main camera: nothing
  EXPECT_FALSE(look.lookAtTarget);
  auto& cam = MainCamera();
  cam.transform().setPosition({0, 0, -10});
  Frame();
  EXPECT_EQ(look.lookAtTarget.get(), &cam.transform());
  ExpectNear(go->transform().forward(), {0, 0, -1}, "facing the camera");
  auto target = GameObject::Create(engine(), "target");
  // The target is straight above, in line with the world's up axis, so only the forward direction
  // is checked and not the roll.
  target->transform().setPosition({0, 4, 0});
  look.lookAtTarget = &target->transform();
  Frame();
  ExpectNear(go->transform().forward(), {0, 1, 0}, "facing the target");
}

TEST_F(MotionComponentsTest, RotationAnimTurnsTheForwardAxisOverItsDuration) {
  auto& turn = go->AddComponent<ui::CommonRotationAnim>();
  turn.duration = 0;
  Frame();
  turn.Play({0, 0, 1}, {1, 0, 0});
  // Two calls in a row before a frame still leave one turn, which the next frame finishes.
  turn.Play({0, 0, 1}, {1, 0, 0});
  Frame();
  ExpectNear(go->transform().forward(), {1, 0, 0}, "no duration: at the end at once");
  EXPECT_FALSE(turn.isRunning());

  turn.duration = 1;
  turn.Play({0, 0, 1}, {1, 0, 0});
  Frame(0.5);
  // Half of a quarter turn is 45 degrees, so x and z are both sqrt(0.5), about 0.707.
  const float h = std::sqrt(0.5f);
  ExpectNear(go->transform().forward(), {h, 0, h}, "half way");
  EXPECT_TRUE(turn.isRunning());
  Frame(0.6);
  EXPECT_FALSE(turn.isRunning());
}

TEST_F(MotionComponentsTest, TweenMovePathReplaysItsTweensEveryPeriod) {
  auto& a = go->AddComponent<uikit::TweenPosition>();
  a.duration = 2;
  a.delay = 0.5f;
  a.to = {10, 0, 0};
  auto& b = go->AddComponent<uikit::TweenPosition>();
  b.duration = 1;
  b.tweenGroup = 1;
  auto& replay = go->AddComponent<ui::CommonTweenMovePath>();
  // The period comes to 3.5 s. It takes the duration of the last tween, 1, and not the longest, 2,
  // so the order in which tweens are added matters.
  replay.stayTime = 2;  // a period of 1 (the last tween) + 0.5 (the longest delay) + 2 seconds
  Frame();
  ASSERT_EQ(replay.tweens().size(), 2u);
  Run(3.3, 0.1);
  EXPECT_FALSE(b.enabled());
  EXPECT_FALSE(a.enabled());
  // Both tweens write the same position. b ends after 1 s and a after 0.5 + 2 = 2.5 s, so a has
  // the last word.
  EXPECT_EQ(go->transform().localPosition(), (Vector3{10, 0, 0}));
  Run(0.3, 0.1);
  EXPECT_TRUE(a.enabled());  // played again from its beginning
  EXPECT_TRUE(b.enabled());
  // The replay starts with a's delay of 0.5 s, so its factor is still close to zero.
  EXPECT_LT(a.tweenFactor(), 0.1f);
}

TEST_F(MotionComponentsTest, AccelerateMoveGlidesThenBrakesAfterTheMoveButton) {
  auto& glide = go->AddComponent<ui::CommonAccelerateMove>();
  glide.speed = 1;
  glide.glideTime = 0.1f;
  glide.brakeSpeed = 0.5f;
  testsupport::LogCapture log;
  Frame();
  // A click outside the button does nothing; on it (30, 30 from the top-left) starts the glide.
  input().Inject({.type = engine::InputEventType::MouseUp, .position = engine::Vector2{300, 300}});
  Frame(0.05);
  EXPECT_FALSE(glide.running);
  // Input positions count y from the bottom of the screen while the button sits 30 below the top,
  // hence the height less 30.
  const float top = static_cast<float>(engine().screen().height());
  input().Inject({.type = engine::InputEventType::MouseDown, .position = engine::Vector2{30, top - 30}});
  Frame(0.05);
  input().Inject({.type = engine::InputEventType::MouseUp, .position = engine::Vector2{30, top - 30}});
  Frame(0.05);  // 1
  EXPECT_TRUE(glide.running);
  Frame(0.05);  // 1
  Frame(0.05);  // 0.5
  Frame(0.05);  // 0: stops
  EXPECT_FALSE(glide.running);
  // Speed is applied per frame and not per second: two full steps within the 0.1 s glide, then a
  // braked one, 1 + 1 + 0.5 = 2.5.
  EXPECT_FLOAT_EQ(go->transform().position().z, 2.5f);
  EXPECT_TRUE(log.Contains("speed 0.500000 "));
}

TEST_F(MotionComponentsTest, WalkMovesInItsOwnAxesAndTurnsWithTheHeldMouse) {
  auto& walk = go->AddComponent<ui::CommonWalk>();
  walk.speed = 1;
  go->transform().setLocalEulerAngles({0, 90, 0});  // its own -x is world +z
  Frame();
  input().Inject({.type = engine::InputEventType::KeyDown, .key = engine::KeyCode::D});
  Frame();
  ExpectNear(go->transform().position(), {0, 0, 1}, "walked");
  input().Inject({.type = engine::InputEventType::KeyUp, .key = engine::KeyCode::D});
  // The pointer reaches x = 100 and a frame passes before the press, so this first jump does not
  // count as a turn.
  input().Inject({.type = engine::InputEventType::MouseMove, .position = engine::Vector2{100, 0}});
  Frame();
  input().Inject({.type = engine::InputEventType::MouseDown, .position = engine::Vector2{100, 0}});
  Frame();
  input().Inject({.type = engine::InputEventType::MouseMove, .position = engine::Vector2{110, 0}});
  Frame();  // 10 pixels: one axis unit, times 10 degrees
  // The turn adds to the starting angle: 90 + 10 = 100.
  EXPECT_NEAR(go->transform().localEulerAngles().y, 100, 1e-3);
}

TEST_F(MotionComponentsTest, SpriteAnimShowsTheFirstAtlasSpriteFromTheBottomLeft) {
  auto atlas = std::make_shared<engine::AtlasAsset>(
      "a.png", 64, 32,
      std::vector<engine::AtlasAsset::Entry>{{"b", 0, 0, 8, 8, {}}, {"a", 4, 2, 10, 6, {}}});
  engine::TextureAsset image(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
  std::string error;
  ASSERT_TRUE(atlas->AttachTexture(image, error)) << error;
  auto& renderer = go->AddComponent<engine::SpriteRenderer>();
  go->AddComponent<ui::CommonSpriteAnim>().atlas = atlas;
  Frame();
  ASSERT_TRUE(renderer.sprite);
  EXPECT_EQ(renderer.sprite->name(), "a");
  // Atlas entries count y from the top and sprite rects from the bottom: 32 - 2 - 6 = 24. "a" is
  // listed second but comes first by name, and it is the one shown.
  EXPECT_EQ(renderer.sprite->rect(), (engine::Rect{4, 32 - 2 - 6, 10, 6}));
  EXPECT_EQ(renderer.sprite->pivot(), (engine::Vector2{0, 0}));

  auto bare = GameObject::Create(engine(), "no renderer");
  bare->AddComponent<ui::CommonSpriteAnim>().atlas = atlas;
  Frame();  // nothing to show it on: no fault
}

TEST_F(MotionComponentsTest, AnimationEventPassesDayChangesOn) {
  auto& events = go->AddComponent<ui::CommonAnimationEvent>();
  // The result tells that a component took the message, so it is true even while no callback is
  // registered.
  EXPECT_TRUE(go->SendMessage("OnDayChange", "Monday"));  // no callback yet: nothing
  std::vector<std::string> seen;
  events.RegCallBackFunc([&](const std::string& e, const std::string& v) { seen = {e, v}; });
  EXPECT_TRUE(go->SendMessage("OnDayChange", "Tuesday"));
  EXPECT_EQ(seen, (std::vector<std::string>{"OnDayChange", "Tuesday"}));
}

TEST_F(MotionComponentsTest, TemplatesConfigureTheMotionFields) {
  // Registration has to come first, because the AddComponent and Configure calls in this test look
  // types up by name.
  ui::RegisterComponents(engine().registry());
  testsupport::LogCapture log;
  auto* c = go->AddComponent("CommonCricularMotion");
  engine().registry().Configure(
      *c, {{"centerPos", {1, 2, 3}}, {"ellipseAliquots", 4}, {"running", true}, {"radiusX", 2}});
  // This cast is unchecked: it is valid only while the name stays registered for this very type.
  auto& circle = static_cast<ui::CommonCricularMotion&>(*c);
  EXPECT_EQ(circle.centerPos, (Vector3{1, 2, 3}));
  EXPECT_EQ(circle.ellipseAliquots, 4);
  EXPECT_TRUE(circle.running);
  auto* s = go->AddComponent("CommonShakeEffect");
  // The whole number 2 lands in a float field and the three-number list in a vector, so the
  // conversions are covered along with the names.
  engine().registry().Configure(*s, {{"shakeDir", {0, 1, 0}}, {"shakeTime", 2}});
  EXPECT_FLOAT_EQ(static_cast<ui::CommonShakeEffect&>(*s).shakeTime, 2);
  auto* p = go->AddComponent("CommonMovePath");
  engine().registry().Configure(*p, {{"MoveAnimationName", "Walk"}, {"IsAnimate", false}});
  EXPECT_EQ(static_cast<ui::CommonMovePath&>(*p).MoveAnimationName, "Walk");
  EXPECT_TRUE(log.Errors().empty());
  // These types are only looked up, so a missing registration shows here but a wrong field name
  // does not.
  for (const char* type :
       {"CommonMove", "CommonSpriteMovePath", "CommonSpriteRotationEffect",
        "CommonSpriteScaleEffect", "CommonTweenMovePath", "CommonAccelerateMove",
        "CommonRotationAnim", "CommonLookAtObject", "CommonWalk", "CommonSpriteAnim",
        "CommonAnimationEvent"})
    EXPECT_NE(engine().registry().Find(type), nullptr) << type;
}

}  // namespace
