/*
 * Drives an engine frame by frame and compares the callbacks its components receive with an
 * expected sequence of strings. The fixture owns one journal that the components write into, and
 * Take() empties it, so each comparison covers just the calls since the previous one. Helper
 * components change the scene from inside their own callbacks, to pin down what the rest of that
 * frame does. The later tests also cover shutdown, message dispatch and creating components by
 * name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineFixture.h"
#include "Journal.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::GameObject;
using testsupport::JournalComponent;
using Strings = std::vector<std::string>;

class ComponentLifecycle : public testsupport::EngineFixture {
 protected:
  // Passes the journal's address, so components added to different objects write into one list and
  // their relative order can be compared.
  JournalComponent& Add(GameObject& go, const std::string& tag) {
    return go.AddComponent<JournalComponent>(&journal, tag);
  }
  // Shuts down here because the journal, a member of this class, is gone by the time the base
  // destructor runs, and shutdown still makes components write OnDisable and OnDestroy into it.
  ~ComponentLifecycle() override { engine().Shutdown(); }
  // Returns the calls so far and leaves the list empty. Calling it without using the result
  // discards the entries made by setup.
  Strings Take() { return std::exchange(journal, {}); }
  Strings journal;
};

TEST_F(ComponentLifecycle, AwakeAndEnableOnAddStartBeforeFirstUpdate) {
  auto go = GameObject::Create(engine(), "a");
  Add(*go, "a");
  EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate"}));
}

TEST_F(ComponentLifecycle, StartsOfAFrameRunBeforeAnyUpdateInCreationOrder) {
  auto a = GameObject::Create(engine(), "a");
  auto b = GameObject::Create(engine(), "b");
  // b's component is added first although object a was created first. The expected b-before-a
  // order therefore shows that components run in their own creation order, not in that of their
  // objects.
  Add(*b, "b");
  Add(*a, "a");
  Take();
  Frame();
  EXPECT_EQ(Take(), (Strings{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate",
                             "a.LateUpdate"}));
}

// Adds a journaling component to its own object during its first Update. The flag keeps later
// frames from adding another.
struct Spawner : engine::Component {
  static constexpr std::string_view kTypeName = "Spawner";
  Strings* journal = nullptr;
  bool spawned = false;
  void Update() override {
    if (!spawned) {
      spawned = true;
      gameObject().AddComponent<JournalComponent>(journal, "late");
    }
  }
};

TEST_F(ComponentLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto go = GameObject::Create(engine(), "s");
  go->AddComponent<Spawner>().journal = &journal;
  Frame();
  // Awake and OnEnable come at once from AddComponent, but the new component gets no Start, Update
  // or LateUpdate in the frame that created it.
  EXPECT_EQ(Take(), (Strings{"late.Awake", "late.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(ComponentLifecycle, InactiveObjectsGetNoFrameCallsAndWakeWhenActivated) {
  auto parent = GameObject::Create(engine(), "p");
  auto child = GameObject::Create(engine(), "c", parent.get());
  parent->SetActive(false);
  // The child itself was never deactivated; its inactive parent alone is enough to hold back
  // Awake.
  Add(*child, "c");
  EXPECT_TRUE(Take().empty()) << "no Awake while the hierarchy is inactive";
  Frames(2);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"c.Awake", "c.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"c.Start", "c.Update", "c.LateUpdate"}));
  child->SetActive(false);
  EXPECT_EQ(Take(), (Strings{"c.OnDisable"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(ComponentLifecycle, DisabledComponentSkipsFrameCalls) {
  auto go = GameObject::Create(engine(), "a");
  auto& c = Add(*go, "a");
  // Disabled after Awake and OnEnable but before the first frame, so Start is still owed. It must
  // come once the component is enabled again, ahead of its first Update.
  c.setEnabled(false);
  Take();
  Frame();
  EXPECT_TRUE(Take().empty());
  c.setEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// In its first Update, component "m" (the middle of three) acts on one of the three; the
// frame's remaining calls follow the new states, nobody is called twice or skipped wrongly.
struct Meddler : engine::Component {
  static constexpr std::string_view kTypeName = "Meddler";
  std::function<void()> act;
  Strings* journal = nullptr;
  void Update() override {
    journal->push_back("m.Update");
    // Empties act before calling it, so the action runs in one frame and the following frame shows
    // the settled state.
    if (act) std::exchange(act, nullptr)();
  }
  void LateUpdate() override { journal->push_back("m.LateUpdate"); }
};

TEST_F(ComponentLifecycle, ChangesDuringAPhaseTakeEffectAtOnceInCreationOrder) {
  struct Case {
    const char* name;
    std::function<void(JournalComponent& a, Meddler& m, JournalComponent& b)> act;
    Strings frame1;  // after the Starts
    Strings frame2;
  };
  const std::vector<Case> cases = {
      {"disables the later one",
       [](auto&, auto&, auto& b) { b.setEnabled(false); },
       {"a.Update", "m.Update", "b.OnDisable", "a.LateUpdate", "m.LateUpdate"},
       {"a.Update", "m.Update", "a.LateUpdate", "m.LateUpdate"}},
      {"disables and re-enables the earlier one",
       [](auto& a, auto&, auto&) {
         // a has already had its Update in this phase, so returning must not earn it a second one,
         // yet it still takes its first place in the late phase.
         a.setEnabled(false);
         a.setEnabled(true);
       },
       {"a.Update", "m.Update", "a.OnDisable", "a.OnEnable", "b.Update", "a.LateUpdate", "m.LateUpdate",
        "b.LateUpdate"},
       {"a.Update", "m.Update", "b.Update", "a.LateUpdate", "m.LateUpdate", "b.LateUpdate"}},
      {"disables and re-enables itself",
       [](auto&, auto& m, auto&) {
         // m's own switch leaves no trace in the journal, because Meddler writes nothing from
         // OnDisable or OnEnable.
         m.setEnabled(false);
         m.setEnabled(true);
       },
       {"a.Update", "m.Update", "b.Update", "a.LateUpdate", "m.LateUpdate", "b.LateUpdate"},
       {"a.Update", "m.Update", "b.Update", "a.LateUpdate", "m.LateUpdate", "b.LateUpdate"}},
      {"disables itself and the earlier one",
       [](auto& a, auto& m, auto&) {
         // Both have had their Update, and both must now miss this frame's LateUpdate. b, which
         // comes after them, must not be skipped when they drop out.
         m.setEnabled(false);
         a.setEnabled(false);
       },
       {"a.Update", "m.Update", "a.OnDisable", "b.Update", "b.LateUpdate"},
       {"b.Update", "b.LateUpdate"}},
      {"destroys the later one",
       [](auto&, auto&, auto& b) { b.gameObject().Destroy(); },
       {"a.Update", "m.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate", "m.LateUpdate"},
       {"a.Update", "m.Update", "a.LateUpdate", "m.LateUpdate"}},
  };
  for (const Case& c : cases) {
    auto oa = GameObject::Create(engine(), "a");
    auto om = GameObject::Create(engine(), "m");
    auto ob = GameObject::Create(engine(), "b");
    // The three are added in the order a, m, b, which puts the acting component in the middle,
    // with one neighbour already updated and one still to come.
    auto& a = Add(*oa, "a");
    auto& m = om->AddComponent<Meddler>();
    auto& b = Add(*ob, "b");
    // Must be set before the first frame, since Meddler writes through this pointer without
    // checking it for null.
    m.journal = &journal;
    // A disabled component re-enabled later keeps its place in creation order.
    b.setEnabled(false);
    // This frame starts a and m while b is off, and the next one starts b. Take() then drops all
    // of it, so no Start appears in frame1.
    Frame();
    b.setEnabled(true);
    Frame();
    Take();
    m.act = [&] { c.act(a, m, b); };
    Frame();
    EXPECT_EQ(Take(), c.frame1) << c.name;
    Frame();
    EXPECT_EQ(Take(), c.frame2) << c.name;
    oa->Destroy();
    om->Destroy();
    // In the last case the action has already destroyed this object, so this is a second Destroy
    // on it.
    ob->Destroy();
    Frame();
    Take();
  }
}

// Arranges in the late phase and disables itself, as the layouts do; re-enabled between frames.
struct OnRequest : engine::Component {
  static constexpr std::string_view kTypeName = "OnRequest";
  Strings* journal = nullptr;
  void LateUpdate() override {
    journal->push_back("r.LateUpdate");
    setEnabled(false);
  }
};

TEST_F(ComponentLifecycle, ComponentLeavingAndReturningBetweenFramesKeepsItsPlace) {
  auto oa = GameObject::Create(engine(), "a");
  auto orq = GameObject::Create(engine(), "r");
  auto ob = GameObject::Create(engine(), "b");
  auto& a = Add(*oa, "a");
  auto& r = orq->AddComponent<OnRequest>();
  r.journal = &journal;
  Add(*ob, "b");
  // The first LateUpdate disables r, so each pass of the loop below has to enable it again before
  // its frame.
  Frame();
  Take();
  const Strings everyFrame{"a.Update", "b.Update", "a.LateUpdate", "r.LateUpdate",
                           "b.LateUpdate"};
  for (int i = 0; i < 3; ++i) {
    r.setEnabled(true);
    Frame();
    EXPECT_EQ(Take(), everyFrame) << "frame " << i;
  }
  // Not asked: it stays out. Asked twice: called once.
  Frame();
  EXPECT_EQ(Take(), (Strings{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  r.setEnabled(true);
  r.setEnabled(false);
  r.setEnabled(true);
  Frame();
  EXPECT_EQ(Take(), everyFrame);
  // Another leaving for good while it is away: the lists close that gap, it keeps its place.
  a.setEnabled(false);
  // Drops a.OnDisable, which is written as soon as the component is switched off, without waiting
  // for a frame.
  Take();
  r.setEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"b.Update", "r.LateUpdate", "b.LateUpdate"}));
  // a returns before r, and both must land in their old places: a in front, r between a and b.
  a.setEnabled(true);
  r.setEnabled(true);
  Take();
  Frame();
  EXPECT_EQ(Take(), everyFrame);
}

TEST_F(ComponentLifecycle, DestroyedObjectIsUnreachableThroughHandles) {
  auto go = GameObject::Create(engine(), "a");
  auto child = GameObject::Create(engine(), "child", go.get());
  auto& c = Add(*child, "c");
  engine::Ref<GameObject> goRef(go);
  engine::Ref<JournalComponent> compRef(&c);
  engine::Ref<engine::Transform> transformRef(&child->transform());
  Frame();
  Take();
  // Takes the child and its component down immediately. go and child still hold the objects, so
  // the empty handles below reflect destruction, not freed memory.
  go->Destroy();
  EXPECT_EQ(Take(), (Strings{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(transformRef);
  // The raw pointer is not null here; the engine's comparison treats a destroyed object as equal
  // to null.
  EXPECT_TRUE(engine::EngineEquals(go.get(), nullptr));
  EXPECT_EQ(engine().scenes().Find("a"), nullptr);
  Frame();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(engine().componentCount(), 0u);
  // Freed as well: the handles stay empty.
  go.reset();
  child.reset();
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(goRef.get(), nullptr);
  EXPECT_EQ(goRef.lock(), nullptr);
}

// A journaling component that runs a hook when it is disabled or destroyed.
class HookComponent : public JournalComponent {
 public:
  HookComponent(std::vector<std::string>* journal, std::string tag)
      : JournalComponent(journal, std::move(tag)) {}
  std::function<void()> onDisable;
  std::function<void()> onDestroy;

 protected:
  void OnDisable() override {
    // Journals before running the hook, so whatever the hook causes is listed after this
    // component's own entry.
    JournalComponent::OnDisable();
    if (onDisable) std::exchange(onDisable, nullptr)();
  }
  void OnDestroy() override {
    JournalComponent::OnDestroy();
    if (onDestroy) std::exchange(onDestroy, nullptr)();
  }
};

// The walks over an object's components (deactivating, destroying) reach each component once,
// even when a call on the way destroys another component or tries to add one.
TEST_F(ComponentLifecycle, WalksOverAnObjectSurviveCallsThatChangeIt) {
  struct Case {
    const char* name;
    bool destroyObject;  // else deactivate it
    Strings want;
  };
  const Case cases[] = {
      // a destroys x, which was passed already: c must still be reached.
      {"deactivated", false, {"x.OnDisable", "a.OnDisable", "x.OnDestroy", "c.OnDisable"}},
      // a destroys c, which is still to come, and adds a component (refused).
      {"destroyed",
       true,
       {"x.OnDisable", "x.OnDestroy", "a.OnDisable", "a.OnDestroy", "c.OnDisable", "c.OnDestroy"}},
  };
  for (const Case& test : cases) {
    auto go = GameObject::Create(engine(), test.name);
    auto& x = Add(*go, "x");
    auto& a = go->AddComponent<HookComponent>(&journal, "a");
    auto& c = Add(*go, "c");
    Frame();
    Take();
    if (test.destroyObject) {
      // c must be disabled and destroyed once, although both this hook and the walk reach it. The
      // absence of any "late" entry shows that the added component never woke.
      a.onDestroy = [&] {
        c.Destroy();
        go->AddComponent<JournalComponent>(&journal, "late");
      };
      go->Destroy();
    } else {
      // x has already been disabled by the walk, so destroying it adds just x.OnDestroy, with no
      // second x.OnDisable.
      a.onDisable = [&] { x.Destroy(); };
      go->SetActive(false);
    }
    EXPECT_EQ(Take(), test.want) << test.name;
    if (!test.destroyObject) {
      // Of the three components, x was destroyed by the hook; a and c remain, inactive but still
      // attached.
      EXPECT_EQ(go->components().size(), 2u) << test.name;
      go->Destroy();
    }
    Frame();
    Take();
    EXPECT_EQ(engine().componentCount(), 0u) << test.name;
  }
}

TEST_F(ComponentLifecycle, PauseAndQuitReachActiveComponents) {
  auto go = GameObject::Create(engine(), "a");
  Add(*go, "a");
  auto off = GameObject::Create(engine(), "off");
  off->SetActive(false);
  Add(*off, "off");
  Frame();
  Take();
  input().Inject({.type = engine::InputEventType::Pause});
  Frame();
  // Compares the first entry alone: the pause must reach a before anything else this frame
  // journals. Take() discards the rest.
  EXPECT_EQ(Take().front(), "a.Pause");
  // The fixture's destructor calls Shutdown again afterwards, so it has to accept a second call.
  engine().Shutdown();
  // The inactive component never woke, so it gets no OnDestroy either.
  EXPECT_EQ(Take(), (Strings{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ComponentLifecycle, MessagesReachComponentsWithThatHandler) {
  auto go = GameObject::Create(engine(), "bridge");
  auto& a = Add(*go, "a");
  auto& b = Add(*go, "b");
  std::string got;
  a.RegisterMessage("OnReply", [&](const engine::MessageArgs& args) {
    const std::string* text = engine::MessageArg<std::string>(args, 0);
    got += "a:" + (text != nullptr ? *text : "?");
    // MessageArg gives null for an argument that was not sent, so the one-argument message below
    // yields just "a:{}".
    if (const auto* sender = engine::MessageArg<engine::Ref<GameObject>>(args, 1))
      got += " from " + sender->get()->name();
    if (const double* n = engine::MessageArg<double>(args, 2)) got += " " + std::to_string(int(*n));
    // Argument 2 is the double 7.0, so asking for a string gives null although it is there. The
    // size check tells this apart from a missing argument.
    if (engine::MessageArg<std::string>(args, 2) == nullptr && args.size() > 2) got += " (typed)";
  });
  b.RegisterMessage("Other", [&](const engine::MessageArgs&) { got += "wrong"; });
  EXPECT_TRUE(go->SendMessage("OnReply", "{}"));
  // Sending reports false when no component on the object has a handler of that name.
  EXPECT_FALSE(go->SendMessage("Missing"));
  EXPECT_EQ(got, "a:{}");
  got.clear();
  EXPECT_TRUE(go->SendMessage("OnReply", {std::string("x"), engine::Ref<GameObject>(go.get()), 7.0}));
  EXPECT_EQ(got, "a:x from bridge 7 (typed)");
}

TEST_F(ComponentLifecycle, RegistryCreatesByNameAndSetsFields) {
  engine().registry().Register<JournalComponent>().Field("field", &JournalComponent::field);
  auto go = GameObject::Create(engine(), "a");
  // Creation by name passes no journal, so this component records nothing.
  engine::Component* c = go->AddComponent("JournalComponent");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(go->GetComponent("JournalComponent"), c);
  EXPECT_EQ(go->GetComponent<JournalComponent>(), c);
  engine().registry().Configure(*c, {{"field", "x"}});
  EXPECT_EQ(static_cast<JournalComponent*>(c)->field, "x");
  // An unregistered name yields null.
  EXPECT_EQ(go->AddComponent("Nope"), nullptr);
}

}  // namespace
