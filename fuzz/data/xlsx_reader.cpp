// Workbook reading: any archive reads or fails with std::runtime_error, and what reads stays
// inside the sheet size of the format. An input starting with "PK" is taken as the archive
// itself; any other is cut at NUL bytes into the parts of a workbook ("xl/_rels/
// workbook.xml.rels", "xl/workbook.xml", "xl/sharedStrings.xml", then the sheets
// "xl/worksheets/sheet1.xml", ...), stored in an archive made here, so the XML is what mutates.
#include <sys/mman.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuietLog.h"
#include "data/tools/ExcelHelper.h"
#include "data/tools/ExcelTool.h"
#include "data/tools/XlsxReader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string XlsxPartName(std::size_t index) {
  switch (index) {
    case 0:
      return "xl/_rels/workbook.xml.rels";
    case 1:
      return "xl/workbook.xml";
    case 2:
      return "xl/sharedStrings.xml";
    default:
      return "xl/worksheets/sheet" + std::to_string(index - 2) + ".xml";
  }
}

// The parts stored (not compressed) in a zip archive, as bytes; empty when libzip fails.
std::vector<std::uint8_t> XlsxArchiveOf(std::string_view input) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t nul = input.find('\0');
    parts.push_back(input.substr(0, nul));
    if (nul == std::string_view::npos || parts.size() == 8) break;
    input.remove_prefix(nul + 1);
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (memory == nullptr) return {};
  zip_source_keep(memory);
  std::vector<std::uint8_t> bytes;
  if (zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr)) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      zip_source_t* part = zip_source_buffer(archive, parts[i].data(), parts[i].size(), 0);
      const zip_int64_t index =
          part ? zip_file_add(archive, XlsxPartName(i).c_str(), part, ZIP_FL_OVERWRITE) : -1;
      if (index < 0) {
        zip_source_free(part);
        continue;
      }
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) zip_discard(archive);
    zip_stat_t stat;
    if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        zip_source_open(memory) == 0) {
      bytes.resize(stat.size);
      const zip_int64_t got = zip_source_read(memory, bytes.data(), bytes.size());
      bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
      zip_source_close(memory);
    }
  }
  zip_source_free(memory);
  return bytes;
}

// A file in memory holding the bytes, named through /proc so the path readers open it.
class XlsxMemoryFile {
 public:
  explicit XlsxMemoryFile(const std::vector<std::uint8_t>& bytes) : fd_(memfd_create("xlsx", 0)) {
    Check(fd_ >= 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      Check(n > 0);
      done += static_cast<std::size_t>(n);
    }
  }
  ~XlsxMemoryFile() { close(fd_); }
  XlsxMemoryFile(const XlsxMemoryFile&) = delete;
  XlsxMemoryFile& operator=(const XlsxMemoryFile&) = delete;
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::uint8_t> archive =
      input.starts_with("PK") ? std::vector<std::uint8_t>(data, data + size) : XlsxArchiveOf(input);
  const XlsxMemoryFile file(archive);

  try {
    const data::XlsxReader reader(file.path());
    for (std::size_t i = 0; i < reader.Sheets().size(); ++i) {
      reader.ReadSheet(i, [](int row, const data::XlsxReader::RowCells& cells) {
        Check(row >= 1 && row <= 1048576);
        for (const auto& [column, text] : cells) Check(column >= 1 && column <= 16384);
      });
    }
  } catch (const std::runtime_error&) {
  }

  try {
    const data::Excel xls = data::ExcelHelper::LoadExcel(file.path());
    for (const data::ExcelTable& table : xls.Tables) {
      // A dense table has every cell of its extent; a sparse one no more than the sheet had.
      std::size_t present = 0;
      for (const auto& [row, columns] : table.cells) present += columns.size();
      if (!table.Sparse()) {
        Check(static_cast<long long>(present) ==
              static_cast<long long>(table.NumberOfRows) * table.NumberOfColumns);
      }
      for (const auto& [row, columns] : table.cells) {
        Check(row >= 1 && row <= table.NumberOfRows);
        for (const auto& [column, cell] : columns) {
          Check(column >= 1 && column <= table.NumberOfColumns);
        }
      }
    }
  } catch (const std::runtime_error&) {
  }

  // Never throws; rows hold at least one cell that is not blank.
  for (const std::vector<std::string>& row : data::ExcelTool::Read(file.path())) {
    Check(!row.empty() && row.size() <= 16384);
  }
  return 0;
}
