// Template fields that name assets (materials, textures, sprites) and describe meshes, set from a
// real pack through the engine's asset finder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TestZip.h"
#include "engine/core/EngineComponents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetLookup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace {

using namespace engine;
using enginetest::MakeZip;
using enginetest::ReadData;
using enginetest::ToBytes;

// One pack "fx", found by name; any other pack is not loaded.
class AssetFieldsTest : public testsupport::EngineFixture {
 protected:
  // The component types have to be registered before a template can name them. The log capture is
  // a member and so exists before this body runs, which means errors logged during setup would be
  // seen by the tests.
  AssetFieldsTest() {
    RegisterEngineComponents(engine().registry());
    RegisterRenderComponents(engine().registry());
    std::string error;
    // The misspelled material does not keep the pack from opening; it is reported when something
    // loads it.
    pack_ = AssetBundle::LoadFromMemory(
        MakeZip({{"Assets/red.png", ReadData("resources/red.png")},
                 {"Assets/clip.mat.json",
                  ToBytes(R"({"shader": "Custom/UVClip", "floats": {"_clip_left_U": 0.5},
                              "textures": {"_MainTex": {"pack": "fx", "asset": "Assets/red.png"}}})")},
                 {"Assets/typo.mat.json", ToBytes(R"({"shadr": "Custom/UVClip"})")},
                 {"Assets/a.txt", ToBytes("text")}}),
        "fx", error);
    EXPECT_TRUE(pack_) << error;
    // The finder holds a pointer to this fixture, so it can only be used while the fixture lives.
    engine().Service<AssetLookup>().SetFinder(
        [this](const std::string& pack, const std::string& asset, std::string& why) {
          if (pack != "fx") {
            why = "pack " + pack + " is not loaded";
            // Spelled out as a typed pointer because the lambda has no declared return type, and
            // both returns must give the same one.
            return std::shared_ptr<Asset>();
          }
          // When the pack lacks the asset this returns null and leaves the reason unset. The
          // message "pack fx has no asset" that a test below expects is therefore not worded here.
          return pack_->LoadAsset(asset);
        });
  }

  // Builds one object with one component configured by `fields`.
  std::shared_ptr<GameObject> Build(const std::string& type, const std::string& fields) {
    // The type is placed between quotes, but the fields are pasted in as they are and must be a
    // complete JSON object. Each object is called "o", which the naming check for materials relies
    // on.
    return Templates::Build(engine(), nlohmann::json::parse(R"({"name": "o", "components": [
        {"type": ")" + type + R"(", "fields": )" + fields + "}]}"));
  }

  std::shared_ptr<AssetBundle> pack_;
  testsupport::LogCapture log_;
};

TEST_F(AssetFieldsTest, NamedAndDescribedMaterialsMeshesAndSprites) {
  // Two objects naming one .mat.json share its one material, textures found in the pack.
  auto a = Build("MeshRenderer", R"({"sharedMaterial": {"pack": "fx", "asset": "Assets/clip.mat.json"}})");
  auto b = Build("MeshRenderer", R"({"sharedMaterial": {"pack": "fx", "asset": "Assets/clip.mat.json"}})");
  // A reference into the component of a, which stays valid because a is held to the end of the
  // test.
  const auto& shared = a->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(shared);
  // Compares the pointers, not the contents: both renderers hold the very same material.
  EXPECT_EQ(shared, b->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(shared->shader, "Custom/UVClip");
  EXPECT_FLOAT_EQ(shared->GetFloat("_clip_left_U"), 0.5f);
  ASSERT_TRUE(shared->GetTexture("_MainTex"));
  EXPECT_GT(shared->GetTexture("_MainTex")->width(), 0);
  // A material described in place is the object's own.
  auto c = Build("SpriteRenderer", R"({"sharedMaterial": {"name": "tint", "color": [1, 0, 0]},
                                       "sprite": {"pack": "fx", "asset": "Assets/red.png"}})");
  const auto* sprite = c->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite->sharedMaterial);
  EXPECT_EQ(sprite->sharedMaterial->name(), "tint");
  EXPECT_FLOAT_EQ(sprite->sharedMaterial->color.g, 0.0f);
  // The template gives only three color components, and the missing alpha becomes 1.
  EXPECT_FLOAT_EQ(sprite->sharedMaterial->color.a, 1.0f);
  ASSERT_TRUE(sprite->sprite);
  // With no pivot given, it sits in the middle and is measured in pixels: 2 for an image 4 pixels
  // wide.
  EXPECT_FLOAT_EQ(sprite->sprite->pivot().x, sprite->sprite->rect().width / 2);
  // Unnamed, it is named after its object (so that copies of one template batch together).
  auto e = Build("MeshRenderer", R"({"sharedMaterial": {"shader": "Unlit/Texture"}})");
  EXPECT_EQ(e->GetComponent<MeshRenderer>()->sharedMaterial()->name(), "o");
  auto d = Build("MeshFilter", R"({"mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
                                            "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 2, 1]}})");
  const auto& mesh = d->GetComponent<MeshFilter>()->mesh;
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertices.size(), 3u);
  // The indices keep the order they were written in, which decides the way the triangle faces.
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1}));
  // The streamed part is evaluated only if the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// A value that names nothing usable is logged with the reason and leaves the field empty.
