/*
 * Finds Chinese texts in the config tables that a language has no entry for yet. Export collects
 * the distinct texts of all tables, then compares them with the keys of each language's
 * localization file and writes the rest to its update file. CreateExcel reads both files back from
 * disk and turns them into spreadsheets, so Export normally runs first. Both write to one log,
 * which Export clears. IsCheckMode has to be set before Export, as it decides what the update
 * lines contain.
 */
#include "data/tools/CSVLanguageTool.h"

#include <array>
#include <exception>
#include <unordered_set>

#include "data/CSVTool.h"
#include "data/UnicodeText.h"
#include "data/tools/ExcelTool.h"
#include "data/tools/ToolText.h"
#include "engine/log/Log.h"

namespace data {
namespace {

// Compared with the whole file name, case included.
constexpr std::array<std::string_view, 5> kSkippedTables = {
    "99_sensitive_word.CSV", "21_stages_section.CSV", "51_npc.CSV", "72_ad.CSV",
    "80_recharge_amount.CSV"};

std::filesystem::path LanguageToolFolder(const std::filesystem::path& assets, const char* rest) {
  // Joined as strings because `rest` starts with a slash, and path's operator/ would drop `assets`
  // before an absolute right side.
  return (assets.string() + rest);
}

// `text` without its last character.
std::string_view LanguageDropLast(std::string_view text) {
  if (text.empty()) return text;
  // Steps back over UTF-8 continuation bytes so that a character is never cut in half: "中文" has 6
  // bytes, `end` goes from 5 to 3, and "中" is left.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string LanguageFile(const std::filesystem::path& folder, const std::string& language,
                         const char* prefix, const char* extension) {
  return (folder / language / (prefix + language + extension)).string();
}

}  // namespace

// assetFolder_ is declared first in the class, so it is set before the other folders are derived
// from it. "/p/client/Assets" gives "/p/DataConfig/DataCfg_Output" as the source folder.
CSVLanguageTool::CSVLanguageTool(std::filesystem::path assetFolder)
    : assetFolder_(std::move(assetFolder)),
      sourceFolder_(
          LanguageToolFolder(assetFolder_, "/../../DataConfig/DataCfg_Output").lexically_normal()),
      languagesFolder_(
          LanguageToolFolder(assetFolder_, "/../../DataConfig/DataCfg_Output/_languages/")
              .lexically_normal()),
      sheetsFolder_(
          LanguageToolFolder(assetFolder_, "/../../DataConfig/DataCfg_Output/Data_languages/")
              .lexically_normal()) {}

void CSVLanguageTool::AddLog(const std::string& message) {
  ToolText::AddLog(logMsg, engine::LogType::Info, message);
}

bool CSVLanguageTool::Export() {
  logMsg.clear();
  if (!std::filesystem::is_directory(sourceFolder_)) {
    ToolText::AddLog(logMsg, engine::LogType::Error,
                     "CSV源文件目录不存在! " + sourceFolder_.string());
    return false;
  }
  AddLog("CSV源文件目录: " + sourceFolder_.string());
  // Cleared together, since keyIndex_ holds positions in keyAndPaths.
  keyAndPaths.clear();
  keyIndex_.clear();
  try {
    for (const std::filesystem::path& table : ToolText::CsvFiles(sourceFolder_, false)) {
      const std::string name = table.filename().string();
      bool skipped = false;
      for (std::string_view s : kSkippedTables) skipped = skipped || name == s;
      if (!skipped) Collect(table);
    }
    // Runs after all tables are collected, because each update file is made from the complete
    // list. An exception ends the run but leaves update files already written.
    for (const std::string& language : Languages()) ExportLanguage(language);
  } catch (const std::exception& e) {
    ToolText::AddLog(logMsg, engine::LogType::Error, e.what());
    return false;
  }
  return true;
}

void CSVLanguageTool::Collect(const std::filesystem::path& table) {
  const std::string text = ToolText::ReadText(table);
  const std::vector<std::string_view> lines = ToolText::Lines(text);
  // The fourth line tells which column to leave out; -1 matches no column, so then none is. Texts
  // are taken from the sixth line on.
  indexOfTempName = lines.size() > 3 ? ToolText::IndexOfTempName(lines[3]) : -1;
  const std::string name = table.filename().string();
  for (std::size_t i = 5; i < lines.size(); ++i) {
    const std::vector<std::string_view> cells = ToolText::Cells(lines[i]);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (static_cast<int>(c) == indexOfTempName || !ToolText::ContainsChinese(cells[c])) continue;
      AddKey(std::string(UnicodeText::Trim(cells[c])), name);
    }
  }
}

