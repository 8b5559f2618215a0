/*
 * Builds zip archives in memory, opens them as asset bundles and checks what loads, what is
 * refused and with which logged reason. Opening checks the archive and the total its entries
 * unpack to, while a bad or oversized asset is found only when it is loaded. The limit tests work
 * on both sides of a cap: one byte short is refused, the exact amount loads. Log captures are set
 * up before the step whose messages they check. The asynchronous tests also need an engine, whose
 * frames complete the requests.
 */
#include <gtest/gtest.h>

#include "CraftedPack.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TestZip.h"
#include "engine/core/JsonDocument.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleCreateRequest.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/AssetBundleRequest.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/resources/MaterialAsset.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace engine;
using enginetest::Bytes;
using enginetest::MakeZip;
using enginetest::ReadData;
using enginetest::ToBytes;

// Returns null when the pack does not open. The reason is written on success too, replacing
// whatever an earlier call left there. The pack name "test" is what the log messages show.
std::shared_ptr<AssetBundle> Open(const Bytes& zip, std::string* reason = nullptr,
                                  const PackLimits& limits = {}) {
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(zip, "test", error, limits);
  if (reason) *reason = error;
  return bundle;
}

// One archive with an entry for each asset kind, a folder, an entry of no known kind and an image
// that does not decode. The last two do not stop the pack from opening; they fail when loaded.
std::shared_ptr<AssetBundle> Sample() {
  return Open(MakeZip({
      {"Assets/Lua/", {}},
      {"Assets/Lua/main.txt", ToBytes("\xEF\xBB\xBFprint(1)")},
      {"Assets/Data/1_items.CSV", ToBytes("a,b")},
      {"Assets/Data/x.csv", ToBytes("c")},
      {"Assets/a.lua", ToBytes("x")},
      {"Assets/a.json", ToBytes("{}")},
      {"Assets/a.bytes", Bytes{0, 1, 2}},
      {"Assets/Prefabs/panel.prefab.json", ToBytes(R"({"name": "Panel"})")},
      {"Assets/Mats/glow.mat.json", ToBytes(R"({"shader": "Unlit/Glow"})")},
      {"Assets/Arts/red.png", ReadData("resources/red.png")},
      {"Assets/Arts/green.jpg", ReadData("resources/green.jpg")},
      {"Assets/Sounds/tone.wav", ReadData("resources/tone.wav")},
      {"AssetBundleManifest", ToBytes(R"({"packs": {"a": {"allDependencies": ["b"]}}})")},
      {"Assets/readme.md", ToBytes("?")},
      {"Assets/Arts/broken.png", ToBytes("not an image")},
  }));
}

TEST(AssetBundleTest, AssetKindsFollowTheFileNames) {
  auto bundle = Sample();
  ASSERT_TRUE(bundle);
  // The upper-case .CSV entry shows that the extension's case does not matter.
  for (const char* name : {"Assets/Lua/main.txt", "Assets/Data/1_items.CSV", "Assets/Data/x.csv",
                           "Assets/a.lua", "Assets/a.json", "Assets/a.bytes"}) {
    EXPECT_TRUE(std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset(name))) << name;
  }
  auto text = std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset("Assets/Lua/main.txt"));
  EXPECT_EQ(text->text(), "print(1)");  // without the byte-order mark
  // The raw bytes keep the mark: 3 bytes of it plus 8 of print(1) make 11.
  EXPECT_EQ(text->bytes().size(), 11u);
  EXPECT_EQ(text->name(), "main");

  auto panel = std::dynamic_pointer_cast<TemplateAsset>(
      bundle->LoadAsset("Assets/Prefabs/panel.prefab.json"));
  ASSERT_TRUE(panel);
  // The asset's name comes from the file with both suffixes dropped, not from the "name" member
  // inside the document, which differs in case.
  EXPECT_EQ(panel->name(), "panel");
  EXPECT_EQ(panel->document()["name"], "Panel");
  auto glow =
      std::dynamic_pointer_cast<MaterialAsset>(bundle->LoadAsset("Assets/Mats/glow.mat.json"));
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->shader(), "Unlit/Glow");

  auto red = std::dynamic_pointer_cast<TextureAsset>(bundle->LoadAsset("Assets/Arts/red.png"));
  ASSERT_TRUE(red);
  EXPECT_EQ(red->width(), 4);
  EXPECT_EQ(red->height(), 2);
  // Pixels decode to four bytes each, so 4 x 2 x 4 = 32.
  EXPECT_EQ(red->decodedBytes(), 32u);
  // The first pixel is opaque red, in red, green, blue, alpha order.
  EXPECT_EQ(Bytes(red->Row(0).begin(), red->Row(0).begin() + 4), (Bytes{255, 0, 0, 255}));
  auto green = std::dynamic_pointer_cast<TextureAsset>(bundle->LoadAsset("Assets/Arts/green.jpg"));
  ASSERT_TRUE(green);
  EXPECT_EQ(green->width(), 3);
  EXPECT_EQ(green->height(), 5);
  EXPECT_GT(green->Row(0)[1], 200);  // green, within the codec's loss
  EXPECT_LT(green->Row(0)[0], 60);

  auto tone =
      std::dynamic_pointer_cast<AudioClipAsset>(bundle->LoadAsset("Assets/Sounds/tone.wav"));
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->channels(), 2);
  EXPECT_EQ(tone->frequency(), 8000);
  EXPECT_EQ(tone->bitsPerSample(), 16);
  EXPECT_EQ(tone->samples(), 3u);

  auto manifest =
      std::dynamic_pointer_cast<AssetBundleManifest>(bundle->LoadAsset("AssetBundleManifest"));
  // This entry has no extension; its whole name selects the kind.
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllDependencies("a"), std::vector<std::string>{"b"});
}

