/*
 * Drives the pack manager frame by frame against encrypted pack files on disk and checks what it
 * hands out, counts, logs and drops. The fixture builds the packs first; a test may then damage or
 * swap files under out_ before it calls Init and loads through Load or LoadNow. Load just starts
 * an operation, so frames have to run before its asset or error can be read, and LoadNow does
 * both. The order of file changes matters: the manifest pack is read during Init, another pack as
 * soon as its load starts. Expected counts include the share that a loaded dependent holds in its
 * dependencies.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "CraftedPack.h"
#include "PackFixture.h"
#include "TestZip.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureAsset.h"
#include "resources/AssetBundleLoadAssetOperationFull.h"
#include "resources/AssetBundleManager.h"

namespace resourcestest {
namespace {

using engine::TextAsset;
using host::ResourceMode;
using resources::AssetBundleLoadAssetOperation;
using resources::AssetBundleLoadAssetOperationFull;

std::string TextOf(const std::shared_ptr<AssetBundleLoadAssetOperation>& op) {
  auto text = op ? op->GetAsset<TextAsset>() : nullptr;
  return text ? std::string(text->text()) : "<none>";
}

class AssetBundleManagerTest : public PackFixture {
 protected:
  // Init is left to the tests, because mode, variant and damaged files must be in place before the
  // manager starts.
  void SetUp() override { BuildPacks(); }

  std::shared_ptr<AssetBundleLoadAssetOperation> Load(const std::string& pack,
                                                      const std::string& asset) {
    return Manager().LoadAssetAsync(pack, asset, "");
  }
  // Loads and runs frames until the operation is done.
  std::shared_ptr<AssetBundleLoadAssetOperation> LoadNow(const std::string& pack,
                                                         const std::string& asset) {
    auto op = Load(pack, asset);
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one. The check on the next line then keeps the lambda from
    // dereferencing a null operation.
    EXPECT_TRUE(op);
    if (op) FramesUntil([&] { return op->IsDone(); });
    return op;
  }
};

TEST_F(AssetBundleManagerTest, InitializeLogsTheSettingsAndLoadsTheManifest) {
  testsupport::LogCapture log;
  Init(ResourceMode::Internet, "hd");
  EXPECT_TRUE(log.Contains("资源模式=Internet  实时资源=False   ab目录=" + out_.string() +
                           "/   variant=hd"));
  ASSERT_TRUE(Manager().AssetBundleManifestObject());
  EXPECT_EQ(Manager().AssetBundleManifestObject()->GetAllDependencies("ui/main"),
            std::vector<std::string>{"ui/common"});
  // The manifest pack stays loaded with one reference after Init, while the operation that read it
  // is no longer in progress.
  EXPECT_EQ(Count("Android"), 1);
  EXPECT_EQ(Manager().inProgressOperationCount(), 0u);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AssetBundleManagerTest, LocalModeReadsNothing) {
  testsupport::LogCapture log;
  // With the folder gone a read would fail and log an error, so the empty error list at the end
  // shows that nothing was tried.
  fs::remove_all(out_);
  Init(ResourceMode::Local);
  EXPECT_FALSE(Load("ui/main", "Assets/Arts/ui/main/b.txt"));
  // Called for their lack of effect: two frames later no pack is loaded or being created.
  Manager().LoadAssetBundle("ui/main");
  Manager().UnloadAssetBundle("ui/main");
  Frames(2);
  EXPECT_TRUE(Manager().loadedAssetBundles().empty());
  EXPECT_FALSE(Manager().IsBeingCreated("ui/main"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AssetBundleManagerTest, RealtimeSimulationHandsOutNoOperations) {
  Init(ResourceMode::LocalSimulate, "hd", true);
  EXPECT_TRUE(Manager().AssetBundleManifestObject());
  // The manifest is loaded in this mode, yet the operation is null, so callers have to test what
  // LoadAssetAsync returns.
  EXPECT_FALSE(Load("ui/main", "Assets/Arts/ui/main/b.txt"));
}

TEST_F(AssetBundleManagerTest, TwoLoadsInOneFrameReadTheFileOnce) {
  Init();
  auto first = Load("ui/common", "Assets/Arts/ui/common/a.txt");
  fs::remove(out_ / "ui/common");  // a second read would fail
  auto second = Load("ui/common", "Assets/Arts/ui/common/a.txt");
  FramesUntil([&] { return first->IsDone() && second->IsDone(); });
  EXPECT_EQ(TextOf(first), "common");
  EXPECT_EQ(TextOf(second), "common");
  // Two operations, one reference: the second load joined a read that was still in progress. In
  // the next test the pack is already loaded, and there a second load raises the count to 2.
  EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(AssetBundleManagerTest, LoadsWhileLoadedCountAndUnloadsGiveBack) {
  Init();
  auto op = LoadNow("ui/common", "Assets/Arts/ui/common/a.txt");
  auto asset = op->GetAsset<TextAsset>();
  EXPECT_EQ(Count("ui/common"), 1);
  EXPECT_EQ(TextOf(LoadNow("ui/common", "Assets/Arts/ui/common/a.txt")), "common");
  EXPECT_EQ(Count("ui/common"), 2);
  // Copied out of the manager's entry so that the bundle can still be asked about after the last
  // unload.
  const auto bundle = Manager().loadedAssetBundles().at("ui/common").m_AssetBundle;
  Manager().UnloadAssetBundle("ui/common");
  EXPECT_EQ(Count("ui/common"), 1);
  Manager().UnloadAssetBundle("ui/common");
  EXPECT_EQ(Count("ui/common"), 0);
  EXPECT_TRUE(bundle->unloaded());
  EXPECT_FALSE(asset->destroyed());  // unloading keeps what was loaded
  // One unload more than there were loads: the count has to stay at 0 and not go below it.
  Manager().UnloadAssetBundle("ui/common");
  EXPECT_EQ(Count("ui/common"), 0);
}

TEST_F(AssetBundleManagerTest, VariantsFollowTheActiveVariant) {
  for (const std::string variant : {"hd", "sd"}) {
    Init(ResourceMode::Internet, variant);
    // Whichever variant is named, the active one wins: with hd active both chars.sd and chars.hd
    // become chars.hd.
    EXPECT_EQ(Manager().RemapVariantName("chars.sd"), "chars." + variant);
    EXPECT_EQ(Manager().RemapVariantName("chars.hd"), "chars." + variant);
    EXPECT_EQ(Manager().RemapVariantName("hero"), "hero");
    EXPECT_EQ(Manager().RemapVariantName("c.x"), "c.x");  // three characters are never remapped
    EXPECT_EQ(TextOf(LoadNow("chars.sd", "Assets/Arts/chars/c.txt")), variant);
    EXPECT_EQ(Count("chars." + variant), 1);
    // Empties the manager so that the next round counts from 0 again. The manager stays usable
    // without another Init, as the load of hero after the loop shows.
    Manager().UnloadAllAssetBundle();
  }
  // A dependency on a variant pack is remapped too.
  auto op = LoadNow("hero", "Assets/Arts/hero/h.txt");
  EXPECT_EQ(TextOf(op), "hero");
  // The last round left sd active, so the pack behind hero is chars.sd and chars.hd is not
  // touched.
  EXPECT_EQ(Count("chars.sd"), 1);
  EXPECT_EQ(Count("chars.hd"), 0);
}

TEST_F(AssetBundleManagerTest, DependenciesLoadFirstAndAreCounted) {
  Init();
  LoadNow("ui/common", "Assets/Arts/ui/common/a.txt");
  auto op = LoadNow("ui/main", "Assets/Arts/ui/main/b.txt");
  EXPECT_EQ(TextOf(op), "main");
  EXPECT_EQ(Count("ui/main"), 1);
  // One reference from its own load and one from ui/main. Unloading ui/main gives back its share,
  // which leaves 1.
  EXPECT_EQ(Count("ui/common"), 2);  // a fresh load of a pack depending on it
  Manager().UnloadAssetBundle("ui/main");
  EXPECT_EQ(Count("ui/main"), 0);
  EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(AssetBundleManagerTest, ForceUnloadedDependencyIsLoadedAgain) {
  testsupport::LogCapture log;
  Init();
  auto common = LoadNow("ui/common", "Assets/Arts/ui/common/a.txt")->GetAsset<TextAsset>();
  LoadNow("ui/main", "Assets/Arts/ui/main/b.txt");
  // A prefix, not a pack name: "ui/c" matches ui/common and leaves ui/main alone.
  const std::vector<std::string> prefixes = {"ui/c"};
  Manager().ForceUnloadAssetBundle(prefixes);
  EXPECT_TRUE(log.Contains("已加载ab ui/main"));
  EXPECT_TRUE(log.Contains("强制卸载 assetBundle = ui/common"));
  EXPECT_FALSE(log.Contains("强制卸载 assetBundle = ui/main"));
  // Unlike an ordinary unload, which keeps loaded assets alive, a forced one destroys them even
  // while the test holds a pointer.
  EXPECT_TRUE(common->destroyed());
  // ui/main was not unloaded, but it is reported as null for as long as its dependency is missing.
  // By now ui/common is being created again, and one frame later the lookup succeeds.
  EXPECT_EQ(Manager().GetLoadedAssetBundle("ui/main"), nullptr);
  EXPECT_TRUE(Manager().IsBeingCreated("ui/common"));
  Frame();
  EXPECT_NE(Manager().GetLoadedAssetBundle("ui/main"), nullptr);
  // The count was 2 before, from its own load and ui/main's. It is not carried over: the reloaded
  // pack starts at 1.
  EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(AssetBundleManagerTest, AMissingPackFileFailsAtOnceAndItsOperationsEnd) {
  Init();
  testsupport::LogCapture log;
  auto op = Load("nothere", "Assets/x.txt");
  const std::string expected =
      "pack nothere (" + out_.string() + "/nothere) does not load: No such file or directory";
  // Checked before a frame has run: the read is tried and its error logged inside Load. The
  // operation itself ends in the next frame.
  ASSERT_EQ(log.Errors(), std::vector<std::string>{expected});
  EXPECT_FALSE(op->IsDone());
  Frame();
  EXPECT_TRUE(op->IsDone());
  // Asked a second time because the answer must stay true and must not log the failure again.
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(TextOf(op), "<none>");
  EXPECT_EQ(log.Errors().size(), 1u);  // the failure is logged once, not again by its operation
  EXPECT_EQ(Manager().inProgressOperationCount(), 0u);
  std::string error;
  EXPECT_EQ(Manager().GetLoadedAssetBundle("nothere", error), nullptr);
  EXPECT_EQ(error, expected);

  // Stays failed, without reading again, until everything is unloaded.
  Load("nothere", "Assets/x.txt");
  EXPECT_EQ(log.Errors().size(), 1u);
  // A good file now stands under the failed name, but the remembered failure has to be cleared by
  // UnloadAllAssetBundle before it is read. The copy holds ui/common's entries, so the asset is
  // asked for by its path there.
  fs::copy_file(out_ / "ui/common", out_ / "nothere");
  Manager().UnloadAllAssetBundle();
  EXPECT_EQ(TextOf(LoadNow("nothere", "Assets/Arts/ui/common/a.txt")), "common");
}

TEST_F(AssetBundleManagerTest, BadPackFilesEndTheirOperationsWithAnError) {
  const Bytes good = ReadBytes(out_ / "ui/common");
  std::string error;
  Bytes zip = good;
  // Decrypts in place, hence the copy of the good bytes. The plain archive is encrypted again
  // below with a wrong key.
  ASSERT_TRUE(engine::PackCipher::Decrypt(zip, Key(), error));
  Bytes noEntryZip = zip;
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* error;
    const char* logged = nullptr;  // the reason in the log, when it is not in the error
  };
  // The writers run later, inside the loop, and replace the same file, so no case has to undo the
  // one before it. Cutting 5 bytes leaves a length that is no whole number of 16-byte AES blocks.
  const Case cases[] = {
      {"truncated", [&] { WriteBytes(out_ / "ui/common", Bytes(good.begin(), good.end() - 5)); },
       "does not load: does not decrypt: the pack is"},
      {"wrong key", [&] { WritePack("ui/common", zip, "0000000000000000"); },
       "does not decrypt: the padding is wrong"},
      {"empty file", [&] { WriteBytes(out_ / "ui/common", {}); }, "does not decrypt"},
      {"not a zip", [&] { WritePack("ui/common", Bytes(300, 7), Key()); },
       "ui/common is not a valid asset bundle.", "pack ui/common does not open: "},
      {"zip bomb",
       [&] {
         // 1 MiB of deflated bytes claiming 1 GiB, four times over.
         std::vector<testsupport::CraftedPack::Entry> bomb;
         // The entries carry 4 MiB together and claim 4 GiB, eight times the 536870912 bytes named
         // in the expected log line. The last one bears the name the loop asks for.
         for (const char* name : {"Assets/0.bytes", "Assets/1.bytes", "Assets/2.bytes",
                                  "Assets/Arts/ui/common/a.txt"})
           bomb.push_back({name, 1u << 30, Bytes(1u << 20, 0)});
         WritePack("ui/common", testsupport::CraftedPack::Zip(bomb), Key());
       },
       "ui/common is not a valid asset bundle.",
       "pack ui/common does not open: its entries unpack to more than the 536870912 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Init();
    // A failed pack stays failed until everything is unloaded. Without this the second case would
    // meet the first one's failure and not read its own file.
    Manager().UnloadAllAssetBundle();
    c.write();
    testsupport::LogCapture log;
    auto op = Load("ui/common", "Assets/Arts/ui/common/a.txt");
    EXPECT_LE(FramesUntil([&] { return op->IsDone(); }), 1);
    EXPECT_EQ(TextOf(op), "<none>");
    // error() is reached through the full operation type, while Load returns the base type.
    auto* full = dynamic_cast<AssetBundleLoadAssetOperationFull*>(op.get());
    EXPECT_NE(full->error().find(c.error), std::string::npos) << full->error();
    EXPECT_TRUE(log.Contains(c.logged ? c.logged : c.error));
    EXPECT_EQ(log.Errors().size(), 1u);  // one line for the failed pack
  }
}

TEST_F(AssetBundleManagerTest, ThePackCapsAreSettings) {
  // These settings are static and outlive the test, so the old values are kept here and put back
  // at the end.
  const int pack = host::VelGlobal::MaxPackMegabytes;
  const int image = host::VelGlobal::MaxImageMegabytes;
  // Set answers with an empty string when it takes the value and with a message when it refuses,
  // as it does for 0.
  ASSERT_EQ(host::VelGlobal::Set("MaxPackMegabytes", "1"), "");
  ASSERT_EQ(host::VelGlobal::Set("MaxImageMegabytes", "1"), "");
  EXPECT_NE(host::VelGlobal::Set("MaxPackMegabytes", "0"), "");
  // 1 MiB of text and a 512x512 image (1 MiB decoded) fit; one byte more of either does not.
  const Bytes mib(1u << 20, 'a');
  WritePack("ui/common", enginetest::MakeZip({{"Assets/Arts/ui/common/a.txt", mib}}), Key());
  // Neither entry is over the cap by itself; their sum is, 1048576 + 1 = 1048577 bytes. The cap
  // applies to the whole pack.
  WritePack("ui/main", enginetest::MakeZip({{"Assets/Arts/ui/main/b.txt", Bytes(1u << 20, 'b')},
                                            {"Assets/Arts/ui/main/x.txt", Bytes{'x'}}}),
            Key());
  // Four bytes a pixel: 512 x 512 x 4 = 1048576 is just at the cap, and 512 x 513 x 4 = 1050624 is
  // one row over it.
  WritePack("hero", enginetest::MakeZip({{"Assets/Arts/hero/fits.png",
                                          testsupport::CraftedPack::PngHeader(512, 512)},
                                         {"Assets/Arts/hero/over.png",
                                          testsupport::CraftedPack::PngHeader(512, 513)}}),
            Key());
  Init();
  testsupport::LogCapture log;
  EXPECT_EQ(TextOf(LoadNow("ui/common", "Assets/Arts/ui/common/a.txt")).size(), mib.size());
  EXPECT_EQ(TextOf(LoadNow("ui/main", "Assets/Arts/ui/main/b.txt")), "<none>");
  EXPECT_TRUE(log.Contains(
      "pack ui/main does not open: its entries unpack to more than the 1048576 bytes"));
  auto over = LoadNow("hero", "Assets/Arts/hero/over.png");
  EXPECT_FALSE(over->GetAsset<engine::TextureAsset>());
  EXPECT_TRUE(log.Contains("over.png does not load: the image is 512x513, 1050624 bytes decoded, "
                           "more than the 1048576 bytes an image may take"));
  // Under the cap the header is read and decoding goes on (to fail here: no pixel data).
  LoadNow("hero", "Assets/Arts/hero/fits.png");
  EXPECT_TRUE(log.Contains("fits.png does not load: the image does not decode"));
  host::VelGlobal::MaxPackMegabytes = pack;
  host::VelGlobal::MaxImageMegabytes = image;
}

TEST_F(AssetBundleManagerTest, AFailedDependencyEndsTheDependentsOperations) {
  fs::remove(out_ / "ui/common");
  Init();
  auto op = Load("ui/main", "Assets/Arts/ui/main/b.txt");
  EXPECT_LE(FramesUntil([&] { return op->IsDone(); }), 2);
  EXPECT_EQ(TextOf(op), "<none>");
  // The dependent's error names the pack that failed, ui/common, and not the one that was asked
  // for.
  EXPECT_NE(dynamic_cast<AssetBundleLoadAssetOperationFull&>(*op).error().find("pack ui/common"),
            std::string::npos);
}

TEST_F(AssetBundleManagerTest, AManifestPackWithoutTheManifestLeavesNoneAndLoadsEnd) {
  // A real pack in the manifest pack's place: it opens but has no manifest.
  fs::copy_file(out_ / "ui/common", out_ / "Android", fs::copy_options::overwrite_existing);
  testsupport::LogCapture log;
  Init();
  EXPECT_FALSE(Manager().AssetBundleManifestObject());
  EXPECT_TRUE(log.Contains("pack Android holds no valid AssetBundleManifest"));
  auto op = Load("ui/common", "Assets/Arts/ui/common/a.txt");
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(log.Contains(
      "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()"));
  // A load without a manifest ends in error and must not leave its pack marked as being created.
  EXPECT_FALSE(Manager().IsBeingCreated("ui/common"));
}

TEST_F(AssetBundleManagerTest, APackMadeWithTheStandardToolsLoads) {
  if (std::system("command -v zip >/dev/null && command -v openssl >/dev/null") != 0)
    GTEST_SKIP() << "zip or openssl is not installed";
  const fs::path work = root_ / "foreign";
  WriteText(work / "Assets/Arts/foreign/note.txt", "made elsewhere");
  std::string hexKey;
  // openssl takes the raw key as hex, two digits a byte with the high half first, so 0x4f becomes
  // "4f".
  for (unsigned char c : Key()) {
    static const char* kHex = "0123456789abcdef";
    hexKey += kHex[c >> 4];
    hexKey += kHex[c & 15];
  }
  // Zipping from inside the work folder makes the entry names start with "Assets/", the path by
  // which the asset is loaded below.
  const std::string command = "cd '" + work.string() + "' && zip -q -r pack.zip Assets && " +
                              "openssl enc -aes-128-ecb -K " + hexKey + " -nosalt -in pack.zip " +
                              "-out '" + (out_ / "foreign").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The manifest was built before this pack existed, so the load also shows that a pack the
  // manifest does not list can be opened.
  Init();
  EXPECT_EQ(TextOf(LoadNow("foreign", "Assets/Arts/foreign/note.txt")), "made elsewhere");
}

TEST_F(AssetBundleManagerTest, AsyncLoadAssetBundleCallsBackOnceLoaded) {
  Init();
  std::vector<std::string> loaded;
  auto task = Manager().StartTask(Manager().AsyncLoadAssetBundle(
      "ui/main", [&](const std::string& name) { loaded.push_back(name); }));
  FramesUntil([&] { return task.IsDone(); });
  EXPECT_EQ(loaded, std::vector<std::string>{"ui/main"});
  EXPECT_EQ(Count("ui/common"), 1);

  testsupport::LogCapture log;
  auto failing = Manager().StartTask(Manager().AsyncLoadAssetBundle(
      "nothere", [&](const std::string& name) { loaded.push_back(name); }));
  EXPECT_LE(FramesUntil([&] { return failing.IsDone(); }), 1);
  // A failed load ends its task without calling back, so the list still holds just ui/main.
  EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(AssetBundleManagerTest, DiagnosticsListPacksCountsAndMissingDependencies) {
  Init();
  LoadNow("ui/main", "Assets/Arts/ui/main/b.txt");
  testsupport::LogCapture log;
  Manager().CountLoadedAssetBundle();
  EXPECT_TRUE(log.Contains("遍历已加载的 assetbundleName=ui/main  referencedCount=1"));
  Manager().AssetBundleLoadeds();
  EXPECT_TRUE(log.Contains("检查ab依赖 =========================== 1   Android"));
  EXPECT_TRUE(log.Contains("检查ab依赖 =========================== 3   ui/main"));
  // A null entry is accepted and logged as an empty pack.
  Manager().CheckDependencies("x", nullptr);
  EXPECT_TRUE(log.Contains("ab为空 =  x "));
  const std::vector<std::string> prefixes = {"ui/common"};
  Manager().ForceUnloadAssetBundle(prefixes);
  // Drops the earlier lines so that the missing dependency must be reported by the check that
  // follows. ui/main is still in the map, since the prefix did not match it.
  log.Clear();
  Manager().CheckDependencies("ui/main", &Manager().loadedAssetBundles().at("ui/main"));
  EXPECT_TRUE(log.Contains("ab依赖丢失 ui/common"));
}

}  // namespace
}  // namespace resourcestest
