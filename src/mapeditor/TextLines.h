#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mapeditor {

// The lines of a UTF-8 text file (a byte-order mark is dropped), for the head lines of stage
// templates and tables and for design files.
class TextLines {
 public:
  // Every line, ended by CR, LF or CR LF; a break at the very end adds no empty line. Nothing
  // when the file can't be read or is no UTF-8 text, logged as
  // "读取配置文件失败 = <path> (<reason>)".
  static std::optional<std::vector<std::string>> Read(const std::filesystem::path& path);
  // The first `count` lines, missing ones empty.
  static std::optional<std::vector<std::string>> ReadHead(const std::filesystem::path& path,
                                                          std::size_t count);
};

}  // namespace mapeditor
