#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/OrnLanguage.h"

namespace data {

// Writes copies of the config tables with their Chinese cells replaced by the translations of
// a key = value file, and lists the texts that have none.
class OrnDataTool {
 public:
  explicit OrnDataTool(const std::filesystem::path& assetFolder);

  // False when the run ended on an error.
  bool Export();

  std::vector<std::string> filterList;
  std::filesystem::path csvPaths;
  std::filesystem::path csvOutputPaths;
  std::filesystem::path LocalizationPath;
  std::filesystem::path UpdatePath;
  // Texts listed so far.
  std::unordered_set<std::string> Localization;
  std::string textLocalization;
  std::string textCSV;
  bool checkMode = false;
  OrnLanguage language;
  int indexOfTempName = -1;
  std::pair<float, float> scrollPosition{20, 10};
  std::string logMsg;

 private:
  void AddLog(const std::string& message);
  void Process(const std::filesystem::path& table);
  void List(std::string_view text, const std::string& tableName);
};

}  // namespace data
