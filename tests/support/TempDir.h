/*
 * Gives a test its own scratch folder for one object's lifetime, with helpers to fill and inspect
 * it. The static read and write helpers take full paths, which the slash operator builds from
 * entry names.
 */
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempBase.h"

namespace testsupport {

// A fresh folder under the tests' temporary folder (TempBase), removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    // Process id plus counter keeps parallel processes and several objects apart: t-812-0, then
    // t-812-1.
    path_ = TempBase() / ("t-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A reused process id could otherwise inherit files from a run that ended without cleanup.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Names of the entries in the folder, sorted.
  std::string Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so sorting makes the text comparable.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Distinguishes a file that cannot be opened from an empty one, which gives "".
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
