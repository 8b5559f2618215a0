#pragma once

#include <filesystem>
#include <string>

namespace data {

// Converts the config tables from GB2312 to UTF-8 into the output folder; tables whose first
// line already reads as Chinese in UTF-8 are taken as UTF-8.
class OrnTranscoding {
 public:
  explicit OrnTranscoding(const std::filesystem::path& assetFolder);

  // False when the run ended on an error.
  bool Export();

  std::string logMsg;

 private:
  void AddLog(const std::string& message);
  bool IsUtf8(const std::filesystem::path& table);

  std::filesystem::path sourceFolder_;
  std::filesystem::path outputFolder_;
};

}  // namespace data
