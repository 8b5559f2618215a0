#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/TextCodec.h"

namespace data {

// Codec between comma-separated text files and tables of text fields. Double-quoted fields may
// hold separators and doubled quote marks; only values holding the separator are quoted on
// writing. Failures throw: std::system_error for the file system, std::runtime_error for text
// that does not decode or parse. A failed read returns nothing partial.
class CSVTool {
 public:
  using Row = std::vector<std::string>;
  using Table = std::vector<Row>;

  static constexpr char kSeparator = ',';

  // The whole file: decoded (a byte-order mark overrides `encoding`), cut at every CR LF with
  // empty pieces dropped, each piece parsed by ParseLine.
  static Table Read(const std::filesystem::path& filePath, TextEncoding encoding);
  static Table ReadBytes(std::span<const std::uint8_t> bytes, TextEncoding encoding);

  // Fields of one line; a line with n separators outside quotes gives n + 1 fields.
  static Row ParseLine(std::string_view line);

  static std::string GetCSVFormat(std::string_view str);
  // The written forms joined by the separator, then CR LF. No values give an empty line, which
  // Read drops.
  static std::string GetCSVFormatLine(std::span<const std::string> strList);
  static std::string GetCSVString(const Table& datas);

  // Replaces the file with GetCSVString(datas) in `encoding`; on failure the file is unchanged.
  static void Write(const std::filesystem::path& filePath, TextEncoding encoding,
                    const Table& datas);

  // One information line per cell: text, ">>>>", row index, column index.
  static void Debug(const Table& datas);
};

}  // namespace data