TEST(AssetBundleTest, MissingUnknownAndBrokenAssetsGiveNone) {
  testsupport::LogCapture log;
  auto bundle = Sample();
  EXPECT_FALSE(bundle->LoadAsset("Assets/none.txt"));
  EXPECT_TRUE(log.Errors().empty());  // a missing asset is the caller's to report
  EXPECT_FALSE(bundle->LoadAsset("Assets/readme.md"));
  EXPECT_FALSE(bundle->LoadAsset("Assets/Arts/broken.png"));
  // A copy of the errors so far, so the load as a sprite at the end has no part in the count. Two
  // are expected, in load order: the missing asset before them logged nothing.
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Assets/readme.md does not load: no asset kind"), std::string::npos);
  EXPECT_NE(errors[1].find("Assets/Arts/broken.png does not load: the image does not decode"),
            std::string::npos);
  // The entry exists but holds text, so asking for it as a sprite gives nothing.
  EXPECT_FALSE(bundle->LoadAsset("Assets/Lua/main.txt", AssetType::Sprite));
}

TEST(AssetBundleTest, ListsEntriesAndLoadsEachOnce) {
  auto bundle = Sample();
  const auto names = bundle->GetAllAssetNames();
  EXPECT_EQ(names.front(), "Assets/Lua/main.txt");  // archive order, folders left out
  // The sample has 15 entries and one is a folder. Entries that cannot load, such as the readme,
  // are listed as well.
  EXPECT_EQ(names.size(), 14u);
  EXPECT_TRUE(bundle->Contains("AssetBundleManifest"));
  EXPECT_FALSE(bundle->Contains("Assets/Lua/"));
  // Both calls give the same object, so callers share one loaded asset.
  EXPECT_EQ(bundle->LoadAsset("Assets/a.lua"), bundle->LoadAsset("Assets/a.lua"));

  auto sprite = std::dynamic_pointer_cast<SpriteAsset>(
      bundle->LoadAsset("Assets/Arts/red.png", AssetType::Sprite));
  ASSERT_TRUE(sprite);
  // A sprite wraps the pack's one texture for that image instead of decoding its own copy, and
  // here covers all of its 4 x 2 pixels.
  EXPECT_EQ(sprite->texture(), bundle->LoadAsset("Assets/Arts/red.png"));
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
  EXPECT_EQ(sprite->name(), "red");
}

TEST(AssetBundleTest, UnloadKeepsOrDestroysWhatWasLoaded) {
  testsupport::LogCapture log;
  // With false the loaded assets outlive the pack unharmed; with true they are marked destroyed.
  // In both rounds the pack itself is closed and lists nothing, even for an asset it had loaded
  // before.
  for (const bool destroy : {false, true}) {
    auto bundle = Sample();
    auto text = bundle->LoadAsset("Assets/a.lua");
    auto sprite = bundle->LoadAsset("Assets/Arts/red.png", AssetType::Sprite);
    bundle->Unload(destroy);
    EXPECT_TRUE(bundle->unloaded());
    EXPECT_EQ(text->destroyed(), destroy);
    EXPECT_EQ(sprite->destroyed(), destroy);
    // The shared pointer held here keeps the object in memory, so its text can still be read after
    // it is marked destroyed.
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(text)->text(), "x");  // memory stays
    EXPECT_FALSE(bundle->LoadAsset("Assets/a.lua"));
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  }
  EXPECT_TRUE(log.Contains("pack test is unloaded; Assets/a.lua is not loaded"));
}

