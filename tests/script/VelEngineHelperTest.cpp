/*
 * Checks native helpers for child lookup, packed colours, log handling, static batching and
 * joining a JPEG with separate alpha values. The lookup and batching tests build small object
 * trees on an engine fixture and compare results by object identity; the others call the helpers
 * without an engine. Lookups come in two kinds: the Find functions return null on a miss, while
 * the Require functions throw an error that names the root. Several tests run a table of cases
 * through one loop, so a new case needs only a new row.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "script/HUDFPS.h"
#include "script/VelEngineHelper.h"

namespace {

using engine::GameObject;
using engine::LogType;
using script::VelEngineHelper;

// Two objects are named b, and only the one under d has the component. A search that picks the
// wrong b therefore gives a visibly different result.
class Lookups : public testsupport::EngineFixture {
 protected:
  // root ─ a ─ b ─ c
  //      └ d ─ b (with a frame-rate overlay)
  Lookups() {
    root = GameObject::Create(engine(), "root");
    a = GameObject::Create(engine(), "a", root.get());
    ab = GameObject::Create(engine(), "b", a.get());
    abc = GameObject::Create(engine(), "c", ab.get());
    d = GameObject::Create(engine(), "d", root.get());
    db = GameObject::Create(engine(), "b", d.get());
    hud = &db->AddComponent<script::HUDFPS>();
  }
  std::shared_ptr<GameObject> root, a, ab, abc, d, db;
  // Points to the component on `db` and does not own it.
  script::HUDFPS* hud = nullptr;
};

TEST_F(Lookups, FindChildByPathListAndDepthFirst) {
  using Names = std::vector<std::string>;
  // Each part of the path must name a direct child of the object reached so far.
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), "a/b"), ab.get());
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), "d/b"), db.get());
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), "b"), nullptr) << "not a direct child";
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), "x"), nullptr);
  EXPECT_EQ(VelEngineHelper::FindChild(nullptr, "a"), nullptr);
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), Names{"a", "b", "c"}), abc.get());
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), Names{"a", "x", "c"}), nullptr);
  // With no names to follow, the walk ends where it began, at the root.
  EXPECT_EQ(VelEngineHelper::FindChild(root.get(), Names{}), root.get());
  EXPECT_EQ(VelEngineHelper::FindChildRecursively(root.get(), "b"), ab.get()) << "child order";
  // The recursive search tests the starting object itself before its descendants.
  EXPECT_EQ(VelEngineHelper::FindChildRecursively(root.get(), "root"), root.get());
  EXPECT_EQ(VelEngineHelper::FindChildRecursively(d.get(), "b"), db.get());
  // Names are compared with case.
  EXPECT_EQ(VelEngineHelper::FindChildRecursively(root.get(), "B"), nullptr);

  EXPECT_EQ(VelEngineHelper::FindChild<script::HUDFPS>(root.get(), "d/b"), hud);
  EXPECT_EQ(VelEngineHelper::FindChild<script::HUDFPS>(root.get(), "a/b"), nullptr);
  EXPECT_EQ(VelEngineHelper::FindChildComponent<script::HUDFPS>(root.get(), Names{"d", "b"}), hud);
  EXPECT_EQ(VelEngineHelper::FindChildComponentRecursively<script::HUDFPS>(d.get(), "b"), hud);
  // The name alone decides where the search stops: it takes the b under a, finds no component
  // there, and does not go on to the b under d.
  EXPECT_EQ(VelEngineHelper::FindChildComponentRecursively<script::HUDFPS>(root.get(), "b"),
            nullptr)
      << "the first b found has none";
}

TEST_F(Lookups, RequireChildNamesWhatIsMissing) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(&VelEngineHelper::RequireChild(*root, "a/b/c"), abc.get());
  EXPECT_EQ(&VelEngineHelper::RequireChild<script::HUDFPS>(*root, "d/b"), hud);
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // The wording depends on the overload. A path is quoted whole, a plain list is not quoted, and a
  // list with a component type gives its last name. That last form is the same whether the child
  // is missing, as with x, or exists without the component, as with a, b.
  const std::vector<Case> cases = {
      {[&] { VelEngineHelper::RequireChild(*root, "a/x"); },
       "Child with name a/x not found in root"},
      {[&] {
         VelEngineHelper::RequireChild(*root, Names{"a", "x"});
       },
       "Child not found in root"},
      {[&] {
         VelEngineHelper::RequireChild<script::HUDFPS>(*root, Names{"a", "b"});
       },
       "Component with type HUDFPS (last child name: b) not found in root"},
      {[&] { VelEngineHelper::RequireChild<script::HUDFPS>(*root, Names{"x"}); },
       "Component with type HUDFPS (last child name: x) not found in root"},
      {[&] { VelEngineHelper::RequireChild<script::HUDFPS>(*a, "b"); },
       "Component with child name b and type HUDFPS not found in a"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call did not throw; the failure is recorded and the loop goes on to
      // the next case.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(VelEngineHelper, ColourPacking) {
  struct Case {
    std::uint32_t packed;
    engine::Color32 color;
    const char* hex;
  };
  // The packed form holds alpha in the top byte, then red, green and blue: 0x01020304 gives alpha
  // 1, red 2, green 3, blue 4. The hex string leaves alpha out, uses lower case and keeps leading
  // zeros.
  const std::vector<Case> cases = {
      {0x80FF4020, {0xFF, 0x40, 0x20, 0x80}, "ff4020"},
      {0x00000000, {0, 0, 0, 0}, "000000"},
      {0xFFFFFFFF, {255, 255, 255, 255}, "ffffff"},
      {0x01020304, {2, 3, 4, 1}, "020304"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelEngineHelper::GetAlpha(c.packed), c.color.a);
    EXPECT_EQ(VelEngineHelper::GetRed(c.packed), c.color.r);
    EXPECT_EQ(VelEngineHelper::GetGreen(c.packed), c.color.g);
    EXPECT_EQ(VelEngineHelper::GetBlue(c.packed), c.color.b);
    EXPECT_EQ(VelEngineHelper::UInt32ToColor32(c.packed), c.color);
    EXPECT_TRUE(VelEngineHelper::Color32Equal(c.color, c.color.r, c.color.g, c.color.b, c.color.a));
    // Flipping the lowest bit changes alpha by one and stays within a byte, even for 0 and 255.
    EXPECT_FALSE(
        VelEngineHelper::Color32Equal(c.color, c.color.r, c.color.g, c.color.b, c.color.a ^ 1));
    EXPECT_EQ(VelEngineHelper::RGBHexString(c.color), c.hex);
  }
  // The y part, 100, is left out: the square root of 9 + 16 is 5.
  EXPECT_FLOAT_EQ(VelEngineHelper::GetMagnitudeH({3, 100, 4}), 5);
}

TEST(VelEngineHelper, LogHandlerChain) {
  testsupport::LogCapture capture;
  // Both handlers hold a reference to this vector, so they must be unregistered before the test
  // returns.
  std::vector<std::string> seen;
  const int first =
      VelEngineHelper::RegisterLogCallback([&](std::string_view m, std::string_view, LogType) {
        seen.push_back("1:" + std::string(m));
      });
  const int second =
      VelEngineHelper::RegisterLogCallback([&](std::string_view m, std::string_view, LogType) {
        seen.push_back("2:" + std::string(m));
      });
  engine::Log::Info("x");
  VelEngineHelper::UnregisterLogCallback(first);
  engine::Log::Info("y");
  VelEngineHelper::UnregisterLogCallback(second);
  VelEngineHelper::UnregisterLogCallback(second);  // already gone: nothing
  engine::Log::Info("z");
  // x reaches both handlers in the order they were registered, y only the second, and z neither.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:x", "2:x", "2:y"}));
}

TEST(VelEngineHelper, TerrainShaderErrorsAreWarnings) {
  struct Case {
    const char* text;
    LogType type;
    LogType result;
  };
  // A message is lowered only if its type is Error and it begins with the sentence. Further text
  // after it is accepted, but a leading space prevents the match, and the types Exception and Info
  // pass through unchanged.
  const std::vector<Case> cases = {
      {"Unable to find shaders used for the terrain engine.", LogType::Error, LogType::Warning},
      {"Unable to find shaders used for the terrain engine. Please include...", LogType::Error,
       LogType::Warning},
      {"Unable to find shaders used for the terrain engine.", LogType::Exception,
       LogType::Exception},
      {"Unable to find shaders used for the terrain engine.", LogType::Info, LogType::Info},
      {" Unable to find shaders used for the terrain engine.", LogType::Error, LogType::Error},
      {"other", LogType::Error, LogType::Error},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelEngineHelper::PreprocessLog(c.text, "", c.type), c.result);
}

class Batching : public testsupport::EngineFixture {
 protected:
  // Every renderer gets a Material instance of its own, even for equal names, so objects can only
  // be grouped by material name here. A null name makes an object without a renderer.
  std::shared_ptr<GameObject> Add(const char* name, GameObject* parent, const char* material) {
    auto object = GameObject::Create(engine(), name, parent);
    if (material != nullptr) {
      object->AddComponent<engine::MeshRenderer>().setSharedMaterial(
          std::make_shared<engine::Material>(material));
    }
    return object;
  }
  static std::string Children(GameObject& object) {
    std::string names;
    for (const auto& child : object.children()) names += (names.empty() ? "" : " ") + child->name();
    return names;
  }
};

TEST_F(Batching, GroupsByMaterialNameUnderBatchObjects) {
  auto root = Add("root", nullptr, "stone");
  // The offsets of root and c make d's local position differ from its world position, so moving d
  // to another parent would shift it if only the local value were kept.
  root->transform().setLocalPosition({100, 0, 0});
  auto a = Add("a", root.get(), "stone");
  auto b = Add("b", root.get(), "grass");
  auto c = Add("c", root.get(), "stone");
  auto d = Add("d", c.get(), "grass");
  auto e = Add("e", root.get(), nullptr);
  auto f = Add("f", root.get(), "wood");
  auto g = Add("g", root.get(), "stone");
  g->SetActive(false);
  c->transform().setLocalPosition({1, 2, 3});
  // Must be read before batching, which gives d a new parent.
  const engine::Vector3 dWorld = d->transform().position();

  VelEngineHelper::StaticBatching(*root);

  // Left in place are e without a renderer, f as the only wood object, and the inactive g. The
  // batch objects follow them, stone first because a is met before b.
  EXPECT_EQ(Children(*root), "e f g Batch0 Batch1");
  GameObject& stone = *root->children()[3];
  GameObject& grass = *root->children()[4];
  EXPECT_EQ(Children(stone), "a c");
  EXPECT_EQ(Children(grass), "b d");
  EXPECT_EQ(Children(*c), "") << "d moved out of c into its group";
  const auto material = [](const std::shared_ptr<GameObject>& o) {
    return o->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  };
  EXPECT_EQ(material(c), material(a)) << "shares the first one's material";
  EXPECT_EQ(material(d), material(b));
  EXPECT_NE(material(g), material(a)) << "an inactive object is left alone";
  EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->staticBatchRoot(), &stone);
  EXPECT_EQ(d->GetComponent<engine::MeshRenderer>()->staticBatchRoot(), &grass);
  EXPECT_FALSE(f->GetComponent<engine::MeshRenderer>()->isPartOfStaticBatch()) << "alone";
  // The root has a stone renderer too, but it is not drawn into the stone group.
  EXPECT_FALSE(root->GetComponent<engine::MeshRenderer>()->isPartOfStaticBatch());
  EXPECT_EQ(d->transform().position(), dWorld) << "world positions are kept";
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> out;
  // The encoder may hand over its output in several pieces, so the callback appends each one.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                      static_cast<std::uint8_t*>(data) + size);
      },
      &out, width, height, 3, rgb.data(), 100);
  return out;
}

TEST(VelEngineHelper, AlphaTextureFromAJpeg) {
  // 4 x 2, one grey level throughout, so that lossy coding keeps every pixel close.
  const std::vector<std::uint8_t> rgb(4 * 2 * 3, 128);
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(4, 2, rgb);
  // One alpha value for each of the 4 x 2 pixels.
  const std::vector<std::uint8_t> alpha = {0, 10, 20, 30, 40, 50, 60, 255};

  const auto texture = VelEngineHelper::GenAlphaTexFromJPG(jpeg, alpha);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 2);
  ASSERT_EQ(texture->format(), engine::Texture2D::Format::RGBA32);
  // A pixel takes four bytes, with red at i * 4 and alpha at i * 4 + 3. The colour went through
  // JPEG and needs a tolerance; alpha did not, so it must match exactly and in the same order.
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    EXPECT_NEAR(texture->pixels()[i * 4], 128, 3);
    EXPECT_EQ(texture->pixels()[i * 4 + 3], alpha[i]) << i;
  }

  testsupport::LogCapture capture;
  const std::vector<std::uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
  // Seven alpha values do not fit eight pixels, so there is no texture.
  EXPECT_EQ(VelEngineHelper::GenAlphaTexFromJPG(jpeg, std::vector<std::uint8_t>(7, 1)), nullptr);
  EXPECT_EQ(VelEngineHelper::GenAlphaTexFromJPG(jpeg, {}), nullptr);
  EXPECT_EQ(VelEngineHelper::GenAlphaTexFromJPG({}, alpha), nullptr);
  // Must come before the undecodable input below: a wrong alpha count or empty data gives null
  // without an error in the log, and that input adds one.
  EXPECT_TRUE(capture.Errors().empty());
  EXPECT_EQ(VelEngineHelper::GenAlphaTexFromJPG(garbage, alpha), nullptr);
  EXPECT_EQ(capture.Errors().size(), 1u) << "a JPEG that does not decode is logged";
}

}  // namespace
