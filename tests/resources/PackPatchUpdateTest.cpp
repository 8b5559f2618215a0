/*
 * Tests how a client moves from an installed release to a newer one by patches, and how the
 * builder keeps the older versions those patches start from. The client tests build releases into
 * Out(), set an older one aside with Keep, install it, serve a tree over HTTP and call Update,
 * then compare the installed files and the paths requested. The history test runs the builder
 * alone. Server answers and log lines pile up during a test, so counts taken before an update mark
 * where it begins.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "NginxServer.h"
#include "ReleaseFixture.h"
#include "SigningKeys.h"
#include "data/FileBytes.h"
#include "engine/resources/PackCipher.h"
#include "resources/PackPatch.h"
#include "resources/PatchList.h"
#include "resources/Utility.h"
#include "resources/VersionListSigner.h"

namespace resourcestest {
namespace {

using resources::PatchList;
using testsupport::NginxServer;

class PackPatchUpdateTest : public ReleaseFixture {
 protected:
  // Picks out patch warnings by the phrase "not used" and returns those logged so far, not just
  // the latest update's. Rewording that log message would make the checks for no warnings pass
  // without testing anything.
  std::vector<std::string> PatchWarnings() const {
    std::vector<std::string> found;
    for (const std::string& line : log_.Messages(engine::LogType::Warning)) {
      if (line.find("not used") != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

// A one-line script change in a 20 MB pack: the client takes the patch, a few kilobytes, and
// ends with the new pack byte for byte.
TEST_F(PackPatchUpdateTest, ScriptChangeInA20MBPackMovesUnder3PercentOfIt) {
  Build("one", 20u << 20);
  // Kept before the second build puts release two in Out(), since Install needs release one later.
  const std::filesystem::path v1 = Keep("v1");
  const data::OrnLanguage two = Build("two", 20u << 20);
  NginxServer server;
  UseServer(server);
  Serve(server, Out());
  Install(v1);

  // Marks where this update starts, so that MovedSince leaves out earlier requests.
  const std::size_t before = server.Answers().size();
  EXPECT_EQ(Update(), std::optional<bool>(true));
  ExpectInstalled(Out());
  const Moved moved = MovedSince(server, before);
  const std::uint64_t pack = std::filesystem::file_size(Out() / "game");
  EXPECT_GT(pack, 20u << 20);
  // Multiplying both sides keeps the 3 percent test in whole numbers: for a pack of 20,971,520
  // bytes the limit is 629,145 bytes.
  EXPECT_LE(moved.bytes * 100, pack * 3) << moved.bytes << " of " << pack;
  // A patch path is made from the pack name, the version tag it starts from and the tag it leads
  // to.
  EXPECT_TRUE(Holds(moved.paths, PatchPath("game", *Versions(v1).Find("game"), *two.Find("game"))));
  // No request for the whole pack shows that the patch was enough and no fallback took place.
  EXPECT_FALSE(Holds(moved.paths, "game"));
  EXPECT_TRUE(PatchWarnings().empty());
}

// Six releases kept in one output folder: a client three behind takes the patch from its own
// version, and the output keeps the five earlier versions of the pack.
TEST_F(PackPatchUpdateTest, AClientThreeReleasesBehindTakesThePatchFromItsOwnVersion) {
  std::vector<std::string> tags;
  std::filesystem::path third;
  for (int release = 1; release <= 6; ++release) {
    // Tags are stored from index 0, so release 3 is tags[2] and release 6 is tags[5].
    tags.push_back(*Build("release " + std::to_string(release), 256 * 1024).Find("game"));
    if (release == 3) third = Keep("v3");
  }
  const PatchList list(ReadFile(Out() / "patches.txt"));
  std::vector<std::string> bases;
  for (const PatchList::Patch& patch : list.patches()) {
    // Each listed patch leads straight to the newest release, so a client applies one patch
    // however far behind it is, not a chain of them.
    EXPECT_EQ(patch.target, tags[5]);
    if (patch.pack == "game") bases.push_back(patch.base);
  }
  // The comparison covers order too: the bases are listed from the oldest release to the newest.
  EXPECT_EQ(bases, std::vector<std::string>(tags.begin(), tags.begin() + 5));
  NginxServer server;
  UseServer(server);
  Serve(server, Out());
  Install(third);

  const std::size_t before = server.Answers().size();
  EXPECT_EQ(Update(), std::optional<bool>(true));
  ExpectInstalled(Out());
  const Moved moved = MovedSince(server, before);
  EXPECT_TRUE(Holds(moved.paths, PatchPath("game", tags[2], tags[5])));
  EXPECT_FALSE(Holds(moved.paths, "game"));
  EXPECT_TRUE(PatchWarnings().empty());

  // One more release with five kept: the first falls out of reach, its file and patch go.
  tags.push_back(*Build("release 7", 256 * 1024).Find("game"));
  EXPECT_FALSE(std::filesystem::exists(Out() / "patches/game" / tags[0]));
  EXPECT_TRUE(std::filesystem::exists(Out() / "patches/game" / tags[1]));
  EXPECT_TRUE(std::filesystem::exists(Out() / "patches/game" / tags[5]));
  EXPECT_FALSE(std::filesystem::exists(Out() / PatchPath("game", tags[0], tags[5])));
  EXPECT_TRUE(std::filesystem::exists(Out() / PatchPath("game", tags[5], tags[6])));
  // The total stays at five: release 7 adds release 6 as a base and drops release 1.
  EXPECT_EQ(PatchList(ReadFile(Out() / "patches.txt")).patches().size(), 5u);
}

// A history of kept versions that does not read stops the build before anything is written:
// written back empty, it would have the build drop every kept version.
TEST_F(PackPatchUpdateTest, AHistoryThatDoesNotReadStopsTheBuildAndKeepsTheVersions) {
  std::vector<std::string> tags;
  for (int release = 1; release <= 3; ++release)
    tags.push_back(*Build("release " + std::to_string(release), 64 * 1024).Find("game"));
  // The array and the object are never closed, so the text is cut-off JSON.
  WriteFile(Out() / "patches/history.json", "{\"game\": [");
  const std::string list = ReadFile(Out() / "patches.txt");
  const std::string versions = ReadFile(Out() / VelGlobal::VersionFileName);
  // BuildResult hands back the failed result, so its error text can be examined.
  const resources::PackBuilder::Result built = BuildResult("release 4", 64 * 1024);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // error begins with the file's path.
  EXPECT_EQ(built.error.rfind((Out() / "patches/history.json").string() + ": not valid JSON: ", 0),
            0u)
      << built.error;
  // With three releases built, the earlier versions are tags[0] and tags[1].
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(std::filesystem::exists(Out() / "patches/game" / tags[i])) << i;
  EXPECT_EQ(ReadFile(Out() / "patches.txt"), list);
  EXPECT_EQ(ReadFile(Out() / VelGlobal::VersionFileName), versions);
}

// Every way a patch can fail: the client logs it once, takes the whole pack, and ends with the
// new release installed whole.
TEST_F(PackPatchUpdateTest, ABrokenPatchFallsBackToTheWholePackLoggedOnce) {
  // A way to spoil an update. The damage function gets the served tree and the patch's path
  // relative to it; signedList says whether the client is given the public key for that case.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& tree, const std::string& patch)> damage;
    bool signedList;
  };
  // Replaces the patch and gives its list entry the new size and MD5, so that the file agrees with
  // the list and the fault has to be found in the patch itself. Other entries are copied
  // unchanged.
  const auto rewriteList = [](const std::filesystem::path& tree, const std::string& patch,
                              const std::vector<std::uint8_t>& bytes) {
    data::FileBytes::Write(tree / patch, bytes);
    PatchList list;
    const PatchList published(ReadFile(tree / "patches.txt"));
    for (PatchList::Patch entry : published.patches()) {
      if (PatchList::PathOf(entry) == patch) {
        entry.size = bytes.size();
        entry.md5 = resources::Utility::MD5(bytes);
      }
      list.Add(entry);
    }
    // A signature copied with the tree no longer fits the rewritten list, so cases that use this
    // helper keep signedList false.
    WriteFile(tree / "patches.txt", list.Format());
  };
  const Case cases[] = {
      {"truncated",
       [](const auto& tree, const auto& patch) {
         const std::string bytes = ReadFile(tree / patch);
         WriteFile(tree / patch, bytes.substr(0, bytes.size() / 2));
       },
       false},
      {"forged, the list not matching it",
       [](const auto& tree, const auto& patch) {
         std::string bytes = ReadFile(tree / patch);
         // Flipping one bit leaves the length alone, so the size still agrees with the list and
         // only the MD5 differs.
         bytes[bytes.size() / 2] ^= 0x40;
         WriteFile(tree / patch, bytes);
       },
       false},
      {"forged, the list rewritten to match: a patch of another change",
       [&](const auto& tree, const auto& patch) {
         const std::string key = VelGlobal::AssetBundlesSecret();
         // Reads the pack installed on the client, so the damage has to run after Install.
         std::vector<std::uint8_t> base = data::FileBytes::Read(DownloadDir() / "game");
         std::string error;
         ASSERT_TRUE(engine::PackCipher::Decrypt(base, key, error)) << error;
         std::vector<std::uint8_t> other = base;
         // The patch made from this starts at the right base and is well formed, but leads to
         // content one bit away from that base instead of to release two.
         other[other.size() / 3] ^= 1;
         rewriteList(tree, patch, *resources::PackPatch::Make(base, other, key, error));
       },
       false},
      {"forged, the list rewritten to match: bytes that do not decrypt",
       [&](const auto& tree, const auto& patch) {
         rewriteList(tree, patch, std::vector<std::uint8_t>(4000, 7));
       },
       false},
      {"missing", [](const auto& tree, const auto& patch) { std::filesystem::remove(tree / patch); },
       false},
      {"listed larger than a pack may be",
       [](const auto& tree, const auto&) {
         PatchList list;
         const PatchList published(ReadFile(tree / "patches.txt"));
         for (PatchList::Patch entry : published.patches()) {
           // One byte over 512 MiB, or 536,870,913. Only the listed size changes; the patch file
           // stays intact.
           entry.size = (std::uint64_t{512} << 20) + 1;
           list.Add(entry);
         }
         WriteFile(tree / "patches.txt", list.Format());
       },
       false},
      {"the patch list without its signature",
       [](const auto& tree, const auto&) { std::filesystem::remove(tree / "patches.txt.sig"); },
       true},
      {"the patch list with a bad signature",
       [](const auto& tree, const auto&) {
         std::string list = ReadFile(tree / "patches.txt");
         // Doubling the list changes the signed bytes while the signature file stays as it was, so
         // the two no longer match.
         WriteFile(tree / "patches.txt", list + list);
       },
       true},
      {"the installed pack is not the base",
       [](const auto&, const auto&) {
         std::string bytes = ReadFile(DownloadDir() / "game");
         // Changes the client's own copy and leaves the served tree whole, so the patch is good
         // but has the wrong starting point.
         bytes[100] ^= 1;
         WriteFile(DownloadDir() / "game", bytes);
       },
       false},
  };
  Build("one", 128 * 1024);
  const std::filesystem::path v1 = Keep("v1");
  const data::OrnLanguage two = Build("two", 128 * 1024);
  const std::string patch = PatchPath("game", *Versions(v1).Find("game"), *two.Find("game"));
  // Without this check, a build that made no patch would send every case to the whole pack for the
  // wrong reason.
  ASSERT_TRUE(std::filesystem::exists(Out() / patch));
  std::string error;
  // The signer loads its key from a file, so the lambda writes that file before returning its
  // path.
  const auto signer = resources::VersionListSigner::Load(
      [&] {
        WriteFile(folder_.path() / "key.pem", kKey1Pem);
        return folder_.path() / "key.pem";
      }(),
      error);
  ASSERT_TRUE(signer) << error;
  // Both lists are signed once in Out(), and each case's tree then receives the signatures with
  // the copy.
  for (const std::string& list : {std::string("version.txt"), std::string("patches.txt")}) {
    data::FileBytes::Write(Out() / (list + ".sig"),
                           signer->Sign(data::FileBytes::Read(Out() / list)));
  }
  NginxServer server;
  UseServer(server);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path tree = folder_.path() / "tree";
    // Each case starts from an undamaged copy of the release and a client back on release one; the
    // previous case left release two installed.
    std::filesystem::remove_all(tree);
    std::filesystem::copy(Out(), tree, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(DownloadDir());
    Install(v1);
    c.damage(tree, patch);
    Serve(server, tree);
    // The key is static, so it is set on every pass; otherwise one case's key would stay in force
    // for the next.
    VelGlobal::m_versionListPublicKey = c.signedList ? std::string(kKey1Public) : "";
    const std::size_t warnings = PatchWarnings().size();
    const std::size_t before = server.Answers().size();

    EXPECT_EQ(Update(), std::optional<bool>(true));
    // Compared with Out(), which no case damages, and not with the served tree.
    ExpectInstalled(Out());
    EXPECT_TRUE(Holds(MovedSince(server, before).paths, "game"));
    // Exactly one more than before: a silent fallback fails here, and so does a warning logged
    // twice.
    EXPECT_EQ(PatchWarnings().size(), warnings + 1);
  }
}

// A client that does not use patches updates from the same tree: the version list and the
// packs are where they always were.
TEST_F(PackPatchUpdateTest, AClientWithoutPatchesUpdatesFromTheSameTree) {
  Build("one", 64 * 1024);
  const std::filesystem::path v1 = Keep("v1");
  Build("two", 64 * 1024);
  NginxServer server;
  UseServer(server);
  Serve(server, Out());
  Install(v1);
  // Turned off before the update, so the patches in the served tree should go unused.
  VelGlobal::UsePackPatches = false;

  const std::size_t before = server.Answers().size();
  EXPECT_EQ(Update(), std::optional<bool>(true));
  ExpectInstalled(Out());
  const Moved moved = MovedSince(server, before);
  // The whole request list is compared, in order, so even asking for patches.txt would fail the
  // test.
  EXPECT_EQ(moved.paths, (std::vector<std::string>{"version.txt", "game"}));
}

}  // namespace
}  // namespace resourcestest
