#pragma once

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// Where tests make their temporary folders: TMPDIR when it is set (CTest gives every test one whose
// path is long, so that no test passes only on a short checkout path), else tmp/ of the build tree.
inline std::filesystem::path TempBase() {
  if (const char* base = std::getenv("TMPDIR"); base != nullptr && *base != '\0') {
    return base;
  }
  return std::filesystem::path(VELHOST_BINARY_DIR) / "tmp";
}

}  // namespace testsupport
