#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct zip;

namespace data {

// Reads the cell texts of an xlsx workbook: the zip archive's workbook part lists the sheets,
// the shared-strings part holds the texts the cells point to. Failures throw std::runtime_error
// with the reason.
class XlsxReader {
 public:
  struct Sheet {
    std::string name;
    std::string part;  // path inside the archive
  };
  // The cells of one row that are present: (column from 1, text).
  using RowCells = std::vector<std::pair<int, std::string>>;
  using RowHandler = std::function<void(int row, const RowCells& cells)>;

  explicit XlsxReader(const std::filesystem::path& path);
  ~XlsxReader();
  XlsxReader(const XlsxReader&) = delete;
  XlsxReader& operator=(const XlsxReader&) = delete;

  const std::vector<Sheet>& Sheets() const { return sheets_; }

  // Passes every complete row of the sheet, in file order, to `onRow`; a sheet part that breaks
  // off throws after the rows before the break were passed.
  void ReadSheet(std::size_t index, const RowHandler& onRow) const;

 private:
  std::string ReadPart(const std::string& part) const;
  bool HasPart(const std::string& part) const;

  struct ZipCloser {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, ZipCloser> archive_;
  std::vector<Sheet> sheets_;
  std::vector<std::string> sharedStrings_;
};

}  // namespace data
