#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace data {

// What the data export tools share: the Chinese-text test, config table lines and cells, the
// table files of a folder, whole-text reads and writes and the panel's log.
class ToolText {
 public:
  // At least one character from U+4E00 to U+9FA5.
  static bool ContainsChinese(std::string_view text);
  // Lines cut at LF, a CR before it dropped.
  static std::vector<std::string_view> Lines(std::string_view text);
  // Cells cut at every comma (no quoting).
  static std::vector<std::string_view> Cells(std::string_view line);
  // Position of the last "TempName" key, -1 without one.
  static int IndexOfTempName(std::string_view keysLine);
  // The "*.CSV" files (any letter case) of `folder`, with its sub-folders when `recursive`,
  // sorted by path.
  static std::vector<std::filesystem::path> CsvFiles(const std::filesystem::path& folder,
                                                     bool recursive);
  // The file decoded as UTF-8 (a byte-order mark selects its own decoding).
  static std::string ReadText(const std::filesystem::path& path);
  // Replaces the file with `text` as UTF-8 with a byte-order mark.
  static void WriteText(const std::filesystem::path& path, std::string_view text);
  // Logs `message` and appends it, with a line break, to `logMsg`.
  static void AddLog(std::string& logMsg, engine::LogType type, std::string_view message);
};

}  // namespace data