void CSVLanguageTool::AddKey(std::string text, const std::string& tableName) {
  // The size before the append is the index the new entry will get. For a text found in table A
  // and later in B, the entry keeps its place and its table becomes B.
  const auto [it, added] = keyIndex_.emplace(text, keyAndPaths.size());
  if (added) {
    keyAndPaths.emplace_back(std::move(text), tableName);
  } else {
    keyAndPaths[it->second].second = tableName;
  }
}

std::vector<std::string> CSVLanguageTool::Languages() const {
  std::vector<std::string> languages;
  if (!std::filesystem::is_directory(languagesFolder_)) return languages;
  for (const auto& entry : std::filesystem::directory_iterator(languagesFolder_)) {
    if (entry.is_directory()) languages.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting makes runs repeatable.
  std::sort(languages.begin(), languages.end());
  return languages;
}

void CSVLanguageTool::ExportLanguage(const std::string& language) {
  AddLog("导出配置表多语言文件 " + language);
  const std::string localization =
      LanguageFile(languagesFolder_, language, "localization_", ".CSV");
  std::unordered_set<std::string> translated;
  if (std::filesystem::is_regular_file(localization)) {
    const std::string text = ToolText::ReadText(localization);
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      // Passes over empty lines and those holding just the CR of a CRLF ending.
      if (line.size() <= 1) continue;
      const std::size_t first = line.find('=');
      if (first == std::string_view::npos) {
        AddLog("存在没有翻译的内容=" + std::string(line));
        continue;
      }
      // In "中文,=,Chinese" the part before the first '=' is "中文,"; dropping its last character, the
      // comma, gives the key "中文".
      const std::string key(LanguageDropLast(UnicodeText::Trim(line.substr(0, first))));
      if (!translated.insert(key).second) AddLog("存在相同的key=" + key);
    }
  } else {
    // `translated` stays empty here, so every collected text goes into the update file.
    AddLog("多语言文件读取失败:" + localization);
  }

  std::string update;
  for (const auto& [key, table] : keyAndPaths) {
    if (translated.contains(key)) continue;
    // Gives "中文,=," or, in check mode, "中文,=,item.CSV": the same layout the key parsing above
    // expects.
    update += key + ",=," + (IsCheckMode ? table : std::string()) + "\n";
  }
  // Written even when nothing is new, as CreateExcel reads an update file for each language.
  ToolText::WriteText(LanguageFile(languagesFolder_, language, "update_", ".CSV"), update);
  if (!update.empty()) AddLog(language + " 有新增的中文待翻译，请查看多语言更新文件!");
}

bool CSVLanguageTool::CreateExcel() {
  bool ok = true;
  try {
    for (const std::string& language : Languages()) {
      std::filesystem::create_directories(sheetsFolder_ / language);
      for (const char* prefix : {"localization_", "update_"}) {
        // The update file ends its lines with LF alone: each line is parsed on its own.
        const std::string text =
            ToolText::ReadText(LanguageFile(languagesFolder_, language, prefix, ".CSV"));
        CSVTool::Table rows;
        for (std::string_view line : ToolText::Lines(text)) {
          if (!line.empty()) rows.push_back(CSVTool::ParseLine(line));
        }
        // Write stands left of && so that it still runs after an earlier spreadsheet has failed.
        ok = ExcelTool::Write(LanguageFile(sheetsFolder_, language, prefix, ".xlsx"), rows) && ok;
      }
    }
  } catch (const std::exception& e) {
    ToolText::AddLog(logMsg, engine::LogType::Error, e.what());
    return false;
  }
  if (ok) AddLog("生成策划Excel成功！！！");
  return ok;
}

}  // namespace data
