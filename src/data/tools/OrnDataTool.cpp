/*
 * Builds translated copies of the config tables cell by cell. Export checks the source folder,
 * loads the translations, runs Process on each table outside filterList and then writes the update
 * file. Process looks up the Chinese cells, and List collects the untranslated ones in
 * textLocalization. With checkMode set no table is written; the update file then names the table
 * where each text was first met.
 */
#include "data/tools/OrnDataTool.h"

#include <exception>

#include "data/UnicodeText.h"
#include "data/tools/ToolText.h"

namespace data {
namespace {

// The strings are joined instead of using operator/, because `rest` starts with a slash and would
// replace the asset path as an absolute one. "/p/client/Assets" with "/../../Output/_Languages"
// becomes "/p/Output/_Languages".
std::filesystem::path OrnDataFolder(const std::filesystem::path& assets, const char* rest) {
  return std::filesystem::path(assets.string() + rest).lexically_normal();
}

// `text` with every comma made the full-width comma, which the table layout leaves alone.
std::string OrnDataFullWidthCommas(std::string_view text) {
  // Going byte by byte is enough: in UTF-8 the comma's byte never occurs inside a longer
  // character.
  std::string out;
  for (char c : text) {
    if (c == ',') {
      out += "，";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

OrnDataTool::OrnDataTool(const std::filesystem::path& assetFolder)
    : filterList{"70_text_cfg.CSV", "73_gonggao.CSV", "75_sensitive_word.CSV", "39_mall_dress.CSV"},
      csvPaths(OrnDataFolder(assetFolder, "/../../Output/data/DataCfg")),
      csvOutputPaths(OrnDataFolder(assetFolder, "/../../Output/_Languages")),
      LocalizationPath(OrnDataFolder(assetFolder, "/../../Output/data/DataCfg/_data.txt")),
      UpdatePath(OrnDataFolder(assetFolder, "/../../Output/data/DataCfg/_data_update.txt")) {}

void OrnDataTool::AddLog(const std::string& message) {
  ToolText::AddLog(logMsg, engine::LogType::Error, message);
}

bool OrnDataTool::Export() {
  AddLog("CSV源文件目录: " + csvPaths.string());
  AddLog("导出CSV目录: " + csvOutputPaths.string());
  AddLog("多语言文件: " + LocalizationPath.string());
  AddLog("多语言更新文件: " + UpdatePath.string());
  // A second run on the same object lists its texts afresh; logMsg keeps growing.
  Localization.clear();
  textLocalization.clear();
  // Checked before anything is written: the translation file lives in the source folder.
  if (!std::filesystem::is_directory(csvPaths)) {
    AddLog("CSV源文件目录不存在! " + csvPaths.string());
    return false;
  }
  try {
    if (std::filesystem::is_regular_file(LocalizationPath)) {
      language.Load(ToolText::ReadText(LocalizationPath));
    } else {
      language.Load(std::string_view());
      ToolText::WriteText(LocalizationPath, "");
    }
    if (!checkMode) std::filesystem::create_directories(csvOutputPaths);
    for (const std::filesystem::path& table : ToolText::CsvFiles(csvPaths, true)) {
      const std::string name = table.filename().string();
      // The match is on the exact file name, letter case included.
      if (std::find(filterList.begin(), filterList.end(), name) == filterList.end()) Process(table);
    }
    ToolText::WriteText(UpdatePath, textLocalization);
  } catch (const std::exception& e) {
    AddLog(e.what());
    return false;
  }
  if (!textLocalization.empty()) AddLog("有新增的中文待翻译，请查看多语言更新文件!");
  return true;
}

void OrnDataTool::Process(const std::filesystem::path& table) {
  const std::string text = ToolText::ReadText(table);
  const std::vector<std::string_view> lines = ToolText::Lines(text);
  // The fourth line holds the column keys. With fewer lines, or no such key, -1 matches no column
  // and every column may be translated.
  indexOfTempName = lines.size() > 3 ? ToolText::IndexOfTempName(lines[3]) : -1;
  const std::string name = table.filename().string();
  textCSV.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The header lines are carried over as they are.
    if (i < 5) {
      textCSV.append(lines[i]);
      textCSV += '\n';
      continue;
    }
    const std::vector<std::string_view> cells = ToolText::Cells(lines[i]);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) textCSV += ',';
      const std::string_view cell = cells[c];
      if (static_cast<int>(c) == indexOfTempName || !ToolText::ContainsChinese(cell)) {
        textCSV.append(cell);
        continue;
      }
      // Looked up without surrounding blanks, the same form List uses as its key. A cell without a
      // translation is copied untrimmed.
      const std::string* translation = language.Find(UnicodeText::Trim(cell));
      if (checkMode) {
        textCSV.append(cell);
        List(cell, name);
      } else if (translation != nullptr) {
        const std::string replaced = OrnDataFullWidthCommas(*translation);
        AddLog(replaced);
        textCSV += replaced;
      } else {
        textCSV.append(cell);
        List(cell, "");
      }
    }
    textCSV += '\n';
  }
  if (!checkMode) ToolText::WriteText(csvOutputPaths / name, textCSV);
}

void OrnDataTool::List(std::string_view text, const std::string& tableName) {
  const std::string key(UnicodeText::Trim(text));
  // The set keeps a text that occurs in several cells or tables to one line, under the table that
  // came first.
  if (language.Find(key) != nullptr || !Localization.insert(key).second) return;
  textLocalization += key + " = " + tableName + "\n";
}

}  // namespace data
