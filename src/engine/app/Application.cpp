/*
 * Gives the running application its device identifier and its access to packaged files. The
 * identifier is worked out once, on construction, from a machine id and the user id. A packaged
 * read first checks the path as text, then resolves links on disk, and only then opens the file;
 * each stage that fails ends with an empty optional. SetStreamingAssetsPath must come before such
 * a read, which is refused while the folder is empty.
 */
#include "engine/app/Application.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Digest.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The machine's id file, or its host name when there is none.
std::string MachineId() {
  // The first file whose first line is not blank wins; a missing or blank one moves on to the
  // next.
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && !Trimmed(id).empty()) return Trimmed(id);
  }
  // The array starts zeroed and its last byte is kept out of the call, so a name cut short still
  // ends in a NUL.
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') return host.data();
  Log::Warning(
      "Application: no machine id and no host name; the device identifier only "
      "tells users apart");
  return {};
}

// Compares whole path components, not characters: /a/bc is not inside /a/b, because "bc" differs
// from "b" before the root is used up.
bool Inside(const fs::path& root, const fs::path& path) {
  const auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

Application::Application()
    : systemLanguage_(SystemLanguageFromEnvironment()),
      deviceUniqueIdentifier_(DeviceIdentifierFor(MachineId(), getuid())) {}

std::string Application::DeviceIdentifierFor(std::string_view machineId, unsigned userId) {
  // The newline keeps the two parts apart: id "1" with user 23 and id "12" with user 3 would
  // otherwise hash the same text.
  const std::string text = std::string(machineId) + "\n" + std::to_string(userId);
  if (std::optional<std::string> hex = Digest::Sha1Hex(Digest::BytesOf(text))) return *hex;
  Log::Error("Application: SHA-1 is not available; the device identifier is all zeros");
  return std::string(40, '0');
}

std::optional<std::vector<std::uint8_t>> Application::ReadPackagedFile(
    std::string_view relativePath, std::string* error) const {
  const auto refuse = [&](const std::string& why) {
    const std::string text =
        "ReadPackagedFile: \"" + std::string(relativePath) + "\" refused: " + why;
    Log::Error(text);
    SetError(error, text);
    return std::nullopt;
  };
  if (streamingAssetsPath_.empty()) return refuse("the packaged folder is not set");
  if (relativePath.empty()) return refuse("the path is empty");
  // System calls stop at a NUL, so the path opened would be shorter than the path checked.
  if (relativePath.find('\0') != std::string_view::npos) return refuse("the path holds a NUL byte");
  // Normalizing moves any surplus ".." to the front: "a/../../b" becomes "../b", so looking at the
  // first component is enough.
  const fs::path relative = fs::path(relativePath).lexically_normal();
  if (relative.is_absolute()) return refuse("the path is absolute");
  if (!relative.empty() && *relative.begin() == "..") {
    return refuse("the path leaves the packaged folder");
  }

  std::error_code ec;
  const fs::path root = fs::weakly_canonical(streamingAssetsPath_, ec);
  // Unlike weakly_canonical, this fails when the file does not exist, which is how a missing file
  // is reported.
  const fs::path file = fs::canonical(fs::path(streamingAssetsPath_) / relative, ec);
  if (ec) {
    SetError(error, "ReadPackagedFile: \"" + std::string(relativePath) + "\": " + ec.message());
    return std::nullopt;
  }
  if (!Inside(root, file)) return refuse("the path links outside the packaged folder");
  if (!fs::is_regular_file(file, ec)) {
    SetError(error, "ReadPackagedFile: \"" + std::string(relativePath) + "\" is not a file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  std::array<char, 65536> buffer;
  // The last block is usually short: read then fails, yet gcount still holds bytes to keep. A file
  // of 70000 bytes arrives as 65536 and 4464, and an empty one gives an empty vector.
  while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer.data(), buffer.data() + in.gcount());
  }
  // Reaching the end sets the eof and fail bits but not the bad bit, so a normal end passes.
  if (!in.is_open() || in.bad()) {
    SetError(error, "ReadPackagedFile: \"" + std::string(relativePath) +
                        "\" cannot be read: " + std::strerror(errno));
    return std::nullopt;
  }
  return bytes;
}

void Application::OpenURL(std::string_view url) {
  Log::Info("OpenURL: " + std::string(url));
  lastOpenedURL_ = url;
}

}  // namespace engine
