/*
 * Gathers the regular files of a source folder and checks that what a path really leads to stays
 * in the project tree. List walks the folder and passes the canonical path of each symlink it
 * meets to IsInside; Outside makes the same check for a single path. The tree has to be canonical
 * already, because the comparison looks at path components only and resolves nothing itself.
 */
#include "resources/ProjectFiles.h"

#include <algorithm>
#include <system_error>

namespace resources {

namespace fs = std::filesystem;

bool ProjectFiles::IsInside(const fs::path& real, const fs::path& tree) {
  // Compares component by component, so /p/ab is not taken to be inside /p/a, as it would be with
  // a string prefix test.
  const auto [t, r] = std::mismatch(tree.begin(), tree.end(), real.begin(), real.end());
  return t == tree.end();
}

std::string ProjectFiles::Outside(const fs::path& path, const fs::path& tree) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec || IsInside(real, tree)) return {};  // a file not there is reported where it is read
  return path.string() + " leads out of the project, to " + real.string();
}

bool ProjectFiles::List(const fs::path& root, const fs::path& tree, std::vector<File>& out,
                        std::vector<std::string>& skipped, std::string& error) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return true;
  if (!fs::is_directory(root, ec)) {
    error = root.string() + " is not a folder";
    return false;
  }
  const auto leaves = [&](const fs::path& path, const fs::path& real) {
    error = path.string() + " leads out of the project, to " + real.string();
    return false;
  };
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec || !IsInside(realRoot, tree)) return leaves(root, realRoot);
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.filename().string().starts_with('.')) {
      // Skipping the entry alone would still descend into the hidden folder.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    const bool link = it->is_symlink(ec);
    fs::path real = path;
    if (link) {
      real = fs::canonical(path, ec);
      if (ec) {
        skipped.push_back(path.string() + ": a link to nothing");
        ec.clear();
        continue;
      }
      if (!IsInside(real, tree)) return leaves(path, real);
    }
    if (it->is_regular_file(ec)) {
      out.push_back({path.lexically_relative(root).generic_string(), real});
    } else if (link && it->is_directory(ec)) {
      skipped.push_back(path.string() + ": a link to a folder, not followed");
    }
  }
  if (ec) {
    error = root.string() + ": " + ec.message();
    return false;
  }
  // Directory iteration has no specified order; sorting gives callers the same list each time.
  std::sort(out.begin(), out.end(), [](const File& a, const File& b) { return a.rel < b.rel; });
  return true;
}

}  // namespace resources
