/*
 * Checks how the resource facade loads, caches and unloads assets on top of the pack manager,
 * using small packs built before each test. Request starts a load and records its callback twice,
 * as a tagged text in calls and as the operation itself in ops, so tests can compare order,
 * content and identity. Uncached loads finish while frames are pumped, so tests wait on calls
 * before they look at the cache or at pack reference counts.
 */
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/GameObject.h"
#include "resources/ResourcesManager.h"

namespace resourcestest {
namespace {

using engine::TextAsset;
using host::ResourceMode;
using resources::AssetBundleLoadAssetOperation;
using Op = std::shared_ptr<AssetBundleLoadAssetOperation>;

class ResourcesManagerTest : public PackFixture {
 protected:
  // Only builds the packs; the tests call Init themselves because one of them needs Local mode.
  void SetUp() override { BuildPacks(); }

  // Starts a load on the facade; `calls` records "<tag>:<text or none>".
  void Request(const std::string& pack, const std::string& asset, const std::string& tag,
               bool unloadPack = false, const std::string& type = "") {
    // The callback may run frames later, so tag is captured by value, while this must stay valid
    // until the load ends.
    Facade().StartTask(Facade().AsyncLoadResource(
        pack, asset,
        [this, tag](const Op& op) {
          // A null asset is recorded as "none", so a failed load still leaves an entry to wait
          // for.
          auto text = op->GetAsset<TextAsset>();
          calls.push_back(tag + ":" + (text ? std::string(text->text()) : "none"));
          // Keeping the operation alive makes pointer comparisons meaningful: a freed one's
          // address could be reused.
          ops.push_back(op);
        },
        unloadPack, type));
  }

