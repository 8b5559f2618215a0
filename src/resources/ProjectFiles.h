#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace resources {

// The files of a project's source folders, read only while they stay inside the project.
class ProjectFiles {
 public:
  struct File {
    std::string rel;             // "/"-separated, under the listed folder
    std::filesystem::path real;  // what is read
  };

  // Whether the canonical path `real` is `tree` or lies under it.
  static bool IsInside(const std::filesystem::path& real, const std::filesystem::path& tree);
  // Empty, or why the file at `path` is not read: its real path leads out of `tree` (the
  // canonical project folder), through a link.
  static std::string Outside(const std::filesystem::path& path, const std::filesystem::path& tree);

  // Regular files under `root`, sorted; hidden files left out, links followed only while their
  // real path stays inside `tree` (the canonical project folder): a link out of it is an error.
  // Links to folders are not followed and are reported in `skipped`. A missing root gives none.
  static bool List(const std::filesystem::path& root, const std::filesystem::path& tree,
                   std::vector<File>& out, std::vector<std::string>& skipped, std::string& error);
};

}  // namespace resources
