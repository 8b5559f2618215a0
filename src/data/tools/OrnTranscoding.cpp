/*
 * Rewrites the config tables as UTF-8 with a byte-order mark. Export walks the source folder, lets
 * IsUtf8 judge each table by its first line, decodes it accordingly and writes it under its file
 * name in the output folder.
 */
#include "data/tools/OrnTranscoding.h"

#include <exception>

#include "data/FileBytes.h"
#include "data/TextCodec.h"
#include "data/tools/ToolText.h"

namespace data {

// The output folder is a sibling, "DataCfg_Output" beside "DataCfg", so the recursive scan of the
// source does not meet converted tables.
OrnTranscoding::OrnTranscoding(const std::filesystem::path& assetFolder)
    : sourceFolder_(
          std::filesystem::path(assetFolder.string() + "/../../DataConfig/DataCfg").lexically_normal()),
      outputFolder_(std::filesystem::path(sourceFolder_.string() + "_Output")) {}

void OrnTranscoding::AddLog(const std::string& message) {
  ToolText::AddLog(logMsg, engine::LogType::Info, message);
}

bool OrnTranscoding::IsUtf8(const std::filesystem::path& table) {
  const std::vector<std::uint8_t> bytes = FileBytes::Read(table);
  // A view into `bytes`, cut at the first line feed before decoding. The cut splits no character,
  // as neither encoding uses that byte inside one.
  std::span<const std::uint8_t> first(bytes);
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] == '\n') {
      first = first.first(i);
      break;
    }
  }
  std::string line;
  try {
    line = TextCodec::Decode(first, TextEncoding::Utf8);
  } catch (const std::exception&) {
    return false;  // not UTF-8 at all
  }
  for (std::string_view cell : ToolText::Cells(line)) {
    if (ToolText::ContainsChinese(cell)) {
      AddLog("中文信息 >>> " + std::string(cell));
      return true;
    }
  }
  return false;
}

bool OrnTranscoding::Export() {
  if (!std::filesystem::is_directory(sourceFolder_)) {
    ToolText::AddLog(logMsg, engine::LogType::Error,
                     "CSV源文件目录不存在! " + sourceFolder_.string());
    return false;
  }
  AddLog("CSV源文件目录: " + sourceFolder_.string());
  AddLog("导出CSV目录: " + outputFolder_.string());
  // One table that fails ends the run; those written before it stay.
  try {
    std::filesystem::create_directories(outputFolder_);
    for (const std::filesystem::path& table : ToolText::CsvFiles(sourceFolder_, true)) {
      const bool utf8 = IsUtf8(table);
      AddLog(table.string() + " = " + engine::Log::Flag(utf8));
      const std::string text =
          utf8 ? ToolText::ReadText(table)
               : TextCodec::Decode(FileBytes::Read(table), TextEncoding::Gb2312);
      ToolText::WriteText(outputFolder_ / table.filename(), text);
    }
  } catch (const std::exception& e) {
    ToolText::AddLog(logMsg, engine::LogType::Error, e.what());
    return false;
  }
  return true;
}

}  // namespace data
