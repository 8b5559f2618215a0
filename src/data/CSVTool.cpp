#include "data/CSVTool.h"

#include <stdexcept>

#include "data/FileBytes.h"
#include "engine/log/Log.h"

namespace data {
namespace {

constexpr char kQuote = '"';
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

CSVTool::Table CSVTool::Read(const std::filesystem::path& filePath, TextEncoding encoding) {
  return ReadBytes(FileBytes::Read(filePath), encoding);
}

CSVTool::Table CSVTool::ReadBytes(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  const std::string text = TextCodec::Decode(bytes, encoding);
  const std::string_view view = text;
  Table table;
  std::size_t start = 0;
  while (start <= view.size()) {
    std::size_t end = view.find(kLineBreak, start);
    if (end == std::string_view::npos) end = view.size();
    if (end > start) table.push_back(ParseLine(view.substr(start, end - start)));
    start = end + kLineBreak.size();
  }
  return table;
}

// Walks UTF-8 bytes rather than 16-bit units with the same result: the separator and the quote
// mark are ASCII, which never occurs inside a multi-byte sequence, so the flags change only at
// character boundaries, and the last-unit rule adds the same characters either way.
CSVTool::Row CSVTool::ParseLine(std::string_view line) {
  Row row;
  std::string buffer;
  bool inField = false;
  bool inQuotes = false;
  bool unfinished = false;
  const auto endField = [&] {
    row.push_back(buffer);
    buffer.clear();
    inField = false;
    inQuotes = false;
  };
  const std::size_t last = line.size() - 1;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (!inField && c == kQuote) {
      inField = true;
      inQuotes = true;
      continue;
    }
    inField = true;
    if (!inQuotes) {
      if (c == kSeparator) {
        endField();
      } else {
        buffer += c;
      }
    } else if (i == last) {
      if (c == kQuote) {
        inQuotes = false;
      } else {
        buffer += c;
        unfinished = true;
      }
    } else if (c != kQuote) {
      buffer += c;
    } else if (line[i + 1] == kSeparator) {
      endField();
      ++i;
    } else if (line[i + 1] == kQuote) {
      buffer += kQuote;
      ++i;
    } else {
      throw std::runtime_error("格式错误，错误的双引号转义");
    }
  }
  if (inField) {
    if (unfinished) buffer += kLineBreak;
    row.push_back(std::move(buffer));
  } else {
    row.emplace_back();
  }
  return row;
}

std::string CSVTool::GetCSVFormat(std::string_view str) {
  if (str.find(kSeparator) == std::string_view::npos) return std::string(str);
  std::string out;
  out.reserve(str.size() + 2);
  out += kQuote;
  for (char c : str) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
  return out;
}

std::string CSVTool::GetCSVFormatLine(std::span<const std::string> strList) {
  std::string line;
  for (std::size_t i = 0; i < strList.size(); ++i) {
    if (i > 0) line += kSeparator;
    line += GetCSVFormat(strList[i]);
  }
  line += kLineBreak;
  return line;
}

std::string CSVTool::GetCSVString(const Table& datas) {
  std::string text;
  for (const Row& row : datas) text += GetCSVFormatLine(row);
  return text;
}

void CSVTool::Write(const std::filesystem::path& filePath, TextEncoding encoding,
                    const Table& datas) {
  FileBytes::Write(filePath, TextCodec::Encode(GetCSVString(datas), encoding));
}

void CSVTool::Debug(const Table& datas) {
  for (std::size_t r = 0; r < datas.size(); ++r) {
    for (std::size_t c = 0; c < datas[r].size(); ++c) {
      engine::Log::Info(datas[r][c] + ">>>>" + std::to_string(r) + std::to_string(c));
    }
  }
}

}  // namespace data
