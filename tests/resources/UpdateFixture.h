#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "NginxServer.h"
#include "TempFolder.h"
#include "TestZip.h"
#include "data/OrnLanguage.h"
#include "engine/resources/PackCipher.h"
#include "host/VelGlobal.h"

namespace resourcestest {

using namespace std::chrono_literals;
using host::VelGlobal;

// One file of the content server: its path, version tag and bytes.
struct PackFile {
  std::string path;
  std::string version;
  std::string bytes;
};

inline std::string Pattern(std::size_t size, int seed) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    text[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed) * 97 + i / 509) & 0xFF);
  }
  return text;
}

// A real pack named `path` whose one entry holds `text`, encrypted with the pack key; the
// manifest pack (named after the platform) holds an empty manifest too.
inline PackFile TextPack(std::string path, std::string version, std::string_view text) {
  std::vector<std::pair<std::string, enginetest::Bytes>> entries = {
      {"Assets/Arts/" + path + ".txt", enginetest::Bytes(text.begin(), text.end())}};
  if (path == VelGlobal::platformName) {
    entries.emplace_back("AssetBundleManifest", enginetest::ToBytes(R"({"packs": {}})"));
  }
  std::string error;
  const std::vector<std::uint8_t> encrypted = engine::PackCipher::Encrypt(
      enginetest::MakeZip(entries), VelGlobal::AssetBundlesSecret(), error);
  EXPECT_FALSE(encrypted.empty()) << error;
  return {std::move(path), std::move(version), std::string(encrypted.begin(), encrypted.end())};
}

inline std::string VersionText(const std::vector<PackFile>& files) {
  std::string text;
  for (const PackFile& f : files) text += f.path + " = " + f.version + "\n";
  return text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An engine on a manual clock with the settings pointed at a temporary app: a packaged folder,
// a persistent folder, app version 1.0, user group 0, platform "Android".
class UpdateFixture : public testsupport::EngineFixture {
 protected:
  UpdateFixture() {
    VelGlobal::persistentDataPath = (folder_.path() / "persistent").string();
    VelGlobal::streamingAssetsPath = (folder_.path() / "packaged").string();
    VelGlobal::platformName = "Android";
    VelGlobal::Version = "1.0";
    VelGlobal::UserGroup = "0";
    engine().application().SetPersistentDataPath(VelGlobal::persistentDataPath);
    engine().application().SetStreamingAssetsPath(VelGlobal::streamingAssetsPath);
    std::filesystem::create_directories(VelGlobal::streamingAssetsPath);
  }
  // Every task and transfer ends before the settings go back (ResetProcessState.cpp).
  ~UpdateFixture() override { engine_.reset(); }

  static std::string ServerDir() { return "version" + VelGlobal::Version + "/0/Android/"; }
  static std::filesystem::path DownloadDir() { return VelGlobal::AssetBundlesDownloadPath(); }
  static std::filesystem::path PackagedDir() { return VelGlobal::AssetBundlesLocalPath(); }

  void UseServer(const testsupport::NginxServer& server) {
    VelGlobal::m_baseDownloadResourceURL = server.Url();
  }
  static void Publish(const testsupport::NginxServer& server, const std::vector<PackFile>& files) {
    for (const PackFile& f : files) server.Write(ServerDir() + f.path, f.bytes);
    server.Write(ServerDir() + VelGlobal::VersionFileName, VersionText(files));
  }
  // The server's requests below the version folder, without their random query.
  static std::vector<std::string> Fetched(const testsupport::NginxServer& server) {
    std::vector<std::string> paths;
    const std::string prefix = "/" + ServerDir();
    for (std::string line : server.Requests()) {
      line = line.substr(0, line.find('?'));
      if (line.starts_with(prefix)) paths.push_back(line.substr(prefix.size()));
    }
    return paths;
  }
  // Fetched, with the packs after the last update configuration or version list in name order:
  // a run fetches several at a time, and the server logs each as it finishes.
  static std::vector<std::string> FetchedPacksSorted(const testsupport::NginxServer& server) {
    std::vector<std::string> paths = Fetched(server);
    auto packs = paths.begin();
    for (auto it = paths.begin(); it != paths.end(); ++it) {
      if (*it == VelGlobal::UpdateFileName || *it == VelGlobal::VersionFileName) packs = it + 1;
    }
    std::sort(packs, paths.end());
    return paths;
  }
  static data::OrnLanguage LocalVersions() {
    return data::OrnLanguage(ReadFile(DownloadDir() / VelGlobal::VersionFileName));
  }

  testsupport::TempFolder folder_{"update"};
};

}  // namespace resourcestest
