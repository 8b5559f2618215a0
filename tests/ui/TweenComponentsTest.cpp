/*
 * Samples tweens at chosen points and checks what they write to materials, labels, lines, anchors
 * and sprites. Calling Sample() directly avoids any dependence on time; only a few cases run
 * frames, to see a tween start, finish or stay finished. A tween looks for its target when it is
 * added, so the tests put the renderer or widget on the object first, except where a missing
 * target is the point. Begin() adds and sets up a tween in one call and, when given no positive
 * duration, jumps straight to the end value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "ui/CommonTwColor.h"
#include "ui/TweenLineRenderer.h"
#include "ui/TweenMeshColor.h"
#include "ui/TweenNumberLabel.h"
#include "ui/TweenPositionAnchor.h"
#include "ui/TweenRotation360.h"
#include "ui/TweenSpriteAlpha.h"
#include "ui/TweenSpriteRenderAlpha.h"
#include "ui/TweenUVAnim.h"
#include "ui/UIComponents.h"
#include "ui/WidgetAlphaAnim.h"
#include "uikit/UILabel.h"
#include "uikit/UISprite.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

class TweenComponentsTest : public testsupport::EngineFixture {
 protected:
  // Parents through SetParent after creation; without a parent the object stands alone.
  std::shared_ptr<GameObject> Object(const std::string& name, GameObject* parent = nullptr) {
    auto go = GameObject::Create(engine(), name);
    if (parent != nullptr) go->transform().SetParent(&parent->transform(), false);
    return go;
  }
  // Hands the material back so a test can read it after the tween has written to it. Passing the
  // same pointer for two objects makes them share one material.
  std::shared_ptr<engine::Material> MeshWith(GameObject& go, std::shared_ptr<engine::Material> m) {
    go.AddComponent<engine::MeshRenderer>().setSharedMaterial(m);
    return m;
  }

  std::shared_ptr<GameObject> go = Object("target");
};

TEST_F(TweenComponentsTest, UVAnimWritesTheClipValuesOfEachType) {
  // The two-sided types write the value to one edge and 1 - value to the other: 0.25 and 0.75.
  const struct {
    ui::TweenUVAnim::eUVAnimType type;
    float left, right, down, up;  // after value = 0.25 on a material of zeros
  } cases[] = {
      {ui::TweenUVAnim::eUVAnimType::LeftTo, 0.25f, 0, 0, 0},
      {ui::TweenUVAnim::eUVAnimType::RightTo, 0, 0.25f, 0, 0},
      {ui::TweenUVAnim::eUVAnimType::LeftRightTo, 0.25f, 0.75f, 0, 0},
      {ui::TweenUVAnim::eUVAnimType::DownTo, 0, 0, 0.25f, 0},
      {ui::TweenUVAnim::eUVAnimType::UpTo, 0, 0, 0, 0.25f},
      {ui::TweenUVAnim::eUVAnimType::DownUpTo, 0, 0, 0.25f, 0.75f},
  };
  for (const auto& c : cases) {
    auto o = Object("clip");
    // A new material per case, so values left by the previous type cannot be mistaken for this
    // one's.
    auto m = MeshWith(*o, std::make_shared<engine::Material>("clip"));
    auto& t = o->AddComponent<ui::TweenUVAnim>();
    t.mUVAnimType = c.type;
    t.setValue(0.25f);
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_FLOAT_EQ(m->GetFloat("_clip_left_U"), c.left);
    EXPECT_FLOAT_EQ(m->GetFloat("_clip_right_U"), c.right);
    EXPECT_FLOAT_EQ(m->GetFloat("_clip_down_V"), c.down);
    EXPECT_FLOAT_EQ(m->GetFloat("_clip_up_V"), c.up);
    EXPECT_FLOAT_EQ(t.value(), 0.25f);
  }
}

TEST_F(TweenComponentsTest, UVAnimClipsEveryUserOfTheSharedMaterial) {
  auto shared = MeshWith(*go, std::make_shared<engine::Material>("shared"));
  auto other = Object("other");
  MeshWith(*other, shared);
  // Only the end value is passed; the start is read from the material at this moment.
  auto& t = ui::TweenUVAnim::Begin(*go, 1, 0.5f);  // from the current 0
  EXPECT_FLOAT_EQ(t.from, 0);
  // Halfway from 0 to 0.5 is 0.25, read through the other object, which holds the same material.
  t.Sample(0.5f, false);
  EXPECT_FLOAT_EQ(other->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetFloat(
                      "_clip_left_U"),
                  0.25f);
  // A factor of 2 counts as 1, so the value stops at 0.5.
  t.Sample(2, true);  // clamped
  EXPECT_FLOAT_EQ(shared->GetFloat("_clip_left_U"), 0.5f);
  // SetAttrVal writes by the type number given, whatever the tween's own type.
  EXPECT_TRUE(t.SetAttrVal(5, 0.1f));
  // Number 5 is DownUpTo, whose upper edge gets 1 - 0.1.
  EXPECT_FLOAT_EQ(shared->GetFloat("_clip_up_V"), 0.9f);
  // The types run from 0 to 5. Numbers outside that range are refused with false, and the tween's
  // own type stays as it was.
  EXPECT_FALSE(t.SetAttrVal(6, 0.1f));
  EXPECT_FALSE(t.SetAnimType(-1));
  EXPECT_EQ(t.mUVAnimType, ui::TweenUVAnim::eUVAnimType::LeftTo);
}

TEST_F(TweenComponentsTest, UVAnimWithoutMaterialReadsZeroAndWritesNothing) {
  auto& t = go->AddComponent<ui::TweenUVAnim>();
  // There is no renderer on this object, so the write has nowhere to go and value() falls back to
  // 0.
  t.setValue(0.7f);
  EXPECT_FLOAT_EQ(t.value(), 0);
}

TEST_F(TweenComponentsTest, NumberLabelShowsTheTruncatedNumber) {
  auto& label = go->AddComponent<uikit::UILabel>();
  auto& t = ui::TweenNumberLabel::Begin(*go, 1, 0, 10);
  EXPECT_EQ(label.text, "0");  // shown at once
  // Fractions are cut towards zero, not rounded or floored: 5.5 shows 5, and -4.5 shows -4. The
  // largest int becomes 2147483648 as a float, one more than an int can hold, so it needs limiting
  // before the conversion.
  const struct {
    int from, to;
    float f;
    const char* shown;
  } cases[] = {{0, 10, 0.55f, "5"},     {0, 10, 1, "10"}, {-10, 0, 0.55f, "-4"},
               {100, 0, 0.999f, "0"}, {7, 7, 0.3f, "7"},
               // Single precision rounds the ends of int beyond them: the ends are shown.
               {0, 2147483647, 1, "2147483647"}, {0, -2147483647 - 1, 1, "-2147483648"},
               {7, 7, 0.3f, "7"}};
  for (const auto& c : cases) {
    t.from = c.from;
    t.to = c.to;
    t.Sample(c.f, false);
    EXPECT_EQ(label.text, c.shown) << c.from << " " << c.to << " " << c.f;
  }
  // value() is read from the label's text, not from a stored number.
  EXPECT_EQ(t.value(), 7);
  // Text that is not a number as a whole gives 0, not the leading 12.
  label.text = "12 apples";
  EXPECT_EQ(t.value(), 0);
}

TEST_F(TweenComponentsTest, TargetsAreFoundWhenTheTweenIsAdded) {
  // Added before their targets: they keep none and leave everything alone.
  auto& number = go->AddComponent<ui::TweenNumberLabel>();
  // None of the three has a target yet. The label and the line renderer added below come too late
  // to be picked up.
  auto& line = go->AddComponent<ui::TweenLineRenderer>();
  auto& anchor = go->AddComponent<ui::TweenPositionAnchor>();
  auto& label = go->AddComponent<uikit::UILabel>();
  label.text = "3";
  auto& renderer = go->AddComponent<engine::LineRenderer>();
  renderer.setPositionCount(1);
  number.to = 9;
  number.Sample(1, true);
  // Each end value differs from what the target holds, so a late write would show in the checks
  // below.
  line.to = {1, 2, 3};
  line.Sample(1, true);
  anchor.to = {1, 1, 1, 1};
  anchor.Sample(1, true);
  EXPECT_EQ(label.text, "3");
  EXPECT_EQ(number.value(), 0);
  EXPECT_EQ(renderer.GetPosition(0), Vector3{});
  EXPECT_EQ(anchor.value(), Vector4{});
}

TEST_F(TweenComponentsTest, LineRendererMovesOnePointUnclamped) {
  auto& line = go->AddComponent<engine::LineRenderer>();
  line.setPositionCount(3);
  auto& t = ui::TweenLineRenderer::Begin(*go, 1, 2, {0, 0, 0}, {10, 0, 0});
  // The third argument of Begin() picks the point of the line that moves; the other points stay
  // where they are.
  EXPECT_EQ(t.posIndex, 2);
  EXPECT_EQ(line.GetPosition(2), (Vector3{0, 0, 0}));
  t.Sample(0.5f, false);
  EXPECT_FLOAT_EQ(line.GetPosition(2).x, 5);
  EXPECT_FLOAT_EQ(line.GetPosition(1).x, 0);
}

TEST_F(TweenComponentsTest, PositionAnchorMovesTheRelativeAnchors) {
  auto& sprite = go->AddComponent<uikit::UISprite>();
  // Set to a mode other than the one expected below, so the check proves that Begin() changes it.
  sprite.updateAnchors = uikit::UIRect::AnchorUpdate::OnEnable;
  // The four components stand for left, right, bottom and top, in that order.
  auto& t = ui::TweenPositionAnchor::Begin(*go, 1, {0, 1, 0, 1}, {0.5f, 0.5f, 0.25f, 0.75f});
  EXPECT_EQ(sprite.updateAnchors, uikit::UIRect::AnchorUpdate::OnUpdate);
  EXPECT_FLOAT_EQ(sprite.rightAnchor.relative, 1);
  t.Sample(0.5f, false);
  // Each side runs on its own: halfway, left goes from 0 to 0.25, right from 1 to 0.75, bottom
  // from 0 to 0.125, and top from 1 to 0.875.
  EXPECT_FLOAT_EQ(sprite.leftAnchor.relative, 0.25f);
  EXPECT_FLOAT_EQ(sprite.rightAnchor.relative, 0.75f);
  EXPECT_FLOAT_EQ(sprite.bottomAnchor.relative, 0.125f);
  EXPECT_FLOAT_EQ(sprite.topAnchor.relative, 0.875f);
  EXPECT_EQ(t.value(), (Vector4{0.25f, 0.75f, 0.125f, 0.875f}));
}

TEST_F(TweenComponentsTest, Rotation360TurnsPastAFullTurn) {
  auto& t = go->AddComponent<ui::TweenRotation360>();
  t.from = {0, 0, 0};
  // 720 degrees is the same orientation as 0, so blending the two rotations would not move at all.
  // The tween has to blend the angles and build the rotation from the result.
  t.to = {0, 0, 720};
  // The angles are the factor times 720: 90, 180, 450, 630 and 720. 450 points the same way as 90,
  // and 630 the same way as 270.
  const struct {
    float f;
    Vector3 right;  // where the object's x axis points
  } cases[] = {{0.125f, {0, 1, 0}}, {0.25f, {-1, 0, 0}}, {0.625f, {0, 1, 0}},
               {0.875f, {0, -1, 0}}, {1, {1, 0, 0}}};
  for (const auto& c : cases) {
    t.Sample(c.f, false);
    const Vector3 r = go->transform().localRotation() * Vector3{1, 0, 0};
    EXPECT_NEAR(r.x, c.right.x, 1e-4f) << c.f;
    EXPECT_NEAR(r.y, c.right.y, 1e-4f) << c.f;
  }
  // Over a played tween the angle keeps growing: sampled every 1/8, each step turns 90 degrees.
  ui::TweenRotation360& played = t;
  played.Sample(0, false);
  Vector3 previous = go->transform().localRotation() * Vector3{1, 0, 0};
  for (int i = 1; i <= 8; ++i) {
    played.Sample(i / 8.0f, false);
    const Vector3 now = go->transform().localRotation() * Vector3{1, 0, 0};
    // A dot product of 0 means a quarter turn between samples. It does not tell the direction,
    // which the table above settles.
    EXPECT_NEAR(Vector3::Dot(previous, now), 0, 1e-4f) << i;
    previous = now;
  }
}

TEST_F(TweenComponentsTest, SpriteAlphaKeepsItsOwnValue) {
  auto& sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite.color = Color(0.2f, 0.4f, 0.6f, 1);
  auto& t = ui::TweenSpriteAlpha::Begin(*go, 1, 0);
  // From 1 towards 0, a quarter of the way: 0.75. The colour parts of the sprite stay as they
  // were.
  t.Sample(0.25f, false);
  EXPECT_FLOAT_EQ(t.curAlpha, 0.75f);
  EXPECT_EQ(sprite.color, Color(0.2f, 0.4f, 0.6f, 0.75f));
  // Changed behind the tween's back: value() still answers with the alpha the tween holds.
  sprite.color.a = 0.1f;  // never read back
  EXPECT_FLOAT_EQ(t.value(), 0.75f);
  t.SetEndToCurrentValue();
  EXPECT_FLOAT_EQ(t.to, 0.75f);
  // The 0.1 has been overwritten with the held value by now, although Sample() was not called
  // again.
  EXPECT_FLOAT_EQ(sprite.color.a, 0.75f);
}

TEST_F(TweenComponentsTest, SpriteRenderAlphaWithoutBeginFadesOutTheFirstRendererBelow) {
  auto child = Object("child", go.get());
  auto& sprite = child->AddComponent<engine::SpriteRenderer>();
  sprite.color = Color(1, 0, 0, 1);
  // Neither a duration nor end values are set, so this relies on the defaults: a fade from 1 to 0
  // within one second.
  auto& t = go->AddComponent<ui::TweenSpriteRenderAlpha>();
  EXPECT_EQ(t.cachedRender(), &sprite);
  // This frame only starts the tween and its 0.1 s does not count, which is why the next 0.5 s
  // leaves the alpha at 0.5 and not 0.4.
  Frame(0.1);  // starts
  Frame(0.5);
  EXPECT_NEAR(sprite.color.a, 0.5f, 1e-4f);
  Frame(0.6);
  EXPECT_FLOAT_EQ(sprite.color.a, 0);
  EXPECT_FLOAT_EQ(sprite.color.r, 1);
  // A finished tween disables itself.
  EXPECT_FALSE(t.enabled());
}

TEST_F(TweenComponentsTest, MeshColorTintsItsOwnMaterialCopy) {
  auto shared = std::make_shared<engine::Material>("shared");
  MeshWith(*go, shared);
  auto other = Object("other");
  MeshWith(*other, shared);
  // The tint goes to the renderer's own material, unlike TweenUVAnim, which writes to the shared
  // one.
  auto& t = go->AddComponent<ui::TweenMeshColor>();
  t.from = Color::White;
  t.to = Color(0, 0, 0, 0);
  t.Sample(0.5f, false);
  EXPECT_EQ(t.value(), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(shared->color, Color::White);  // the other renderer is untouched
  EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->material()->color, t.value());
  // Applies the end colour directly, without sampling.
  t.SetCurrentValueToEnd();
  EXPECT_EQ(t.value(), Color(0, 0, 0, 0));

  auto bare = Object("bare");
  auto& none = bare->AddComponent<ui::TweenMeshColor>();
  // No renderer here: the write is dropped, and reading gives black instead of failing.
  none.setValue(Color::White);
  EXPECT_EQ(none.value(), Color::Black);
}

TEST_F(TweenComponentsTest, MeshColorBeginStartsTheToolkitColourTween) {
  MeshWith(*go, std::make_shared<engine::Material>("m"));
  // Begin() returns a uikit::TweenColor and leaves no TweenMeshColor on the object, so looking for
  // the latter afterwards finds nothing. The start colour is taken from the material, white here.
  uikit::TweenColor& t = ui::TweenMeshColor::Begin(*go, 1, Color(1, 0, 0, 1));
  EXPECT_EQ(go->GetComponent<ui::TweenMeshColor>(), nullptr);
  EXPECT_EQ(t.from, Color::White);
  t.Sample(1, true);
  EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->material()->color, Color(1, 0, 0, 1));
}

TEST_F(TweenComponentsTest, BeginWithoutDurationEndsAtOnce) {
  auto& label = go->AddComponent<uikit::UILabel>();
  auto& line = go->AddComponent<engine::LineRenderer>();
  line.setPositionCount(1);
  auto& sprite = go->AddComponent<engine::SpriteRenderer>();
  MeshWith(*go, std::make_shared<engine::Material>("m"));

  // The end value has to be in place when Begin() returns, as no frame runs before the checks. The
  // tween comes back already disabled.
  EXPECT_FALSE(ui::TweenNumberLabel::Begin(*go, 0, 1, 42).enabled());
  EXPECT_EQ(label.text, "42");
  EXPECT_FALSE(ui::TweenLineRenderer::Begin(*go, 0, 0, {}, {1, 2, 3}).enabled());
  EXPECT_EQ(line.GetPosition(0), (Vector3{1, 2, 3}));
  // A negative duration is treated like 0.
  EXPECT_FALSE(ui::TweenPositionAnchor::Begin(*go, -1, {}, {1, 1, 1, 1}).enabled());
  // The label is the only widget on this object, so its anchors are the ones moved.
  EXPECT_FLOAT_EQ(label.leftAnchor.relative, 1);
  EXPECT_FALSE(ui::TweenSpriteAlpha::Begin(*go, 0, 0.3f).enabled());
  EXPECT_FLOAT_EQ(sprite.color.a, 0.3f);
  EXPECT_FALSE(ui::TweenSpriteRenderAlpha::Begin(*go, 0, 0.6f).enabled());
  EXPECT_FLOAT_EQ(sprite.color.a, 0.6f);
  auto& uv = ui::TweenUVAnim::Begin(*go, 0, 0.4f);
  EXPECT_FALSE(uv.enabled());
  EXPECT_FLOAT_EQ(uv.value(), 0.4f);
  // The finished tweens must not write anything again in later frames.
  Frames(2);
  EXPECT_EQ(label.text, "42");
}

TEST_F(TweenComponentsTest, CommonTwColorTweensMeshRenderersBeforeSprites) {
  auto mesh = Object("mesh", go.get());
  MeshWith(*mesh, std::make_shared<engine::Material>("m"));
  auto s1 = Object("s1", go.get());
  s1->AddComponent<engine::SpriteRenderer>();
  // Placed below the mesh object, so the sprite renderers are found at two depths and must be
  // passed over at both.
  auto s2 = Object("s2", mesh.get());
  s2->AddComponent<engine::SpriteRenderer>();
  auto& common = go->AddComponent<ui::CommonTwColor>();
  common.SetTwCol(Color::White, Color(0, 0, 1, 1), 2);
  const auto tweens = common.GetTwCol();
  // A single mesh renderer in the tree is enough to leave out both sprites.
  ASSERT_EQ(tweens.size(), 1u);
  EXPECT_EQ(&tweens[0]->gameObject(), mesh.get());
  EXPECT_EQ(tweens[0]->style, uikit::UITweener::Style::Loop);
  EXPECT_FLOAT_EQ(tweens[0]->duration, 2);
  EXPECT_TRUE(tweens[0]->enabled());
  EXPECT_EQ(s1->GetComponent<uikit::TweenColor>(), nullptr);
  // The same tweens come back, so asking again does not add more.
  EXPECT_EQ(common.GetTwCol(), tweens);  // kept
  common.EnableTW(false);
  EXPECT_FALSE(tweens[0]->enabled());
  common.EnableTW(true);
  EXPECT_TRUE(tweens[0]->enabled());
  // Stops the tweens it had started on the other objects.
  common.Destroy();
  EXPECT_FALSE(tweens[0]->enabled());

  // Without mesh renderers, every sprite renderer gets one.
  auto sprites = Object("sprites");
  Object("a", sprites.get())->AddComponent<engine::SpriteRenderer>();
  Object("b", sprites.get())->AddComponent<engine::SpriteRenderer>();
  // GetTwCol() creates the tweens itself when SetTwCol() has not been called.
  EXPECT_EQ(sprites->AddComponent<ui::CommonTwColor>().GetTwCol().size(), 2u);
}

TEST_F(TweenComponentsTest, WidgetAlphaAnimHoldsTheWidgetAlpha) {
  auto& widget = go->AddComponent<uikit::UISprite>();
  auto& anim = go->AddComponent<ui::WidgetAlphaAnim>();
  // alpha is a plain field: setting it does nothing until the next frame copies it to the widget.
  anim.alpha = 1;
  Frame();
  anim.alpha = 0.25f;
  // Still the old value, as no frame has run since the change.
  EXPECT_FLOAT_EQ(widget.alpha(), 1);
  Frame();
  EXPECT_FLOAT_EQ(widget.alpha(), 0.25f);
}

TEST_F(TweenComponentsTest, RegisteredTypesTakeTheirFields) {
  ui::RegisterComponents(engine().registry());
  auto* c = go->AddComponent("TweenUVAnim");
  ASSERT_NE(c, nullptr);
  // A cast to a reference throws if the registry made another type, so a wrong registration fails
  // here.
  auto& uv = dynamic_cast<ui::TweenUVAnim&>(*c);
  // Numbers select the enum values: 2 is LeftRightTo, and style 1 is Loop.
  engine().registry().Configure(uv, {{"mUVAnimType", 2}, {"from", 0.5}, {"style", 1}});
  EXPECT_EQ(uv.mUVAnimType, ui::TweenUVAnim::eUVAnimType::LeftRightTo);
  EXPECT_FLOAT_EQ(uv.from, 0.5f);
  EXPECT_EQ(uv.style, uikit::UITweener::Style::Loop);
  engine().registry().Configure(uv, {{"mUVAnimType", 9}});  // logged, skipped
  EXPECT_EQ(uv.mUVAnimType, ui::TweenUVAnim::eUVAnimType::LeftRightTo);
  // The object has no renderer or widget, so each of these types also has to accept being added
  // without a target.
  for (const char* name : {"TweenMeshColor", "TweenRotation360", "TweenSpriteAlpha",
                           "TweenSpriteRenderAlpha", "TweenLineRenderer", "TweenNumberLabel",
                           "TweenPositionAnchor", "CommonTwColor", "WidgetAlphaAnim"})
    EXPECT_NE(go->AddComponent(name), nullptr) << name;
}

}  // namespace
