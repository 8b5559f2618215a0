#include "data/CSVTool.h"

#include <cstring>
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
// character boundaries, and the last-unit rule adds the same characters either way. Runs of
// plain text up to the next separator (outside quotes) or quote mark (inside) are copied whole.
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
  // The position of `c` at or after `from`, or the end of the line.
  const auto next = [&](std::size_t from, char c) {
    const void* at = std::memchr(line.data() + from, c, line.size() - from);
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - line.data())
                         : line.size();
  };
  std::size_t i = 0;
  while (i < line.size()) {
    if (!inField && line[i] == kQuote) {
      inField = true;
      inQuotes = true;
      ++i;
      continue;
    }
    inField = true;
    if (!inQuotes) {
      const std::size_t comma = next(i, kSeparator);
      buffer.append(line, i, comma - i);
      if (comma == line.size()) break;
      endField();
      i = comma + 1;
      continue;
    }
    const std::size_t quote = next(i, kQuote);
    buffer.append(line, i, quote - i);
    if (quote == line.size()) {
      unfinished = true;  // the line ends inside quotes
      break;
    }
    if (quote == line.size() - 1) {
      inQuotes = false;
      break;
    }
    if (line[quote + 1] == kSeparator) {
      endField();
    } else if (line[quote + 1] == kQuote) {
      buffer += kQuote;
    } else {
      throw std::runtime_error("格式错误，错误的双引号转义");
    }
    i = quote + 2;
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
