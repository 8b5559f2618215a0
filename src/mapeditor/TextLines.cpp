/*
 * Decodes a whole file as UTF-8 and cuts it into lines, with failures to read or decode logged and
 * returned as nothing.
 */
#include "mapeditor/TextLines.h"

#include <exception>
#include <string_view>

#include "data/FileBytes.h"
#include "data/TextCodec.h"
#include "engine/log/Log.h"

namespace mapeditor {

std::optional<std::vector<std::string>> TextLines::Read(const std::filesystem::path& path) {
  std::string text;
  try {
    text = data::TextCodec::Decode(data::FileBytes::Read(path), data::TextEncoding::Utf8);
  } catch (const std::exception& e) {
    engine::Log::Error("读取配置文件失败 = " + path.string() + " (" + e.what() + ")");
    return std::nullopt;
  }
  std::vector<std::string> lines;
  // The view looks into `text`, which must not change during the loop; each line is copied out of
  // it.
  const std::string_view all = text;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t stop = all.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) {
      lines.emplace_back(all.substr(start));
      break;
    }
    lines.emplace_back(all.substr(start, stop - start));
    // CR LF is skipped as one break: in "a\r\nb" the next start is 3. Two LF in a row still give
    // an empty line between them.
    start = stop + (all[stop] == '\r' && stop + 1 < all.size() && all[stop + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::optional<std::vector<std::string>> TextLines::ReadHead(const std::filesystem::path& path,
                                                            std::size_t count) {
  std::optional<std::vector<std::string>> lines = Read(path);
  // The whole file is read first, then cut down or filled up with empty lines to exactly `count`.
  if (lines) lines->resize(count);
  return lines;
}

}  // namespace mapeditor