TEST(AssetBundleTest, BytesThatAreNotAReadableArchiveOpenNothing) {
  // The 3000 equal characters give the entry compressed data that can be damaged without touching
  // the archive's structure.
  const Bytes zip = MakeZip({{"Assets/a.txt", ToBytes(std::string(3000, 'a'))}});
  Bytes flipped = zip;
  flipped[50] ^= 0xFF;  // inside the entry's compressed data
  // In order: no bytes, text that merely starts like a zip, an archive cut in half and so without
  // the directory at its end, and one that has lost its first ten bytes.
  const Bytes cases[] = {{},
                         ToBytes("PK not really"),
                         Bytes(zip.begin(), zip.begin() + zip.size() / 2),
                         Bytes(zip.begin() + 10, zip.end())};
  for (const Bytes& bytes : cases) {
    std::string reason;
    // The loop variable is a reference into the array, so the subtraction prints the index of the
    // failing case.
    EXPECT_FALSE(Open(bytes, &reason)) << &bytes - cases;
    EXPECT_NE(reason.find("not a zip archive"), std::string::npos) << reason;
  }
  testsupport::LogCapture log;
  auto damaged = Open(flipped);
  // The archive's directory is intact, so the pack opens; the damage shows only when the entry is
  // unpacked.
  ASSERT_TRUE(damaged);
  EXPECT_FALSE(damaged->LoadAsset("Assets/a.txt"));
  EXPECT_TRUE(log.Contains("Assets/a.txt does not load"));
}

TEST(AssetBundleTest, PacksThatUnpackOverTheCapDoNotOpen) {
  using testsupport::CraftedPack;
  constexpr std::uint32_t kGiB = 1u << 30;
  // A 4 MB bomb: four entries of 1 MiB each claiming 1 GiB, every one within the size an entry
  // may have and the ratio deflate can reach. Refused as it opens, before anything unpacks.
  std::vector<CraftedPack::Entry> bomb;
  // Each entry claims 1 GiB from 1 MiB, a ratio of 1024 to 1, just below deflate's limit of about
  // 1032 to 1.
  for (int i = 0; i < 4; ++i)
    bomb.push_back({"Assets/zero" + std::to_string(i) + ".bytes", kGiB, Bytes(1u << 20, 0)});
  std::string reason;
  EXPECT_FALSE(Open(CraftedPack::Zip(bomb), &reason));
  // 536870912 bytes is 512 MiB, the default cap that applies when no limits are given.
  EXPECT_EQ(reason, "its entries unpack to more than the 536870912 bytes a pack may hold");
  bomb.resize(1);  // 1 GiB alone is over the default cap too
  EXPECT_FALSE(Open(CraftedPack::Zip(bomb), &reason));

  // A real deflated archive: two entries of 1 MiB of zeros, against caps around their sum.
  const Bytes zeros(1u << 20, 0);
  const Bytes zip = MakeZip({{"Assets/a.bytes", zeros}, {"Assets/b.bytes", zeros}});
  // The archive itself is tiny, so only the unpacked sizes can reach the caps below.
  ASSERT_LT(zip.size(), 16u * 1024);
  // The entries add up to 2097152 bytes, one more than this cap of 2097151. The next call raises
  // it by that byte and the pack opens, so the cap is inclusive.
  EXPECT_FALSE(Open(zip, &reason, {.maxUncompressedBytes = (2u << 20) - 1}));
  EXPECT_NE(reason.find("more than the 2097151 bytes"), std::string::npos) << reason;
  auto bundle = Open(zip, &reason, {.maxUncompressedBytes = 2u << 20});
  ASSERT_TRUE(bundle) << reason;
  auto b = std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset("Assets/b.bytes"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->bytes().size(), zeros.size());
}

