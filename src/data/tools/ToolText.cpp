/*
 * Text and file helpers that the table tools combine: CsvFiles finds the tables, ReadText decodes
 * one, Lines and Cells cut it, and WriteText stores the result. Lines and Cells return views into
 * their argument, so the caller must keep that text alive and unchanged while using them. File and
 * decoding errors are not caught here.
 */
#include "data/tools/ToolText.h"

#include <algorithm>
#include <cstdint>

#include "data/FileBytes.h"
#include "data/TextCodec.h"

namespace data {

bool ToolText::ContainsChinese(std::string_view text) {
  // U+4E00..U+9FA5 are three-byte sequences led by 0xE4..0xE9.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    if (b0 < 0xE4 || b0 > 0xE9) continue;
    const auto b1 = static_cast<std::uint8_t>(text[i + 1]);
    const auto b2 = static_cast<std::uint8_t>(text[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
    // Joins the 4 + 6 + 6 payload bits: E4 B8 AD gives 0x4000 | 0x0E00 | 0x2D = U+4E2D. The range
    // test is still needed, as lead byte E4 starts at U+4000.
    const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
    if (c >= 0x4E00 && c <= 0x9FA5) return true;
  }
  return false;
}

std::vector<std::string_view> ToolText::Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // A line break at the very end adds no empty line: "a\r\nb\n" gives "a" and "b", while an
    // empty text gives none.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> ToolText::Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  for (;;) {
    const std::size_t comma = line.find(',');
    // Empty cells are kept so that positions stay column numbers: "a,,b," gives four cells, and an
    // empty line gives one.
    cells.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return cells;
    line.remove_prefix(comma + 1);
  }
}

int ToolText::IndexOfTempName(std::string_view keysLine) {
  const std::vector<std::string_view> keys = Cells(keysLine);
  for (std::size_t i = keys.size(); i-- > 0;) {
    // The whole cell must match, letter case and blanks included.
    if (keys[i] == "TempName") return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::filesystem::path> ToolText::CsvFiles(const std::filesystem::path& folder,
                                                      bool recursive) {
  std::vector<std::filesystem::path> files;
  const auto take = [&files](const std::filesystem::directory_entry& entry) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (entry.is_regular_file() && ext == ".CSV") files.push_back(entry.path());
  };
  if (recursive) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) take(entry);
  } else {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) take(entry);
  }
  // Directory iteration has no fixed order; sorting makes repeated runs handle the tables in the
  // same one.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ToolText::ReadText(const std::filesystem::path& path) {
  return TextCodec::Decode(FileBytes::Read(path), TextEncoding::Utf8);
}

void ToolText::WriteText(const std::filesystem::path& path, std::string_view text) {
  FileBytes::Write(path, TextCodec::Encode(text, TextEncoding::Utf8Bom));
}

void ToolText::AddLog(std::string& logMsg, engine::LogType type, std::string_view message) {
  engine::Log::Write(type, message);
  logMsg.append(message);
  logMsg += '\n';
}

}  // namespace data