  std::vector<std::string> calls;
  std::vector<Op> ops;
};

TEST_F(ResourcesManagerTest, ConcurrentRequestsShareOneLoadAndCallBackInOrder) {
  Init();
  const std::string asset = "Assets/Arts/ui/common/a.txt";
  Request("ui/common", asset, "1");
  Request("ui/common", asset, "2");
  Request("ui/common", asset, "3");
  EXPECT_EQ(Manager().inProgressOperationCount(), 1u);
  EXPECT_TRUE(Facade().IsRequesting(asset));
  // The wait stops at the first callback, yet three are expected right after it, so waiting
  // requests must be answered together.
  FramesUntil([&] { return !calls.empty(); });
  EXPECT_EQ(calls, (std::vector<std::string>{"1:common", "2:common", "3:common"}));
  EXPECT_EQ(ops[0], ops[2]);
  // Three requests share one load and therefore take one reference on the pack.
  EXPECT_EQ(Count("ui/common"), 1);
  EXPECT_FALSE(Facade().IsRequesting(asset));
  EXPECT_TRUE(Facade().IsCached(asset));

  // Cached: called back inside the call.
  Request("ui/common", asset, "4");
  EXPECT_EQ(calls.back(), "4:common");
  EXPECT_EQ(ops.back(), ops[0]);
  // The type name is part of the key.
  Request("ui/common", asset, "5", false, "Sprite");
  // Still four entries: the untyped result cached for this path does not answer a request made
  // with a type name.
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ResourcesManagerTest, UnloadedKeysLoadAgainAndTakeAnotherReference) {
  Init();
  const std::string asset = "Assets/Arts/ui/common/a.txt";
  Request("ui/common", asset, "a");
  FramesUntil([&] { return calls.size() == 1; });
  Facade().UnloadAsset(asset);
  Request("ui/common", asset, "b");
  // No callback inside the call, which shows that the key has left the cache.
  EXPECT_EQ(calls.size(), 1u);
  FramesUntil([&] { return calls.size() == 2; });
  EXPECT_NE(ops[0], ops[1]);
  // UnloadAsset forgets the asset but keeps the pack's reference, so the second load raises the
  // count from 1 to 2.
  EXPECT_EQ(Count("ui/common"), 2);
}

TEST_F(ResourcesManagerTest, UnloadingThePackAfterTheLoadGivesItsReferenceBack) {
  Init();
  // Asked by the other variant's name: the reference taken on the active variant is given back.
  Request("chars.sd", "Assets/Arts/chars/c.txt", "c", true);
  FramesUntil([&] { return !calls.empty(); });
  EXPECT_EQ(calls, std::vector<std::string>{"c:hd"});
  // Both names are checked, since a release booked on the requested name would leave chars.hd at
  // 1.
  EXPECT_EQ(Count("chars.hd"), 0);
  EXPECT_EQ(Count("chars.sd"), 0);
}

TEST_F(ResourcesManagerTest, ForceUnloadDropsAssetsAndPacksByPrefix) {
  Init();
  Request("ui/main", "Assets/Arts/ui/main/b.txt", "ui");
  Request("ab_data", "Assets/Data/1_items.CSV", "data");
  FramesUntil([&] { return calls.size() == 2; });
  // Held across the unload so that destroyed() can still be asked of the object.
  const auto uiAsset = ops[0]->GetAsset<TextAsset>();
  testsupport::LogCapture log;
  const std::vector<std::string> prefixes = {"ui/"};
  Facade().ForceUnloadAsset(prefixes);
  EXPECT_FALSE(Facade().IsCached("Assets/Arts/ui/main/b.txt"));
  EXPECT_TRUE(Facade().IsCached("Assets/Data/1_items.CSV"));
  EXPECT_EQ(Count("ui/main"), 0);
  EXPECT_EQ(Count("ui/common"), 0);
  EXPECT_EQ(Count("ab_data"), 1);
  EXPECT_TRUE(uiAsset->destroyed());
  EXPECT_TRUE(log.Contains("强制卸载 assetBundle = ui/main"));

  // Nothing at all in Local mode.
  Request("ui/main", "Assets/Arts/ui/main/b.txt", "again");
  FramesUntil([&] { return calls.size() == 3; });
  // The mode is static and takes effect at the next call, so the asset loaded just before stays
  // cached.
  resources::ResourcesManager::m_LoadResourcesMode = ResourceMode::Local;
  Facade().ForceUnloadAsset(prefixes);
  EXPECT_TRUE(Facade().IsCached("Assets/Arts/ui/main/b.txt"));
}

TEST_F(ResourcesManagerTest, SyncLoadsOnlyFromPacksAlreadyLoaded) {
  Init();
  // A synchronous load from a pack that is not loaded returns null and does not start loading it
  // either.
  EXPECT_FALSE(Facade().SyncLoadResource("ab_data", "Assets/Data/1_items.CSV"));
  EXPECT_FALSE(Manager().IsBeingCreated("ab_data"));
  EXPECT_EQ(Count("ab_data"), 0);
  auto task = Manager().StartTask(Manager().AsyncLoadAssetBundle("ui/main", nullptr));
  FramesUntil([&] { return task.IsDone(); });
  auto text = std::dynamic_pointer_cast<TextAsset>(
      Facade().SyncLoadResource("ui/main", "Assets/Arts/ui/main/b.txt"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "main");
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::TextureAsset>(
      Facade().SyncLoadResource("ui/main", "Assets/Arts/ui/main/red.png")));
  EXPECT_FALSE(Facade().SyncLoadResource("ui/main", "Assets/none.txt"));
  // The one reference comes from AsyncLoadAssetBundle; the synchronous loads add none.
  EXPECT_EQ(Count("ui/main"), 1);
}

TEST_F(ResourcesManagerTest, RefusedRequestsAreLoggedAndNeverCalledBack) {
  Init(ResourceMode::Local);
  testsupport::LogCapture log;
  Request("ab_lua", "Assets/Lua/x.txt", "x", false, "Sprite");
  // Gives a late callback the chance to show up before calls is expected to be empty.
  Frames(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"资源路径有误 ab_lua Assets/Lua/x.txt Sprite" +
                                                   std::string(kNoSuchAsset)});
}

TEST_F(ResourcesManagerTest, FailedLoadsCallBackWithoutAnAssetAndAreCached) {
  Init();
  // One request names a missing pack, the other a missing asset in an existing pack; both must end
  // in a callback.
  Request("nothere", "Assets/x.txt", "x");
  Request("ui/main", "Assets/none.txt", "y");
  FramesUntil([&] { return calls.size() == 2; });
  EXPECT_EQ(calls, (std::vector<std::string>{"x:none", "y:none"}));
  EXPECT_TRUE(Facade().IsCached("Assets/x.txt"));
}

TEST_F(ResourcesManagerTest, UnloadAllDropsWaitingRequests) {
  Init();
  Request("ui/main", "Assets/Arts/ui/main/b.txt", "dropped");
  Facade().UnloadAllAsset();
  // Enough frames are run for a dropped request to betray itself; the later request then shows
  // that the same key can still be loaded.
  Frames(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Facade().IsCached("Assets/Arts/ui/main/b.txt"));
  Request("ui/main", "Assets/Arts/ui/main/b.txt", "later");
  FramesUntil([&] { return !calls.empty(); });
  EXPECT_EQ(calls, std::vector<std::string>{"later:main"});
}

TEST_F(ResourcesManagerTest, FindsOrMakesTheUIRoot) {
  engine::GameObject* root = Facade().GetUIRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "UI_Root(2D)");
  // The second call must find the root made or found by the first, not add another.
  EXPECT_EQ(Facade().GetUIRoot(), root);
  Facade().SetUpdateJsonString(R"({"update": {}})");
  EXPECT_EQ(Facade().UpdateJsonString(), R"({"update": {}})");
}

}  // namespace
}  // namespace resourcestest