TEST_F(AssetFieldsTest, BadValuesAreLoggedAndLeaveTheFieldEmpty) {
  // Each case pairs a component and its fields with a piece of the expected message. The mesh
  // cases break one rule each: index 1 with a single vertex, where only 0 is valid; two uv entries
  // for one vertex; and a vertex of two numbers instead of three.
  const struct {
    const char* type;
    const char* fields;
    const char* logged;
  } cases[] = {
      {"MeshRenderer", R"({"sharedMaterial": {"pack": "ui", "asset": "Assets/clip.mat.json"}})",
       "sharedMaterial of component MeshRenderer: pack ui is not loaded"},
      {"MeshRenderer", R"({"sharedMaterial": {"pack": "fx", "asset": "Assets/none.mat.json"}})",
       "pack fx has no asset Assets/none.mat.json"},
      {"MeshRenderer", R"({"sharedMaterial": {"pack": "fx", "asset": "Assets/a.txt"}})",
       "Assets/a.txt is not a material"},
      {"MeshRenderer", R"({"sharedMaterial": {"pack": "fx", "asset": "Assets/typo.mat.json"}})",
       "unknown member \"shadr\" of a material"},
      {"MeshRenderer", R"({"sharedMaterial": {"floats": {"_x": "one"}}})",
       "floats._x: expected a number"},
      {"MeshRenderer", R"({"sharedMaterial": {"textures": {"_MainTex": {"pack": "fx",
                                                                       "asset": "Assets/a.txt"}}}})",
       "textures._MainTex: Assets/a.txt is not an image"},
      {"MeshRenderer", R"({"sharedMaterial": "Assets/clip.mat.json"})", "a material is an object"},
      {"SpriteRenderer", R"({"sprite": {"pack": "fx"}})", "expected {\"pack\": name, \"asset\": name}"},
      {"MeshFilter", R"({"mesh": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]}})",
       "triangles: 1 is no vertex index"},
      {"MeshFilter", R"({"mesh": {"vertices": [[0, 0, 0]], "uv": [[0, 0], [1, 1]]}})",
       "uv and colors give one entry per vertex"},
      {"MeshFilter", R"({"mesh": {"vertices": [[0, 0]]}})", "vertices: expected an array of 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // Forgets the errors of the case before, so that the count below belongs to this one.
    log_.Clear();
    auto o = Build(c.type, c.fields);
    // Exactly one error: a fault nested inside a material, such as a texture that is not an image,
    // is not reported again for the field around it.
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find(c.logged), std::string::npos) << log_.Errors()[0];
    // The object is still built with its component in spite of the bad value. It has just one
    // component, so a single one of these three lookups finds something and the others are
    // skipped.
    if (auto* r = o->GetComponent<MeshRenderer>()) EXPECT_FALSE(r->sharedMaterial());
    if (auto* s = o->GetComponent<SpriteRenderer>()) EXPECT_FALSE(s->sprite);
    if (auto* f = o->GetComponent<MeshFilter>()) EXPECT_FALSE(f->mesh);
  }
}

}  // namespace