TEST(AssetBundleTest, ImagesOverTheCapAreRefusedFromTheirHeader) {
  testsupport::LogCapture log;
  // A few hundred bytes of pack holding eight 8192x8192 images: 2 GiB once decoded.
  std::vector<std::pair<std::string, Bytes>> entries;
  for (int i = 0; i < 8; ++i) {
    entries.emplace_back("Assets/Arts/huge" + std::to_string(i) + ".png",
                         testsupport::CraftedPack::PngHeader(8192, 8192));
  }
  // At four bytes a pixel this is only 32772 bytes, far below the image cap, so it is the side
  // length that refuses it. A side of exactly 8192 passes that check, which is why the huge images
  // are refused by bytes instead.
  entries.emplace_back("Assets/Arts/wide.png", testsupport::CraftedPack::PngHeader(8193, 1));
  entries.emplace_back("Assets/Arts/red.png", ReadData("resources/red.png"));  // 4x2: 32 bytes
  const Bytes zip = MakeZip(entries);
  auto bundle = Open(zip);
  ASSERT_TRUE(bundle);
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(bundle->LoadAsset("Assets/Arts/huge" + std::to_string(i) + ".png"));
    // Loading one refused image again, now as a sprite, must be refused each time as well.
    EXPECT_FALSE(bundle->LoadAsset("Assets/Arts/huge0.png", AssetType::Sprite));
  }
  // 8192 x 8192 x 4 is 268435456 bytes, 256 MiB, against a cap of 64 MiB for one image.
  EXPECT_TRUE(log.Contains("Assets/Arts/huge7.png does not load: the image is 8192x8192, "
                           "268435456 bytes decoded, more than the 67108864 bytes an image may "
                           "take"));
  EXPECT_FALSE(bundle->LoadAsset("Assets/Arts/wide.png"));
  EXPECT_TRUE(log.Contains("wide.png does not load: the image is larger than 8192 pixels a side"));
  // The refusals before it take nothing from the pack, so an ordinary image still loads.
  EXPECT_TRUE(bundle->LoadAsset("Assets/Arts/red.png"));

  // The image takes 32 bytes decoded: a cap of 31 refuses it and a cap of 32 lets it in.
  for (const auto& [cap, loads] : {std::pair{31u, false}, std::pair{32u, true}}) {
    auto small = Open(zip, nullptr, {.maxImageBytes = cap});
    EXPECT_EQ(small->LoadAsset("Assets/Arts/red.png") != nullptr, loads) << cap;
  }
}

// Images each within the image cap count against the pack's cap once decoded.
TEST(AssetBundleTest, DecodedImagesTakeFromThePacksCap) {
  testsupport::LogCapture log;
  const Bytes red = ReadData("resources/red.png");  // 32 bytes decoded
  const Bytes zip = MakeZip({{"Assets/1.png", red}, {"Assets/2.png", red}, {"Assets/3.png", red}});
  const std::uint64_t entries = 3 * red.size();
  // The entries' own unpacked sizes use up part of the cap, and the 64 bytes left hold two decoded
  // images of 32. A third would need 96.
  auto bundle = Open(zip, nullptr, {.maxUncompressedBytes = entries + 64});
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->LoadAsset("Assets/1.png"));
  // Loading as a sprite decodes the image too and takes the same 32 bytes.
  EXPECT_TRUE(bundle->LoadAsset("Assets/2.png", AssetType::Sprite));
  EXPECT_TRUE(bundle->LoadAsset("Assets/1.png"));  // loaded once, counted once
  EXPECT_FALSE(bundle->LoadAsset("Assets/3.png"));
  EXPECT_TRUE(log.Contains("Assets/3.png does not load: the pack's entries and decoded assets "
                           "take more than the " + std::to_string(entries + 64) +
                           " bytes a pack may hold"));
}

