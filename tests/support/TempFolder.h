#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#ifdef VELHOST_BINARY_DIR
#include "TempBase.h"
#endif

namespace testsupport {

// A fresh folder, removed with everything in it. Tests put it under TempBase(); other
// programs under the system's temporary folder.
class TempFolder {
 public:
  explicit TempFolder(std::string_view tag = "tmp") {
    static std::atomic<int> counter{0};
#ifdef VELHOST_BINARY_DIR
    const std::filesystem::path base = TempBase();
#else
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#endif
    path_ = base /
            (std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const {
    return path_;
  }
  std::string str() const {
    return path_.string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
