/*
 * Finds the root folder once, at construction, and serves files below it as text or parsed JSON.
 * Reads and existence checks pass the same lexical path test before touching the disk. LoadJson
 * builds on ReadText and keeps each parsed document in the cache.
 */
#include "engine/core/BuiltinResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonDocument.h"
#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string DefaultRoot() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("VELHOST_BUILTIN_DIR"); env != nullptr && *env != '\0')
    return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate :
         {exe.parent_path() / "resources/builtin", exe.parent_path() / "../share/velhost/builtin"}) {
      // Normalising folds the "..": an executable in /opt/v/bin gives
      // /opt/v/share/velhost/builtin.
      if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
  }
  return VELHOST_BUILTIN_SOURCE_DIR;
}

bool IsSafeRelative(std::string_view path) {
  const fs::path p(path);
  // Joining an absolute path to the root would replace the root altogether.
  if (p.is_absolute() || path.empty()) return false;
  // Normalised first, so "a/../b" passes as "b", while "a/../../b" becomes "../b" and is refused.
  for (const auto& part : p.lexically_normal())
    if (part == "..") return false;
  return true;
}

}  // namespace

BuiltinResources::BuiltinResources() : root_(DefaultRoot()) {}

std::optional<std::string> BuiltinResources::ReadText(std::string_view relativePath) const {
  if (!IsSafeRelative(relativePath)) {
    Log::Error("built-in resource path refused: " + std::string(relativePath));
    return std::nullopt;
  }
  std::ifstream in(fs::path(root_) / relativePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool BuiltinResources::Has(std::string_view relativePath) const {
  std::error_code ec;
  return IsSafeRelative(relativePath) && fs::is_regular_file(fs::path(root_) / relativePath, ec);
}

const nlohmann::json* BuiltinResources::LoadJson(const std::string& relativePath) {
  // Only successes are cached, so a missing or malformed file is read and logged again on each
  // call.
  if (auto it = cache_.find(relativePath); it != cache_.end()) return &it->second;
  const std::optional<std::string> text = ReadText(relativePath);
  if (!text) {
    Log::Error("built-in resource not found: " + relativePath);
    return nullptr;
  }
  std::string notJson;
  nlohmann::json doc = ParseJsonDocument(*text, notJson);
  if (doc.is_discarded()) {
    Log::Error("built-in resource is not valid JSON: " + relativePath + ": " + notJson);
    return nullptr;
  }
  // Map nodes stay put as others are added, so returned pointers remain valid while the cache
  // lives.
  return &cache_.emplace(relativePath, std::move(doc)).first->second;
}

}  // namespace engine