// Decoded samples and parsed documents count too: a WAV clip by the floats it plays from, a JSON
// document by what it takes parsed (refused before it is parsed); an Ogg clip, played from its
// compressed bytes, by nothing.
TEST(AssetBundleTest, DecodedSoundAndParsedJsonTakeFromThePacksCap) {
  const Bytes wav = ReadData("resources/tone.wav");
  const Bytes ogg = ReadData("audio/tone-330.ogg");
  std::string many = "{\"name\": \"Grid\", \"cells\": [1";
  // Gives an array of 5001 numbers, so the parsed form is much larger than the text.
  for (int i = 0; i < 5000; ++i) many += ",1";
  many += "]}";
  const std::string atlas = R"({"texture": "a.png", "width": 4, "height": 4, "sprites": [)" +
                            std::string(R"({"name": "a", "x": 0, "y": 0, "w": 4, "h": 4}]})");
  std::string error;
  const std::uint64_t floats = AudioClipAsset::FromWav(wav, error)->decodedBytes();
  // A zero here would make the loop below skip the refusal check for the WAV.
  ASSERT_GT(floats, 0u);
  struct Case {
    const char* name;
    Bytes bytes;
    std::uint64_t held;  // what loading it takes from the cap beyond its entry
    // Part of the message logged on refusal; left empty for the Ogg, which has nothing to refuse.
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"Assets/tone.wav", wav, floats, "the pack's entries and decoded assets take more than"},
      {"Assets/tone.ogg", ogg, 0, ""},
      {"Assets/grid.prefab.json", ToBytes(many), ParsedJsonBytes(many),
       "parsed, it would take about 1 MiB: the pack's entries and decoded assets take more than"},
      {"Assets/a.atlas.json", ToBytes(atlas), ParsedJsonBytes(atlas), "parsed, it would take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One entry to a pack, so the cap splits plainly into the entry's size and what loading adds.
    const Bytes zip = MakeZip({{c.name, c.bytes}});
    const std::uint64_t entry = c.bytes.size();
    // One byte short of what it holds is refused (with the reason); exactly enough loads.
    if (c.held > 0) {
      testsupport::LogCapture log;
      // The entry alone still fits under this cap, so the pack opens and the refusal comes from
      // the load.
      auto tight = Open(zip, nullptr, {.maxUncompressedBytes = entry + c.held - 1});
      ASSERT_TRUE(tight);
      EXPECT_FALSE(tight->LoadAsset(c.name));
      EXPECT_TRUE(log.Contains(c.refusal)) << (log.Errors().empty() ? "" : log.Errors()[0]);
    }
    auto enough = Open(zip, nullptr, {.maxUncompressedBytes = entry + c.held});
    ASSERT_TRUE(enough);
    // The atlas names a texture that this pack does not contain, so either result is accepted for
    // it.
    EXPECT_TRUE(enough->LoadAsset(c.name) || std::string(c.name).ends_with(".atlas.json"));
  }
}

class AssetBundleAsyncTest : public testsupport::EngineFixture {};

// A bare component, there to run the task in the test below.
struct Waiter : Component {
  static constexpr std::string_view kTypeName = "Waiter";
};

TEST_F(AssetBundleAsyncTest, RequestsReportDoneInTheNextFrame) {
  Frame();
  auto create = AssetBundle::LoadFromMemoryAsync(engine().time(),
                                                 MakeZip({{"Assets/a.txt", ToBytes("a")}}), "p");
  // The request stays unfinished until the next frame, even though the bytes are already in
  // memory.
  EXPECT_FALSE(create->isDone());
  EXPECT_FALSE(create->assetBundle());
  Frame();
  ASSERT_TRUE(create->isDone());
  auto bundle = create->assetBundle();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->name(), "p");

  auto request = bundle->LoadAssetAsync(engine().time(), "Assets/a.txt");
  EXPECT_FALSE(request->asset());
  Frame();
  EXPECT_TRUE(std::dynamic_pointer_cast<TextAsset>(request->asset()));

  testsupport::LogCapture log;
  auto bad = AssetBundle::LoadFromMemoryAsync(engine().time(), ToBytes("junk"), "junk");
  Frame();
  // A failed request is done as well: callers must check the bundle, not just isDone.
  EXPECT_TRUE(bad->isDone());
  EXPECT_FALSE(bad->assetBundle());
  EXPECT_TRUE(log.Contains("pack junk does not open: not a zip archive"));
}

TEST_F(AssetBundleAsyncTest, TasksAwaitRequests) {
  auto holder = GameObject::Create(engine(), "holder");
  auto& waiter = holder->AddComponent<Waiter>();
  std::int64_t resumedIn = 0;
  auto request = AssetBundle::LoadFromMemoryAsync(engine().time(), MakeZip({}), "empty");
  // The lambda captures nothing and takes what it needs as parameters, because the coroutine
  // outlives the temporary lambda object. The request is copied into the coroutine; the engine and
  // the counter are references and must last until it finishes.
  waiter.StartTask(
      [](std::shared_ptr<AssetBundleCreateRequest> r, Engine& e, std::int64_t& frame) -> Task {
        co_await WaitFor(r);
        frame = e.time().frameCount();
      }(request, engine(), resumedIn));
  Frame();
  Frame();
  // The counter starts at 0, so 1 shows both that the task resumed and in which frame.
  EXPECT_EQ(resumedIn, 1);
}

}  // namespace
