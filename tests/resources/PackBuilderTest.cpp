/*
 * Builds packs from a small project folder and checks the files written, both through the
 * builder's interface and through the velhost command. Tests of refused builds compare the error
 * text and a Snapshot of the output taken before and after, which holds a failed build to leaving
 * the old packs alone. OpenPack reads a result back with the engine's own reader and the key it
 * was built with. The command runs as a child process, behind a shell pipe or on a
 * pseudo-terminal, and its tests are skipped when it is not built. Loops that damage the project
 * or the output repair them before the next case, because the cases share both.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>

#include "Md5.h"
#include "CraftedPack.h"
#include "PackFixture.h"
#include "TestZip.h"
#include "data/OrnLanguage.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PackFile.h"
#include "resources/PackBuilder.h"
#include "resources/Utility.h"

namespace resourcestest {
namespace {

using Names = std::vector<std::string>;

class PackBuilderTest : public PackFixture {
 protected:
  // Meant for packs that should be good: a failure is recorded with the reader's own message, and
  // the pointer returned may then be null.
  std::shared_ptr<engine::AssetBundle> OpenPack(const fs::path& file) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(engine::PackFile::Read(file.string(), Key(), bytes, error)) << error;
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), file.string(), error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
  }

  // Every file under `folder` (hidden ones too) with its bytes, and every folder as "<path>/".
  static std::map<std::string, Bytes> Snapshot(const fs::path& folder) {
    // A sorted map, so two snapshots compare equal whatever order the folder is walked in.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string rel = entry.path().lexically_relative(folder).generic_string();
      if (entry.is_directory()) {
        // Naming the key is enough to insert it with empty bytes, which records empty folders too.
        // The slash keeps a folder apart from a file of the same name and lets the restoring loop
        // further down tell the two apart.
        files[rel + "/"];
      } else {
        files[rel] = ReadBytes(entry.path());
      }
    }
    return files;
  }

  static std::string Command() {
    return std::string(VELHOST_BINARY_DIR) + "/apps/velhost/velhost";
  }
  static bool HaveCommand() { return fs::exists(Command()); }
  // Runs velhost with `args`; its exit code, and stdout and stderr together in `output` (stdout
  // alone when `stderr` is false).
  static int Velhost(const std::string& args, std::string* output = nullptr, bool stderr = true) {
    // The library is found through the run path, which a sanitizer's dlopen does not see.
    const std::string command = "LD_LIBRARY_PATH=" + std::string(VELHOST_BINARY_DIR) + "/lib " +
                                Command() + " " + args + (stderr ? " 2>&1" : " 2>/dev/null");
    // The line goes through a shell, so args are split at spaces and the redirections work. Paths
    // are passed unquoted and must not hold spaces or shell characters.
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    std::array<char, 4096> buffer;
    // Reads to the end of the stream before closing, because a child with more output than the
    // pipe holds would otherwise block or be cut off.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
      text.append(buffer.data(), n);
    // This is a wait status and not the exit code: an exit with 2 arrives as 512 and has to be
    // unpacked.
    const int status = ::pclose(pipe);
    if (output) *output = text;
    return WEXITSTATUS(status);
  }

  struct TerminalRun {
    // Stays -1 when the terminal or the pipe cannot be made, and is set to -1 when the child did
    // not exit normally, so it cannot pass for a code of the command.
    int exitCode = -1;
    std::string terminal;  // what reached the terminal on stderr
    std::string out;       // stdout, through a pipe
  };
  // Runs velhost with `args` and its stderr on a pseudo-terminal.
  static TerminalRun VelhostOnTerminal(const std::vector<std::string>& args) {
    TerminalRun run;
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    // The other side can be opened only after grantpt and unlockpt have succeeded.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return run;
    // Copied at once, since ptsname returns a buffer that its next call overwrites.
    const std::string slave = ::ptsname(master);
    int out[2];
    if (::pipe(out) != 0) return run;
    std::vector<std::string> argv = {Command()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must not change or go away before
    // execv. The null entry at the end is how execv finds the end of the list.
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // Made before the fork and kept in a variable because putenv stores the pointer and does not
    // copy the text, which must still exist when execv passes the environment on.
    const std::string library = "LD_LIBRARY_PATH=" + std::string(VELHOST_BINARY_DIR) + "/lib";
    const pid_t pid = ::fork();
    // The child puts stderr on the terminal and stdout on the pipe, then becomes the command. If
    // that fails it leaves with 127, as a shell does. It uses _exit so that it does not run the
    // test program's exit handlers or flush its buffered output a second time.
    if (pid == 0) {
      const int tty = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
      ::dup2(tty, 2);
      ::dup2(out[1], 1);
      ::putenv(const_cast<char*>(library.c_str()));
      ::execv(cargv[0], cargv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has just closed its own write end; with that still open the pipe would never
    // report its end. Both sources are served in one loop, because reading one to its end first
    // could leave the child blocked on the other once that is full.
    pollfd fds[] = {{master, POLLIN, 0}, {out[0], POLLIN, 0}};
    std::string* sinks[] = {&run.terminal, &run.out};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
      for (int i = 0; i < 2; ++i) {
        // A descriptor with no event is passed over, since a read on it would block.
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else {  // end of the pipe; EIO once the terminal has no writer left
          ::close(fds[i].fd);
          // poll ignores negative descriptors, so a finished source can keep its place and the
          // indexes still match sinks. The loop ends when both are finished.
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
};

TEST_F(PackBuilderTest, BuildsEncryptedPacksTheManifestPackAndTheVersionList) {
  const auto result = Build(out_);
  ASSERT_TRUE(result.ok()) << result.error;
  Names names;
  for (const auto& pack : result.packs) names.push_back(pack.name);
  // The order is part of the result: the conventional packs, then those of the pack map with a
  // pack for each variant, and the manifest pack last. Other tests index packs by it.
  EXPECT_EQ(names, (Names{"ab_lua", "ab_data", "ab_gamecfg", "ui/common", "ui/main", "chars.hd",
                          "chars.sd", "hero", "Android"}));
  EXPECT_EQ(result.skipped.size(), 1u);  // Lua/readme.md
  EXPECT_NE(result.skipped[0].find("readme.md: not a script"), std::string::npos);

  // Scripts are stored as .txt under Assets/Lua. The names come in byte order, so the capital T of
  // Types sorts before the p of preload.
  EXPECT_EQ(OpenPack(out_ / "ab_lua")->GetAllAssetNames(),
            (Names{"Assets/Lua/Types/Vector.txt", "Assets/Lua/preload.txt",
                   "Assets/Lua/tools/strings.txt"}));
  EXPECT_EQ(OpenPack(out_ / "ab_data")->GetAllAssetNames(), Names{"Assets/Data/1_items.CSV"});
  // A conventional folder without assets still gives a pack, one with no names in it.
  EXPECT_TRUE(OpenPack(out_ / "ab_gamecfg")->GetAllAssetNames().empty());
  EXPECT_EQ(OpenPack(out_ / "chars.sd")->GetAllAssetNames(), Names{"Assets/Arts/chars/c.txt"});

  // The manifest is an ordinary asset inside the pack named after the platform, so it is opened
  // and loaded like any other.
  auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
      OpenPack(out_ / "Android")->LoadAsset("AssetBundleManifest"));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllDependencies("hero"), Names{"chars.sd"});
  EXPECT_EQ(manifest->GetDirectDependencies("ui/main"), Names{"ui/common"});
  EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(), (Names{"chars.hd", "chars.sd"}));

  // version.txt: UTF-8 with a byte-order mark, "name = tag" lines, tags the MD5 of each file.
  const Bytes version = ReadBytes(out_ / "version.txt");
  ASSERT_GE(version.size(), 3u);
  // The mark takes three bytes. They are checked and then skipped, so that the text starts with
  // the first pack's name.
  EXPECT_EQ(Bytes(version.begin(), version.begin() + 3), (Bytes{0xEF, 0xBB, 0xBF}));
  const std::string text(version.begin() + 3, version.end());
  EXPECT_TRUE(text.starts_with("ab_lua = " + testsupport::Md5Hex(ReadBytes(out_ / "ab_lua")) + "\n"));
  data::OrnLanguage list(text);
  // The manifest pack has its line too, which makes nine entries; version.txt does not list
  // itself.
  ASSERT_EQ(list.Entries().size(), result.packs.size());
  for (const auto& pack : result.packs) {
    ASSERT_TRUE(list.Find(pack.name)) << pack.name;
    // The tag is taken over the file as it lies on disk, so over the encrypted bytes. It has to
    // agree with both the list and the result.
    EXPECT_EQ(*list.Find(pack.name), testsupport::Md5Hex(ReadBytes(out_ / pack.name)));
    EXPECT_EQ(pack.md5, *list.Find(pack.name));
  }
}

TEST_F(PackBuilderTest, TheSameProjectGivesTheSameBytes) {
  const auto first = Build(out_);
  // A different output folder, so the bytes may not depend on where they are written.
  const auto second = Build(root_ / "again");
  ASSERT_TRUE(first.ok() && second.ok());
  for (std::size_t i = 0; i < first.packs.size(); ++i)
    EXPECT_EQ(first.packs[i].md5, second.packs[i].md5) << first.packs[i].name;
  WriteText(project_ / "Lua/preload.lua", "return function() return false end");
  const auto changed = Build(root_ / "changed");
  // By the order checked in the first test, 0 is ab_lua and 1 is ab_data. A changed script gives
  // its own pack a new tag and leaves the other as it was.
  EXPECT_NE(changed.packs[0].md5, first.packs[0].md5);
  EXPECT_EQ(changed.packs[1].md5, first.packs[1].md5);
}

TEST_F(PackBuilderTest, BadProjectsAndPackMapsAreRefused) {
  struct Case {
    const char* what;
    std::string map;
    const char* error;
  };
  const Case cases[] = {
      {"not JSON", "{", "the pack map is not valid JSON: parse error at line 1, column 2"},
      {"cut short", "{\"packs\": [\n  {\"name\": \"x\",\n", "not valid JSON: parse error at line 3"},
      {"no packs", R"({"pack": []})", "must be a JSON object with a \"packs\" array"},
      {"no name", R"({"packs": [{"folders": ["Assets"]}]})", "needs a \"name\""},
      {"bad name", R"({"packs": [{"name": "../x", "folders": ["Assets"]}]})",
       "not a valid pack name"},
      {"both", R"({"packs": [{"name": "x", "folders": ["Assets"], "variants": {}}]})",
       "either \"folders\" or \"variants\""},
      {"variant name",
       R"({"packs": [{"name": "x", "variants": {"hdd": ["Assets"], "sd": ["Assets"]}}]})",
       "two lower-case letters"},
      {"one variant", R"({"packs": [{"name": "x", "variants": {"hd": ["Assets"]}}]})",
       "at least two"},
      {"escaping folder", R"({"packs": [{"name": "x", "folders": ["../Lua"]}]})",
       "relative paths inside the project"},
      {"missing folder", R"({"packs": [{"name": "x", "folders": ["Nowhere"]}]})", "does not exist"},
      {"twice",
       R"({"packs": [{"name": "x", "folders": ["Assets/Arts/hero"]}, {"name": "x", "folders": ["Assets/Arts/hero"]}]})",
       "defined twice"},
      {"reserved", R"({"packs": [{"name": "Android", "folders": ["Assets/Arts/hero"]}]})",
       "is reserved"},
      {"conventional", R"({"packs": [{"name": "ab_lua", "folders": ["Assets/Arts/hero"]}]})",
       "defined twice"},
      {"shared asset",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"]}, {"name": "b", "folders": ["Assets/Arts"]}]})",
       "Assets/Arts/hero/h.txt is in both a and b"},
      {"unknown dependency",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"], "dependencies": ["zz"]}]})",
       "depends on unknown pack zz"},
      {"cycle",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"], "dependencies": ["b"]}, {"name": "b", "folders": ["Assets/Arts/ui"], "dependencies": ["a"]}]})",
       "form a cycle"},
  };
  for (const Case& c : cases) {
    WriteText(project_ / "packs.json", c.map);
    const auto result = Build(out_);
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_TRUE(result.packs.empty()) << c.what;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
  }
  EXPECT_FALSE(fs::exists(out_));  // not even the output folder is made
  resources::PackBuilder::Options options{root_ / "none", out_, "Android", Key(), std::nullopt};
  EXPECT_NE(resources::PackBuilder::Build(options).error.find("is not a project folder"),
            std::string::npos);
  options.project = project_;
  // The platform is the name of the manifest pack's file in the output, which a slash would turn
  // into a path.
  options.platform = "a/b";
  EXPECT_FALSE(resources::PackBuilder::Build(options).ok());
  options.platform = "Android";
  // The loop left its last bad map behind. The project is made good again so that the output path
  // is the only thing left to refuse.
  WriteProject();
  WriteText(root_ / "file", "not a folder");
  options.output = root_ / "file";
  EXPECT_EQ(resources::PackBuilder::Build(options).error, (root_ / "file").string() +
                                                              " is not a folder");
  const std::string kept = "not a folder";
  EXPECT_EQ(ReadBytes(root_ / "file"), Bytes(kept.begin(), kept.end()));
}

// Links out of the project are refused with their path; links that stay inside are followed
// for files and reported for folders.
TEST_F(PackBuilderTest, LinksOutOfTheProjectAreRefused) {
  BuildPacks();
  const auto before = Snapshot(out_);
  const fs::path outside = root_ / "outside";
  WriteText(outside / "secret.lua", "password = 'hunter2'");
  WriteText(outside / "etc/passwd.txt", "root:x:0:0");
  // The map outside names a folder of its own, yet the expected error is about the link to the
  // map, not about what it says.
  WriteText(outside / "packs.json", R"({"packs": [{"name": "etc", "folders": ["../../outside"]}]})");
  struct Case {
    const char* what;
    fs::path link;
    fs::path target;
  };
  // The relative target climbs four folders from client/Assets/Data, which passes the project
  // folder and ends beside it. The expected message gives the resolved path, not the text of the
  // link.
  const Case cases[] = {
      {"a script linked to a file outside", project_ / "Lua/secret.lua", outside / "secret.lua"},
      {"a pack-map folder linked to a folder outside", project_ / "client/Assets/Arts/hero",
       outside / "etc"},
      {"a conventional folder linked outside", project_ / "GameCfg", outside / "etc"},
      {"a link to a folder outside, inside a pack folder", project_ / "client/Assets/Arts/ui/main/e",
       outside / "etc"},
      {"a relative link climbing out", project_ / "client/Assets/Data/2_up.CSV",
       "../../../../outside/etc/passwd.txt"},
      {"the pack map linked to a file outside", project_ / "packs.json", outside / "packs.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases put their link where the project has a real file or folder. That one is moved
    // aside first and moved back afterwards, so the next case starts from the whole project.
    const fs::path moved = c.link.string() + ".moved";
    if (fs::exists(c.link)) fs::rename(c.link, moved);
    fs::create_symlink(c.target, c.link);
    const auto result = Build(out_);
    // An exact match: the message shows the link as it stands in the project, then the place where
    // it really ends.
    EXPECT_EQ(result.error, c.link.string() + " leads out of the project, to " +
                                fs::canonical(c.link).string());
    EXPECT_EQ(Snapshot(out_), before);
    // Removes the link itself; what it points to is left for the cases that share the target.
    fs::remove(c.link);
    if (fs::exists(moved)) fs::rename(moved, c.link);
  }

  // Inside the project: a file link is packed as the file, a folder link is not followed.
  fs::create_symlink("../../../../Lua/preload.lua", project_ / "client/Assets/Arts/hero/p.txt");
  fs::create_symlink("../common", project_ / "client/Assets/Arts/ui/main/common");
  fs::create_symlink("nowhere", project_ / "client/Assets/Arts/hero/gone.txt");
  const auto result = Build(out_);
  ASSERT_TRUE(result.ok()) << result.error;
  // The linked script is packed under the link's own name, p.txt, and not under that of its
  // target. gone.txt is missing because a link to nothing is skipped and reported, and does not
  // fail the build.
  EXPECT_EQ(OpenPack(out_ / "hero")->GetAllAssetNames(),
            (Names{"Assets/Arts/hero/h.txt", "Assets/Arts/hero/p.txt"}));
  EXPECT_EQ(OpenPack(out_ / "ui/main")->GetAllAssetNames(),
            (Names{"Assets/Arts/ui/main/b.txt", "Assets/Arts/ui/main/red.png"}));
  // Joins the list into one text, so the search does not depend on the order of the entries.
  const std::string skipped = testing::PrintToString(result.skipped);
  EXPECT_NE(skipped.find("ui/main/common: a link to a folder, not followed"), std::string::npos);
  EXPECT_NE(skipped.find("hero/gone.txt: a link to nothing"), std::string::npos);
}

// Names that cannot all be files of the output, and an output folder in the way: refused before
// anything is written.
TEST_F(PackBuilderTest, ClashingNamesAreRefusedBeforeAnythingIsWritten) {
  BuildPacks();
  WriteText(out_ / "update.json", "{}");  // the content server's own file
  // The state the output is put back to after each case, with the packs and the extra file.
  const auto before = Snapshot(out_);
  const std::string hero = R"({"name": "hero", "folders": ["Assets/Arts/hero"]})";
  struct Case {
    const char* what;
    std::string platform;
    std::string map;  // packs.json, or empty for the fixture's
    std::string error;
    // Runs after the project is written and does nothing by default; two cases use it to put
    // something in the way inside out_.
    std::function<void()> prepare = [] {};
  };
  // A pack's name is its path in the output. Packs a and a/b would need a to be a file and a
  // folder at once, and the same goes for names below the manifest pack or version.txt, which the
  // build writes itself.
  const Case cases[] = {
      {"the version list as platform", "version.txt", "",
       "\"version.txt\" is not a platform folder name"},
      {"a pack that is another's folder", "Android",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"]},
                     {"name": "a/b", "folders": ["Assets/Arts/ui"]}]})",
       "a and a/b cannot both be written: a would be a file and a folder"},
      {"a pack inside the manifest pack", "Android",
       R"({"packs": [{"name": "Android/x", "folders": ["Assets/Arts/hero"]}]})",
       "Android and Android/x cannot both be written: Android would be a file and a folder"},
      {"a pack inside the version list", "Android",
       R"({"packs": [{"name": "version.txt/x", "folders": ["Assets/Arts/hero"]}]})",
       "version.txt and version.txt/x cannot both be written: version.txt would be a file and "
       "a folder"},
      {"a name the downloader refuses", "Android",
       R"({"packs": [{"name": "a..b", "folders": ["Assets/Arts/hero"]}]})",
       "pack name a..b cannot be served: the path holds \"..\""},
      {"a folder where a pack goes", "Android", R"({"packs": [)" + hero + "]}",
       (out_ / "hero").string() + " is a folder where hero goes",
       [&] { fs::rename(out_ / "hero", out_ / "hero.old"), fs::create_directory(out_ / "hero"); }},
      {"a file where a folder is needed", "Android",
       R"({"packs": [{"name": "x/y", "folders": ["Assets/Arts/hero"]}]})",
       (out_ / "x").string() + " is a file where x/y needs a folder",
       [&] { WriteText(out_ / "x", "old"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the fixture's pack map, which the case before may have replaced; an empty map in a
    // case means this one is used.
    WriteProject();
    if (!c.map.empty()) WriteText(project_ / "packs.json", c.map);
    c.prepare();
    // Taken after prepare and not before the loop, since prepare changes the output itself and the
    // build must keep that change.
    const auto there = Snapshot(out_);
    resources::PackBuilder::Options options{project_, out_, c.platform, Key(), std::nullopt, {}};
    const auto result = resources::PackBuilder::Build(options);
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(result.packs.empty());
    EXPECT_EQ(Snapshot(out_), there);
    fs::remove_all(out_);
    fs::create_directories(out_);
    // Folders sort before what they contain, "ui/" before "ui/common", so a folder is there by the
    // time its files are written.
    for (const auto& [rel, bytes] : before) {
      if (rel.ends_with('/')) {
        fs::create_directories(out_ / rel);
      } else {
        WriteBytes(out_ / rel, bytes);
      }
    }
  }
}

// A build that fails while it writes leaves the previous output as it was; one that succeeds
// replaces the packs and keeps the folder's other files.
TEST_F(PackBuilderTest, AFailedBuildLeavesTheOldOutputWhole) {
  BuildPacks();
  WriteText(out_ / "update.json", "{}");
  // Stands for the staging folder of an earlier run that never finished. The next build clears it
  // away, even though that build fails.
  WriteText(out_ / ".pack-build-32769/ab_lua", "left by a build that was killed");
  const auto before = Snapshot(out_);
  // ab_lua comes first and is staged with new content before the failure. If packs were moved into
  // place one by one, the old ab_lua would already be gone.
  WriteText(project_ / "Lua/preload.lua", "return function() return 'new' end");
  WriteText(project_ / "client/Assets/Arts/hero/h.txt", "new hero");

  resources::PackBuilder::Options options{project_, out_, "Android", Key(), std::nullopt, {}};
  std::vector<std::size_t> done;
  options.progress = [&](const resources::PackBuilder::Progress& p) {
    done.push_back(p.packsDone);
    EXPECT_EQ(p.packsTotal, 9u);
    // Three packs are staged when a source of a later pack goes away.
    if (p.packsDone == 3) fs::remove(project_ / "client/Assets/Arts/hero/h.txt");
  };
  auto result = resources::PackBuilder::Build(options);
  EXPECT_NE(result.error.find("hero/h.txt: No such file or directory"), std::string::npos)
      << result.error;
  // Seven packs come before hero in the build order, ab_lua to chars.sd. hero is the eighth and
  // its source was removed after the third, so the count stops at 7 of 9.
  EXPECT_EQ(done, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
  auto after = Snapshot(out_);
  auto expected = before;  // but for the abandoned staging folder, which is removed
  // A snapshot holds the folder and its file under separate keys, so both have to go.
  expected.erase(".pack-build-32769/");
  expected.erase(".pack-build-32769/ab_lua");
  EXPECT_EQ(after, expected);

  WriteText(project_ / "client/Assets/Arts/hero/h.txt", "new hero");
  std::uint64_t bytes = 0;
  // Overwritten by each report, so after the build it holds the last one. That equals the sum over
  // the packs, which shows that the figure is a running total.
  options.progress = [&](const resources::PackBuilder::Progress& p) { bytes = p.bytes; };
  result = resources::PackBuilder::Build(options);
  ASSERT_TRUE(result.ok()) << result.error;
  std::uint64_t total = 0;
  for (const auto& pack : result.packs) total += pack.bytes;
  EXPECT_EQ(bytes, total);
  after = Snapshot(out_);
  EXPECT_EQ(after["update.json"], ReadBytes(out_ / "update.json"));
  // The script changed, so its pack did; the data folder did not, and its pack comes out with the
  // same bytes.
  EXPECT_NE(after["ab_lua"], before.at("ab_lua"));
  EXPECT_EQ(after["ab_data"], before.at("ab_data"));
  for (const auto& [name, bytes] : after)  // no staging folder left
    EXPECT_FALSE(name.starts_with(".pack-build-")) << name;
}

// The command line over the same project: exit codes and messages.
TEST_F(PackBuilderTest, TheCommandBuildsAndInspects) {
  if (!HaveCommand()) GTEST_SKIP() << "the velhost command is not built";
  std::string output;
  EXPECT_EQ(Velhost("pack build " + project_.string() + " " + out_.string(), &output), 0) << output;
  EXPECT_NE(output.find("skipped"), std::string::npos);
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "ui/main").string(), &output), 0) << output;
  EXPECT_NE(output.find("Assets/Arts/ui/main/red.png  texture 4x2"), std::string::npos) << output;
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "Android").string(), &output), 0);
  EXPECT_NE(output.find("\"allDependencies\""), std::string::npos);

  // 33 bytes are two 16-byte blocks and one byte more, which cannot be the length of an encrypted
  // pack.
  WriteBytes(root_ / "junk", Bytes(33, 1));
  EXPECT_EQ(Velhost("pack inspect " + (root_ / "junk").string(), &output), 2);
  EXPECT_NE(output.find("does not decrypt"), std::string::npos);
  EXPECT_EQ(Velhost("pack inspect " + (root_ / "nothing").string(), &output), 2);
  // Valid JSON, but an array where an object is needed. The message has to name the file at fault.
  WriteText(project_ / "packs.json", "[]");
  EXPECT_EQ(Velhost("pack build " + project_.string() + " " + out_.string(), &output), 2);
  EXPECT_NE(output.find("packs.json"), std::string::npos);
}

// A pack a client with the current settings would not open is built, with a warning naming it.
TEST_F(PackBuilderTest, APackOverTheClientsCapIsBuiltWithAWarning) {
  host::VelGlobal::MaxPackMegabytes = 1;
  // 1 << 20 bytes is exactly the cap of 1 MiB, so this file alone would fit. The CSV in the same
  // folder goes into the same pack and takes it over.
  WriteBytes(project_ / "client/Assets/Data/big.bytes", Bytes(1 << 20, 7));
  const auto result = Build(out_);
  // Being over the cap is a warning and not an error: the build succeeds and the pack is written.
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.warnings.size(), 1u);
  // rfind with position 0 can match at the very start only, which makes this a test for a prefix.
  EXPECT_EQ(result.warnings[0].rfind("pack " + host::VelGlobal::m_dataAssetBundle + " unpacks to ", 0),
            0u)
      << result.warnings[0];
  EXPECT_NE(result.warnings[0].find(" bytes, more than the 1048576 a client opens (MaxPackMegabytes 1)"),
            std::string::npos)
      << result.warnings[0];
}

// Refused builds: exit 2, the reason on one line, the previous output untouched.
TEST_F(PackBuilderTest, TheCommandRefusesUnsafeBuilds) {
  if (!HaveCommand()) GTEST_SKIP() << "the velhost command is not built";
  BuildPacks();
  const auto before = Snapshot(out_);
  const std::string build = "pack build " + project_.string() + " " + out_.string();
  const fs::path link = project_ / "client/Assets/Arts/ui/main/etc";
  fs::create_symlink("/etc", link);
  std::string output;
  EXPECT_EQ(Velhost(build, &output), 2);
  // The line break belongs to the expected text, so nothing may follow the reason on its line.
  EXPECT_NE(output.find("velhost pack build: " + link.string() +
                        " leads out of the project, to /etc\n"),
            std::string::npos)
      << output;
  // Removed so that the next refusal can only be about the platform name.
  fs::remove(link);
  EXPECT_EQ(Velhost(build + " --platform version.txt", &output), 2);
  EXPECT_NE(output.find("velhost pack build: \"version.txt\" is not a platform folder name\n"),
            std::string::npos)
      << output;
  WriteText(project_ / "packs.json", R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"]},
      {"name": "a/b", "folders": ["Assets/Arts/ui"]}]})");
  EXPECT_EQ(Velhost(build, &output), 2);
  EXPECT_NE(output.find("velhost pack build: a and a/b cannot both be written"), std::string::npos)
      << output;
  // One comparison covers the three refused builds above, none of which may have touched the
  // output.
  EXPECT_EQ(Snapshot(out_), before);
}

// On a terminal the build shows its progress in one line redrawn in place and clears it; what
// it prints otherwise is the same as without a terminal.
TEST_F(PackBuilderTest, TheCommandShowsProgressOnATerminal) {
  if (!HaveCommand()) GTEST_SKIP() << "the velhost command is not built";
  std::string piped;
  // stderr is dropped here, so piped holds stdout alone and can be compared with the stdout of the
  // terminal run.
  ASSERT_EQ(Velhost("pack build " + project_.string() + " " + (root_ / "piped").string(), &piped,
                    false),
            0);
  EXPECT_EQ(piped.find('\r'), std::string::npos);
  const TerminalRun run = VelhostOnTerminal({"pack", "build", project_.string(), out_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.terminal;
  // The two runs write to different folders, so equal text also means that stdout does not depend
  // on the output path.
  EXPECT_EQ(run.out, piped);
  std::vector<std::string> lines;
  // A progress line starts with a carriage return and its title and runs up to the next escape
  // character. Starting at at + 1 leaves out the carriage return.
  for (std::size_t at = run.terminal.find("\rpack build: "); at != std::string::npos;
       at = run.terminal.find("\rpack build: ", at + 1))
    lines.push_back(run.terminal.substr(at + 1, run.terminal.find('\x1b', at) - at - 1));
  // One redraw for each pack, the manifest pack included.
  ASSERT_EQ(lines.size(), 9u) << run.terminal;
  EXPECT_EQ(lines.front().substr(0, 26), "pack build: 1 of 9 packs, ");
  std::uint64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out_)) {
    // version.txt is written by the build but is not a pack, so the progress figure does not count
    // it.
    if (entry.is_regular_file() && entry.path().filename() != "version.txt")
      total += entry.file_size();
  }
  // The expected text is written in KiB, so the total has to lie between 1 KiB and 1 MiB. If the
  // fixture grows past that, this line says so before the comparison below fails.
  ASSERT_TRUE(total >= 1024 && total < (1u << 20)) << total;
  char kib[32];
  // One decimal place: 1536 bytes would read "1.5 KiB".
  std::snprintf(kib, sizeof kib, "%.1f KiB", static_cast<double>(total) / 1024);
  EXPECT_EQ(lines.back(), std::string("pack build: 9 of 9 packs, ") + kib);
  // Cleared before the lines that follow it ("skipped ...", on the terminal's line ends).
  EXPECT_NE(run.terminal.find("\x1b[K\r\x1b[Kskipped "), std::string::npos) << run.terminal;
}

// Packs made to exhaust memory or block the reader: each is refused with its reason and exit 2.
TEST_F(PackBuilderTest, InspectRefusesHostilePacks) {
  if (!HaveCommand()) GTEST_SKIP() << "the velhost command is not built";
  using testsupport::CraftedPack;
  std::vector<CraftedPack::Entry> bomb;
  for (int i = 0; i < 4; ++i)
    bomb.push_back({"Assets/" + std::to_string(i) + ".bytes", 1u << 30, Bytes(1u << 20, 0)});
  WritePack("bomb", CraftedPack::Zip(bomb), Key());
  std::vector<std::pair<std::string, Bytes>> images;
  // At four bytes a pixel 8192 x 8192 is 268435456 bytes, four times the 67108864 an image may
  // take. The entries are mere headers, so the whole pack stays under 6000 bytes and the refusal
  // rests on the size they declare.
  for (int i = 0; i < 8; ++i)
    images.emplace_back("Assets/" + std::to_string(i) + ".png", CraftedPack::PngHeader(8192, 8192));
  // Comes after the images, so its line in the output shows that the listing goes on past entries
  // that do not load.
  images.emplace_back("Assets/note.txt", Bytes{'o', 'k'});
  WritePack("images", enginetest::MakeZip(images), Key());
  ASSERT_LT(fs::file_size(out_ / "images"), 6000u);
  // A pipe that no one writes to: opening it for reading in the ordinary way would wait forever,
  // so the command has to look at the kind of file first.
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);

  std::string output;
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "bomb").string(), &output), 2);
  // The whole output is compared, so a refused pack prints its reason and nothing else.
  EXPECT_EQ(output, "velhost pack inspect: " + (out_ / "bomb").string() +
                        ": its entries unpack to more than the 536870912 bytes a pack may hold\n");
  // The exit code is 2 although the pack opens and its text is listed; images that do not load are
  // enough.
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "images").string(), &output), 2);
  EXPECT_NE(output.find("Assets/7.png  does not load"), std::string::npos) << output;
  EXPECT_NE(output.find("the image is 8192x8192, 268435456 bytes decoded, more than the 67108864 "
                        "bytes an image may take"),
            std::string::npos);
  EXPECT_NE(output.find("Assets/note.txt  text, 2 bytes"), std::string::npos);
  EXPECT_EQ(Velhost("pack inspect " + (root_ / "fifo").string(), &output), 2);
  EXPECT_EQ(output,
            "velhost pack inspect: " + (root_ / "fifo").string() + ": not a regular file\n");
}

}  // namespace
}  // namespace resourcestest
