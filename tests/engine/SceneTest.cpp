/*
 * Runs scenes, templates, links, transforms, layers and component singletons against a real engine
 * and a temporary resource folder. Tests either write JSON files under that folder and load them
 * by name, or hand parsed JSON straight to a template, then look at the built tree and at the
 * errors a LogCapture collected. Faulty input is expected to cost as little as possible: a bad
 * value is logged and the rest is built, while a document that can't be used gives null. Component
 * types must be registered with the engine before a template can name them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "Journal.h"
#include "LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonValues.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectCopy.h"
#include "engine/scene/TemplatePlan.h"
#include "engine/scene/Templates.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace fs = std::filesystem;

// Gives each test an engine whose builtin resources come from a folder of its own. The process id
// in the folder name keeps test processes running side by side apart, and the destructor empties
// the place for the next test.
class Scenes : public testsupport::EngineFixture {
 protected:
  Scenes() {
    root_ = fs::temp_directory_path() / ("velhost-builtin-" + std::to_string(::getpid()));
    // Both folders must exist before Write is used, as an ofstream creates files but no
    // directories.
    fs::create_directories(root_ / "Prefabs");
    fs::create_directories(root_ / "Scenes");
    engine().builtin() = engine::BuiltinResources(root_.string());
    // Lets templates name JournalComponent and set its member under the key "field"; without it
    // the type would be logged as unknown.
    engine().registry().Register<testsupport::JournalComponent>().Field(
        "field", &testsupport::JournalComponent::field);
  }
  ~Scenes() override { fs::remove_all(root_); }
  // Takes a path relative to root_. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before a test loads it.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_;
};

// Objects under a root moved by DontDestroyOnLoad outlive the load of B, while inA, which the
// builder of A made, goes with its scene.
TEST_F(Scenes, SurvivingObjectsStayAcrossASceneLoad) {
  engine().scenes().RegisterBuilder("A", [](engine::Engine& e) { GameObject::Create(e, "inA"); });
  engine().scenes().RegisterBuilder("B", [](engine::Engine& e) { GameObject::Create(e, "inB"); });
  ASSERT_TRUE(engine().scenes().LoadSceneNow("A"));
  auto keeper = GameObject::Create(engine(), "keeper");
  auto keptChild = GameObject::Create(engine(), "kid", keeper.get());
  engine().scenes().DontDestroyOnLoad(*keptChild);  // moves the whole root
  // A Ref turns false once its object is destroyed, which lets the test watch inA without keeping
  // it alive.
  engine::Ref<GameObject> inA(engine().scenes().Find("inA"));
  std::vector<std::string> loaded;
  // Added after A was loaded, so the list ends up with B alone.
  engine().scenes().AddLoadedHandler([&](const std::string& n) { loaded.push_back(n); });

  engine().scenes().LoadScene("B");
  EXPECT_TRUE(inA) << "the load waits for the end of the frame";
  Frame();
  EXPECT_FALSE(inA);
  EXPECT_NE(engine().scenes().Find("keeper/kid"), nullptr);
  EXPECT_NE(engine().scenes().Find("inB"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"B"});
  EXPECT_EQ(engine().scenes().activeScene().name(), "B");
  EXPECT_EQ(keeper->sceneName(), "DontDestroyOnLoad");
}

// The name is looked up before anything is torn down: a failed load returns false, logs the name
// and leaves the objects in place.
TEST_F(Scenes, UnknownSceneKeepsTheCurrentOne) {
  testsupport::LogCapture log;
  auto go = GameObject::Create(engine(), "stay");
  EXPECT_FALSE(engine().scenes().LoadSceneNow("Nowhere"));
  EXPECT_FALSE(go->destroyed());
  EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(Scenes, SceneDocumentBuildsObjects) {
  Write("Scenes/Doc.scene.json",
        R"({"objects": [{"name": "root", "children": [{"name": "leaf", "layer": "UI"}]}]})");
  // No builder is registered as "Doc", so the scene comes from Scenes/Doc.scene.json. Its layer is
  // given by name, and "UI" becomes number 5.
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Doc"));
  GameObject* leaf = engine().scenes().Find("root/leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->layer(), 5);
}

// Covers a whole document at once. The unregistered type "Missing" costs one log line; the
// component before it and the children after it are still built.
TEST_F(Scenes, TemplateInstantiatesTreeWithComponentsAndFields) {
  Write("Prefabs/Panel.prefab.json", R"({
    "name": "Panel", "layer": 5, "tag": "Finish",
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "JournalComponent", "fields": {"field": "configured"}},
                   {"type": "Missing"}],
    "children": [{"name": "Hidden", "active": false}, {"name": "Label"}]
  })");
  testsupport::LogCapture log;
  auto parent = GameObject::Create(engine(), "UIRoot");
  auto panel = engine::Templates::Instantiate(engine(), "Prefabs/Panel", parent.get());
  ASSERT_NE(panel, nullptr);
  // Instantiating by path adds "(Clone)" to the document's name. Building from a TemplateAsset, as
  // further down, keeps the name as written.
  EXPECT_EQ(panel->name(), "Panel(Clone)");
  EXPECT_EQ(panel->transform().parent(), &parent->transform());
  EXPECT_EQ(panel->tag(), "Finish");
  EXPECT_EQ(panel->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 90, 1e-3);
  auto* c = panel->GetComponent<testsupport::JournalComponent>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->field, "configured");
  ASSERT_EQ(panel->transform().childCount(), 2);
  // Children keep the order of the document, so index 0 is Hidden.
  EXPECT_FALSE(panel->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("Missing"));
  EXPECT_EQ(engine::Templates::Instantiate(engine(), "Prefabs/None"), nullptr);
}

// Holds the three kinds of link field; notes what its links held when it woke.
struct Linker : engine::Component {
  static constexpr std::string_view kTypeName = "Linker";
  engine::Ref<GameObject> target;
  engine::Ref<testsupport::JournalComponent> journal;
  std::vector<engine::Ref<GameObject>> many;
  // A plain pointer copied during Awake. It is compared by address, to tell a link that was
  // already set from one filled in afterwards.
  GameObject* targetAtAwake = nullptr;
  void Awake() override { targetAtAwake = target.get(); }
};

// Paths start at the object that holds the component. From Panel, "Body/Icon" goes down two levels
// and "." is Panel itself; from Body, "../Title" goes up to Panel and down to its other child.
// Each link that fails is logged with its field, component and path, and the other links are still
// set.
TEST_F(Scenes, TemplateLinksNameObjectsAndComponentsByPathOnceTheTreeIsBuilt) {
  engine().registry()
      .Register<Linker>()
      .Link("target", &Linker::target)
      .Link("journal", &Linker::journal)
      .Link("many", &Linker::many);
  Write("Prefabs/Linked.prefab.json", R"({
    "name": "Panel",
    "components": [{"type": "Linker", "fields": {
        "target": "Body/Icon", "journal": "Body", "many": [".", "Body/Icon", "Nowhere"]}}],
    "children": [
      {"name": "Body", "components": [{"type": "JournalComponent"},
        {"type": "Linker", "fields": {"target": "../Title", "journal": "Icon", "many": "Icon"}}],
       "children": [{"name": "Icon"}]},
      {"name": "Title", "active": false}]
  })");
  testsupport::LogCapture log;
  auto panel = engine::Templates::Instantiate(engine(), "Prefabs/Linked");
  ASSERT_NE(panel, nullptr);
  // These references are good as long as panel is held, since it owns the tree they point into.
  GameObject& body = panel->transform().Find("Body")->gameObject();
  GameObject& icon = panel->transform().Find("Body/Icon")->gameObject();
  GameObject& title = panel->transform().Find("Title")->gameObject();

  const auto* top = panel->GetComponent<Linker>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->target.get(), &icon);
  EXPECT_EQ(top->targetAtAwake, &icon) << "links are set before the tree wakes";
  // A link to a component names the object by path; the type of the field picks the component on
  // it.
  EXPECT_EQ(top->journal.get(), body.GetComponent<testsupport::JournalComponent>());
  ASSERT_EQ(top->many.size(), 2u) << "the path that leads nowhere is left out";
  EXPECT_EQ(top->many[0].get(), panel.get());
  EXPECT_EQ(top->many[1].get(), &icon);
  const auto* inner = body.GetComponent<Linker>();
  EXPECT_EQ(inner->target.get(), &title) << "an inactive sibling through ..";
  EXPECT_FALSE(inner->journal) << "Icon has no JournalComponent";
  EXPECT_TRUE(inner->many.empty()) << "a list takes an array";
  EXPECT_TRUE(log.Contains("link many of component Linker on Panel to \"Nowhere\": no object there"));
  EXPECT_TRUE(log.Contains("link journal of component Linker on Body to \"Icon\": the object has no JournalComponent"));
  EXPECT_TRUE(log.Contains("bad value for field many of component Linker: expected an array of object paths"));

  // A copy links into its own tree.
  auto copy = engine::ObjectCopy::Copy(*panel, nullptr, false);
  // The target must be the copy's own Icon. A link carried over unchanged would still point into
  // panel's tree.
  EXPECT_EQ(copy->GetComponent<Linker>()->target.get(), &copy->transform().Find("Body/Icon")->gameObject());

  // Configured on a live object, a link is set at once.
  auto& live = title.AddComponent<Linker>();
  // From title, ".." is panel and "../Body" its sibling, so the same path rules hold outside a
  // template.
  engine().registry().Configure(live, {{"target", ".."}, {"many", nlohmann::json::array({"../Body"})}});
  EXPECT_EQ(live.target.get(), panel.get());
  ASSERT_EQ(live.many.size(), 1u);
  EXPECT_EQ(live.many[0].get(), &body);
}

// Stays unregistered while the loop in the next test runs, so that its name is first an error and
// then, once registered, a component.
struct LaterComponent : engine::Component {
  static constexpr std::string_view kTypeName = "Later";
};

// A template asset reads its document once per registry: every copy is built alike and logs
// the document's faults again, a type registered later is found, and another engine builds
// from its own registry.
TEST_F(Scenes, TemplateAssetCopiesAreAlikeAndFollowTheRegistry) {
  const engine::TemplateAsset asset(nlohmann::json::parse(R"({
    "name": "Card", "layer": "NoSuchLayer",
    "components": [{"type": "JournalComponent", "fields": {"field": "set", "nope": 1}},
                   {"type": "Later"}],
    "children": [{"name": "Face", "position": [1, 2, 3]}, 7]
  })"));
  testsupport::LogCapture log;
  // Counts the errors that contain the needle. The capture is not cleared between copies, so each
  // fault must be found once after the first copy and twice after the second.
  const auto count = [&log](const std::string& needle) {
    const auto errors = log.Errors();
    return std::count_if(errors.begin(), errors.end(),
                         [&](const std::string& e) { return e.find(needle) != std::string::npos; });
  };
  for (int copy = 1; copy <= 2; ++copy) {
    auto card = asset.Instantiate(engine());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "Card");
    ASSERT_EQ(card->transform().childCount(), 1) << "the node that is no object is left out";
    EXPECT_EQ(card->transform().GetChild(0)->localPosition(), Vector3(1, 2, 3));
    auto* journal = card->GetComponent<testsupport::JournalComponent>();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->field, "set");
    EXPECT_EQ(card->GetComponent("Later"), nullptr);
    EXPECT_EQ(count("NoSuchLayer"), copy);
    EXPECT_EQ(count("unknown field nope"), copy);
    EXPECT_EQ(count("unknown component type \"Later\""), copy);
    EXPECT_EQ(count("template node is not an object"), copy);
  }
  // The asset has already been read against this registry twice, so finding Later now shows that
  // what it kept is renewed when a type is added.
  engine().registry().Register<LaterComponent>();
  EXPECT_NE(asset.Instantiate(engine())->GetComponent("Later"), nullptr);

  // This engine never had JournalComponent registered, so the object is built without it.
  engine::Engine other;
  auto bare = asset.Instantiate(other);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetComponent("JournalComponent"), nullptr) << "not registered there";
  // Goes back to the first engine to show that building for the other one did not spoil what the
  // asset holds for this one.
  EXPECT_EQ(asset.Instantiate(engine())->GetComponent<testsupport::JournalComponent>()->field,
            "set");
}

// A pack's template nested far deeper than any screen is refused whole, with one error, instead
// of overflowing the stack; one at the deepest allowed nesting still builds.
TEST_F(Scenes, TemplateNestedTooDeeplyIsRefused) {
  // Wraps an empty object in depth further ones, which makes depth + 1 levels: nested(2) is two
  // named nodes around "{}", three levels in all.
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return nlohmann::json::parse(text);
  };
  testsupport::LogCapture log;
  // The first depth is far past the limit; the second gives kMaxDepth + 1 levels, just one too
  // many. Both the asset and Build have to refuse them.
  for (const int depth : {100000, engine::TemplatePlan::kMaxDepth}) {
    const engine::TemplateAsset asset(nested(depth));
    EXPECT_EQ(asset.Instantiate(engine()), nullptr) << depth;
    EXPECT_EQ(engine::Templates::Build(engine(), nested(depth)), nullptr) << depth;
  }
  EXPECT_TRUE(log.Contains("template nested deeper than " +
                           std::to_string(engine::TemplatePlan::kMaxDepth) + " levels"));
  // One wrapper fewer gives exactly kMaxDepth levels, the most that is accepted.
  auto deepest = engine::Templates::Build(engine(), nested(engine::TemplatePlan::kMaxDepth - 1));
  ASSERT_NE(deepest, nullptr);
  // Starts at 1 for the root and adds one for each step down to a first child.
  int levels = 1;
  for (engine::Transform* t = &deepest->transform(); t->childCount() > 0; t = t->GetChild(0))
    ++levels;
  EXPECT_EQ(levels, engine::TemplatePlan::kMaxDepth);
}

// Holds a value set through Field rather than Link, so the test below also covers the error for an
// ordinary field.
struct Placed : engine::Component {
  static constexpr std::string_view kTypeName = "Placed";
  Vector3 at;
};

// A value of the wrong kind nested far down (or very long) is named in a short error, never
// written out whole: the rest of the template still builds.
TEST_F(Scenes, TemplateValuesNestedDeeplyAreNamedShortly) {
  engine().registry().Register<Linker>().Link("target", &Linker::target);
  engine().registry().Register<Placed>().Field("at", &Placed::at);
  // One value is 100000 arrays inside each other, the other a flat list with a single string of
  // 20000 letters. The first tries the depth of what an error prints, the second its length.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string longList = "[\"" + std::string(20000, 'a') + "\"]";
  for (const std::string& value : {deep, longList}) {
    // A new capture for each value, so that the count of errors below belongs to this value alone.
    testsupport::LogCapture log;
    // Puts the same bad value in five places: name, active, layer, the link target and the Vector3
    // field. That is where the five expected errors come from.
    auto built = engine::Templates::Build(engine(), nlohmann::json::parse(
        R"({"name": )" + value + R"(, "active": )" + value + R"(, "layer": )" + value +
        R"(, "components": [{"type": "Linker", "fields": {"target": )" + value +
        R"(}}, {"type": "Placed", "fields": {"at": )" + value + "}}]}"));
    ASSERT_NE(built, nullptr);
    // With no usable name in the document the object gets the default one.
    EXPECT_EQ(built->name(), "GameObject");
    // A bad field does not cost the component that has it: both are still added.
    EXPECT_EQ(built->components().size(), 2u);
    const auto errors = log.Errors();
    EXPECT_EQ(errors.size(), 5u);
    // The bound leaves room for the message and a short piece of the value, far below the 20000
    // letters of the list. On failure just the first 400 characters are shown, to keep the test
    // output readable too.
    for (const std::string& error : errors) EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    EXPECT_TRUE(log.Contains("template field name must be a string, got "));
  }
}

// Nothing is converted to fit: the number 7 is not taken as a name, nor "yes" or 0 as a truth
// value. The field keeps its default and its object is still built.
TEST_F(Scenes, TemplateValuesOfTheWrongKindAreLoggedAndTheRestBuilt) {
  testsupport::LogCapture log;
  auto built = engine::Templates::Build(engine(), nlohmann::json::parse(R"({
    "name": ["not", "text"], "active": "yes",
    "components": [{"type": {"JournalComponent": 1}}, {"type": "JournalComponent"}],
    "children": [{"name": 7}, {"name": "kept", "active": 0}]})"));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name(), "GameObject");
  EXPECT_TRUE(built->activeSelf());
  EXPECT_EQ(built->components().size(), 1u) << "the one well-typed component";
  // The child named 7 counts as well, as a bad name does not drop the node.
  ASSERT_EQ(built->transform().childCount(), 2);
  EXPECT_EQ(built->transform().GetChild(1)->gameObject().name(), "kept");
  // 0 is not read as false, so the child stays active.
  EXPECT_TRUE(built->transform().GetChild(1)->gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("template field name must be a string, got [\"not\",\"text\"]"));
  EXPECT_TRUE(log.Contains("template field active must be true or false, got \"yes\""));
  EXPECT_TRUE(log.Contains("template field type must be a string"));
}

// Two ways to get null, each with a message of its own: the first file is there but does not
// parse, the second path is refused because it climbs out of the resource folder.
TEST_F(Scenes, MalformedTemplateIsAnErrorNotACrash) {
  Write("Prefabs/Bad.prefab.json", "{ not json");
  testsupport::LogCapture log;
  EXPECT_EQ(engine::Templates::Instantiate(engine(), "Prefabs/Bad"), nullptr);
  EXPECT_EQ(engine::Templates::Instantiate(engine(), "../outside"), nullptr);
  EXPECT_TRUE(log.Contains("not valid JSON"));
  EXPECT_TRUE(log.Contains("refused"));
}

// Shows what the second argument of SetParent decides: true keeps the world position and works out
// a new local one, false keeps the local values and lets the world position follow.
TEST_F(Scenes, TransformHierarchyAndWorldPositions) {
  auto a = GameObject::Create(engine(), "a");
  auto b = GameObject::Create(engine(), "b");
  a->transform().setLocalPosition({10, 0, 0});
  a->transform().setLocalEulerAngles({0, 90, 0});
  b->transform().setLocalPosition({0, 0, 5});
  b->transform().SetParent(&a->transform(), true);
  // b keeps its place at (0, 0, 5) although its new parent stands at x = 10 and is turned.
  const Vector3 world = b->transform().position();
  EXPECT_NEAR(world.x, 0, 1e-4);
  EXPECT_NEAR(world.z, 5, 1e-4);
  b->transform().SetParent(&a->transform(), false);
  // One unit along a's turned z axis is one unit along world x, so 10 + 1 gives the 11 below.
  b->transform().setLocalPosition({0, 0, 1});
  EXPECT_NEAR(b->transform().position().x, 11, 1e-4);  // +z turned 90 degrees about y is +x
  EXPECT_EQ(a->transform().Find("b"), &b->transform());
  a->transform().SetParent(&b->transform());  // a cycle is refused
  EXPECT_EQ(a->transform().parent(), nullptr);
  // Without a parent b is a root again, and so is found by its bare name.
  b->transform().SetParent(nullptr);
  EXPECT_EQ(engine().scenes().Find("b"), b.get());
}

// Directions and points here are in world space. The parent's turn of 90 degrees about y brings +z
// to +x, which is the forward a child with no turn of its own starts with.
TEST_F(Scenes, ForwardAxisAndLookAt) {
  auto parent = GameObject::Create(engine(), "parent");
  parent->transform().setLocalEulerAngles({0, 90, 0});
  auto go = GameObject::Create(engine(), "looker", parent.get());
  // Sets the world position, from which the LookAt calls below measure their direction.
  go->transform().setPosition({1, 0, 0});
  const auto expectForward = [&](Vector3 expected, const char* after) {
    const Vector3 f = go->transform().forward();
    EXPECT_NEAR(f.x, expected.x, 1e-4) << after;
    EXPECT_NEAR(f.y, expected.y, 1e-4) << after;
    EXPECT_NEAR(f.z, expected.z, 1e-4) << after;
  };
  expectForward({1, 0, 0}, "turned with its parent");
  // The length does not matter: (0, 0, -2) comes back as the unit vector (0, 0, -1).
  go->transform().setForward({0, 0, -2});  // world direction, whatever the parent's turn
  expectForward({0, 0, -1}, "set");
  // From (1, 0, 0) to (1, 5, 0) is (0, 5, 0), straight up, so forward becomes (0, 1, 0).
  go->transform().LookAt({1, 5, 0});
  expectForward({0, 1, 0}, "looking up at a point");
  go->transform().LookAt({1, 0, 0});  // its own position: no way to face, nothing changes
  expectForward({0, 1, 0}, "looking at itself");
}

// World values are read after every change, so a value kept from an earlier read and not renewed
// would fail the next step. The changes are made on c, on its parent, on its grandparent and on a
// new parent.
TEST_F(Scenes, WorldValuesFollowEveryChangeAboveThemAfterBeingRead) {
  auto a = GameObject::Create(engine(), "a");
  auto b = GameObject::Create(engine(), "b", a.get());
  auto c = GameObject::Create(engine(), "c", b.get());
  auto other = GameObject::Create(engine(), "other");
  other->transform().setLocalPosition({0, 100, 0});
  c->transform().setLocalPosition({1, 0, 0});
  // Reads c's world position, then turns it back into c's own space, where it must be the origin.
  // That checks the inverse direction after the same change.
  const auto expectAt = [&](Vector3 expected, const char* after) {
    const Vector3 p = c->transform().position();
    EXPECT_NEAR(p.x, expected.x, 1e-4) << after;
    EXPECT_NEAR(p.y, expected.y, 1e-4) << after;
    EXPECT_NEAR(p.z, expected.z, 1e-4) << after;
    const Vector3 back = c->transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0, 1e-4) << after;
  };
  expectAt({1, 0, 0}, "start");
  a->transform().setLocalPosition({10, 0, 0});
  expectAt({11, 0, 0}, "moving the grandparent");
  // c's local x of 1 is doubled by its parent, so the position is 10 + 2 = 12.
  b->transform().setLocalScale({2, 2, 2});
  expectAt({12, 0, 0}, "scaling the parent");
  // The turn about z takes the offset (2, 0, 0) to (0, 2, 0), and a's own place at x = 10 is added
  // to it.
  a->transform().setLocalEulerAngles({0, 0, 90});
  expectAt({10, 2, 0}, "turning the grandparent");
  a->transform().Rotate({0, 0, -90});
  expectAt({12, 0, 0}, "rotating it back");
  // Keeping local values, b sits right on other at (0, 100, 0), and c lies 2 further along x
  // because b's scale still counts.
  b->transform().SetParent(&other->transform(), false);
  expectAt({2, 100, 0}, "a new parent");
  other->transform().setPosition({0, 50, 0});
  expectAt({2, 50, 0}, "setting the new parent's world position");
  b->transform().SetParent(nullptr, true);
  expectAt({2, 50, 0}, "to the root keeping the world position");
  c->transform().setPosition({0, 0, 0});
  expectAt({0, 0, 0}, "setting its own world position");
}

TEST_F(Scenes, LayerNamesAndFindWithTag) {
  EXPECT_EQ(engine::Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(engine::Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(engine::Layers::LayerToName(5), "UI");
  // An unknown name gives -1, which is no layer number.
  EXPECT_EQ(engine::Layers::NameToLayer("nothing"), -1);
  auto go = GameObject::Create(engine(), "player");
  go->setTag("Player");
  EXPECT_EQ(engine().scenes().FindWithTag("Player"), go.get());
  // An inactive object is passed over by the search, though it still exists and keeps its tag.
  go->SetActive(false);
  EXPECT_EQ(engine().scenes().FindWithTag("Player"), nullptr);
}

struct Service : engine::Component {
  static constexpr std::string_view kTypeName = "Service";
};

// Get makes the component on its first call and returns the same one after that, even across a
// scene load. Once its object is destroyed, the next Get makes another.
TEST_F(Scenes, ComponentSingletonIsCreatedOnceAndSurvives) {
  // The builder adds nothing, so the service is still there after the load because it survived and
  // not because the scene made it again.
  engine().scenes().RegisterBuilder("Next", [](engine::Engine&) {});
  Service& s = engine::ComponentSingleton<Service>::Get(engine());
  EXPECT_EQ(s.gameObject().name(), "Service");
  EXPECT_EQ(&engine::ComponentSingleton<Service>::Get(engine()), &s);
  engine().scenes().LoadScene("Next");
  Frame();
  EXPECT_FALSE(s.destroyed());
  EXPECT_EQ(&engine::ComponentSingleton<Service>::Get(engine()), &s);
  s.gameObject().Destroy();
  Service& again = engine::ComponentSingleton<Service>::Get(engine());
  EXPECT_NE(&again, &s);
}

}  // namespace
