/*
 * Checks that ObjectCopy clones a live object tree: components and their registered fields,
 * children, active and enabled states, and references. Copying depends on the engine's component
 * registry, so the fixture's constructor registers the UI components and the wake probe before any
 * test builds a tree. References to something inside the copied tree must point to its counterpart
 * in the copy, while those to outside objects stay as they are. The probe shows that Awake runs
 * only when fields and children are in place, and not at all for an inactive copy.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "UIFixture.h"
#include "engine/scene/ObjectCopy.h"
#include "engine/scene/Templates.h"
#include "uikit/UIInput.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UILabel.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UIToggle.h"

namespace {

// Not registered: a copy cannot make one.
class Unregistered : public engine::Component {
 public:
  // The name that the warning about a component left out is expected to contain.
  static constexpr std::string_view kTypeName = "Unregistered";
};

// Counts wake-ups and records what the object looked like when it woke.
class WakeProbe : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "WakeProbe";
  // The only registered field, so the only one of the three expected to be carried over.
  int mark = 0;
  // Starts at a value that no test sets as a mark, so -1 still there means that Awake has not run.
  int markAtAwake = -1;
  bool childThereAtAwake = false;

 protected:
  void Awake() override {
    markAtAwake = mark;
    childThereAtAwake = transform().Find("inner") != nullptr;
  }
};

class ObjectCopyTest : public uitest::UIFixture {
 protected:
  ObjectCopyTest() {
    uikit::RegisterComponents(engine().registry());
    engine().registry().Register<WakeProbe>().Field("mark", &WakeProbe::mark);
  }
  // The path must lead to an existing descendant, because the result of Find is used without a
  // check.
  static engine::GameObject& Child(engine::GameObject& o, const char* path) {
    return o.transform().Find(path)->gameObject();
  }
};

TEST_F(ObjectCopyTest, AnObjectBuiltInCodeIsCopiedWithItsComponentsAndInnerLinks) {
  auto& form = Widget("form", {10, 20, 0}, 300, 200);
  form.color = engine::Color::Red;
  auto& name = Widget("name", {0, 50, 0}, 200, 40, 2, &form.gameObject());
  auto& text = Widget<uikit::UILabel>("text", {}, 200, 40, 3, &name.gameObject());
  auto& input = name.gameObject().AddComponent<uikit::UIInput>();
  // A link from a component to a widget further down the same tree, which the copy must redirect
  // to its own label.
  input.label = engine::Ref<uikit::UILabel>(&text);
  input.Set("Ann", false);
  auto& fill = Widget("fill", {0, -50, 0}, 100, 10, 1, &form.gameObject());
  auto& bar = form.gameObject().AddComponent<uikit::UIProgressBar>();
  bar.foregroundWidget = engine::Ref<uikit::UIWidget>(&fill);
  bar.Set(0.4f, false);
  // One anchor inside the copied tree, one outside it.
  auto& outside = Widget("outside", {}, 10, 10);
  fill.leftAnchor.target = engine::Ref<engine::Transform>(&name.transform());
  fill.rightAnchor.target = engine::Ref<engine::Transform>(&outside.transform());
  auto& hidden = Widget("hidden", {}, 5, 5, 0, &form.gameObject());
  hidden.gameObject().SetActive(false);
  text.setEnabled(false);
  Frame();

  // With the last argument false the copy keeps its local position under the new parent; the next
  // test passes true and keeps the world position.
  auto copy = engine::ObjectCopy::Copy(form.gameObject(), root.get(), false);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "form");
  EXPECT_EQ(copy->transform().parent(), &root->transform());
  EXPECT_EQ(copy->transform().localPosition(), (engine::Vector3{10, 20, 0}));
  EXPECT_EQ(copy->layer(), kUILayer);
  auto* formCopy = copy->GetComponent<uikit::UISprite>();
  ASSERT_NE(formCopy, nullptr);
  EXPECT_NE(formCopy, &form);
  EXPECT_EQ(formCopy->width, 300);
  EXPECT_EQ(formCopy->color, engine::Color::Red);
  // The collider's size must come through as well as the widget's own width and height.
  EXPECT_EQ(copy->GetComponent<engine::BoxCollider>()->size(), (engine::Vector3{300, 200, 0}));

  auto& nameCopy = Child(*copy, "name");
  auto* inputCopy = nameCopy.GetComponent<uikit::UIInput>();
  EXPECT_EQ(inputCopy->value(), "Ann");
  ASSERT_NE(inputCopy->resolvedLabel(), nullptr);
  // Comparing with the label found in the copy's own tree proves the link was redirected; a link
  // still aimed at the source's label would fail here.
  EXPECT_EQ(inputCopy->resolvedLabel(), Child(nameCopy, "text").GetComponent<uikit::UILabel>());
  EXPECT_FALSE(inputCopy->resolvedLabel()->enabled());
  auto* barCopy = copy->GetComponent<uikit::UIProgressBar>();
  EXPECT_FLOAT_EQ(barCopy->value(), 0.4f);
  auto* fillCopy = Child(*copy, "fill").GetComponent<uikit::UISprite>();
  EXPECT_EQ(barCopy->foreground(), fillCopy);
  // The two anchors show both rules: name lies inside the form, so the target becomes its copy,
  // while outside keeps its identity.
  EXPECT_EQ(fillCopy->leftAnchor.target.get(), &nameCopy.transform());
  EXPECT_EQ(fillCopy->rightAnchor.target.get(), &outside.transform());
  // Inactive children are copied too, and stay inactive without affecting their siblings.
  EXPECT_FALSE(Child(*copy, "hidden").activeSelf());
  EXPECT_TRUE(nameCopy.activeInHierarchy());

  // The two are independent.
  inputCopy->Set("Bob", false);
  EXPECT_EQ(input.value(), "Ann");
  EXPECT_EQ(name.transform().childCount(), 1);
}

TEST_F(ObjectCopyTest, TheCopyWakesOnceCompleteAndLeavesOutUnregisteredTypes) {
  // Set up before the copy is made, so that the warning is caught.
  testsupport::LogCapture log;
  auto source = engine::GameObject::Create(engine(), "probe", root.get());
  auto& probe = source->AddComponent<WakeProbe>();
  probe.mark = 7;
  source->AddComponent<Unregistered>();
  engine::GameObject::Create(engine(), "inner", source.get());
  source->transform().setLocalPosition({1, 2, 3});
  auto parent = engine::GameObject::Create(engine(), "parent", root.get());
  parent->transform().setLocalPosition({100, 0, 0});

  // The new parent stands 100 to the right, so keeping the local position instead would shift the
  // copy away from this point.
  const engine::Vector3 world = source->transform().position();
  auto kept = engine::ObjectCopy::Copy(*source, parent.get(), true);
  auto* copied = kept->GetComponent<WakeProbe>();
  ASSERT_NE(copied, nullptr);
  // Seeing 7 inside Awake means that the fields were filled in before the component woke.
  EXPECT_EQ(copied->markAtAwake, 7);
  EXPECT_TRUE(copied->childThereAtAwake);
  EXPECT_EQ(kept->GetComponent<Unregistered>(), nullptr);
  EXPECT_TRUE(log.Contains("Object.Instantiate: component Unregistered of probe cannot be copied"));
  EXPECT_NEAR((kept->transform().position() - world).Magnitude(), 0, 1e-5);

  source->SetActive(false);
  // A null parent leaves the copy at the top level. It takes over the inactive state before
  // anything can wake, so the probe still reads -1.
  auto asleep = engine::ObjectCopy::Copy(*source, nullptr, false);
  EXPECT_FALSE(asleep->activeSelf());
  EXPECT_EQ(asleep->GetComponent<WakeProbe>()->markAtAwake, -1);
  EXPECT_EQ(asleep->transform().parent(), nullptr);
}

}  // namespace
