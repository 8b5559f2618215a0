#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace data {

// Gathers the Chinese texts of the config tables, writes each language's update file of texts
// still to translate, and turns the translation files into spreadsheets for the translators.
class CSVLanguageTool {
 public:
  // `assetFolder` is the project's asset folder; the data folders lie two levels above it.
  explicit CSVLanguageTool(std::filesystem::path assetFolder);

  // Collects the texts and writes the update files; false when the run ended on an error.
  bool Export();
  // Writes the spreadsheets of every language; false when one could not be made.
  bool CreateExcel();

  bool IsCheckMode = false;
  // Collected text and the table it was last found in, in order of first finding.
  std::vector<std::pair<std::string, std::string>> keyAndPaths;
  int indexOfTempName = -1;
  std::pair<float, float> scrollPosition{20, 10};
  std::string logMsg;

 private:
  void AddLog(const std::string& message);
  void Collect(const std::filesystem::path& table);
  void AddKey(std::string text, const std::string& tableName);
  void ExportLanguage(const std::string& language);
  std::vector<std::string> Languages() const;

  std::filesystem::path assetFolder_;
  std::filesystem::path sourceFolder_;
  std::filesystem::path languagesFolder_;
  std::filesystem::path sheetsFolder_;
  std::unordered_map<std::string, std::size_t> keyIndex_;
};

}  // namespace data
