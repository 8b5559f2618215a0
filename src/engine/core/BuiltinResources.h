#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The built-in resource folder installed with the binary: templates, scenes, language tables.
// Paths are relative ("Prefabs/line"); a path that would leave the folder is refused.
class BuiltinResources {
 public:
  // The folder from VELHOST_BUILTIN_DIR, else "resources/builtin" beside the executable, else
  // the source tree's folder.
  BuiltinResources();
  explicit BuiltinResources(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  std::optional<std::string> ReadText(std::string_view relativePath) const;
  // Whether the folder holds the file (a refused path: no), read or not.
  bool Has(std::string_view relativePath) const;
  // Parsed JSON document, cached; null (error logged) when missing or malformed.
  const nlohmann::json* LoadJson(const std::string& relativePath);

 private:
  std::string root_;
  std::map<std::string, nlohmann::json, std::less<>> cache_;
};

}  // namespace engine
