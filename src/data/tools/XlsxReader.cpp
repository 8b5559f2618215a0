/*
 * Opens the workbook's zip archive and turns its XML parts into cell texts, one row at a time. The
 * constructor reads the relationships first, then the sheet list, whose ids are resolved through
 * them, and last the shared strings. After that ReadSheet needs only the sheet's own part, so
 * sheets can be read in any order and more than once. Part contents come through ReadPart, which
 * holds a whole decompressed part in memory and bounds its size.
 */
#include "data/tools/XlsxReader.h"

#include <zip.h>

#include <algorithm>
#include <pugixml.hpp>
#include <stdexcept>
#include <unordered_map>

namespace data {
namespace {

// Text of a string item: its own <t>, or the runs' <t> one after another (phonetic hints left out).
std::string XlsxItemText(const pugi::xml_node& item) {
  if (pugi::xml_node t = item.child("t")) return t.text().get();
  std::string text;
  // A missing child is a null node in pugixml and gives empty text, so a run without <t> adds
  // nothing.
  for (pugi::xml_node run : item.children("r")) text += run.child("t").text().get();
  return text;
}

pugi::xml_document XlsxParse(const std::string& xml, const std::string& part) {
  // load_buffer copies the bytes, so the returned document does not depend on `xml`, which callers
  // pass as a temporary.
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    throw std::runtime_error(part + ": " + result.description() + " at offset " +
                             std::to_string(result.offset));
  }
  return doc;
}

// The sheet size of the format: rows 1..1048576, columns A..XFD.
constexpr long long kXlsxMaxRow = 1048576;
constexpr int kXlsxMaxColumn = 16384;

// Column number of a cell reference such as "AB12"; 0 when it has no letters.
int XlsxColumnOf(std::string_view ref) {
  // Letters are base-26 digits from A = 1 to Z = 26, with no zero: "AB12" gives 1 * 26 + 2 = 28
  // and stops at the '1'.
  int column = 0;
  for (char c : ref) {
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + (c - 'A' + 1);
    // Tested after each letter, so the number never gets past 16384 * 26 + 26 and a long run of
    // letters cannot overflow the int.
    if (column > kXlsxMaxColumn)
      throw std::runtime_error("cell reference out of range: " + std::string(ref));
  }
  return column;
}

// A relationship target made a path inside the archive (targets are relative to "xl/").
std::string XlsxPartPath(std::string_view target) {
  // Zip entry names have no leading slash: "/xl/a.xml" becomes "xl/a.xml", and "a.xml" becomes
  // "xl/a.xml" too.
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  return "xl/" + std::string(target);
}

}  // namespace

// Closes the archive without writing anything back, which is all a read-only archive needs.
void XlsxReader::ZipCloser::operator()(zip* archive) const { zip_discard(archive); }

XlsxReader::XlsxReader(const std::filesystem::path& path) {
  int error = 0;
  archive_.reset(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive_) {
    // With no archive handle to ask, the reason is built from the error code alone; it is copied
    // before zip_error_fini frees the text.
    zip_error_t zerror;
    zip_error_init_with_code(&zerror, error);
    const std::string reason = zip_error_strerror(&zerror);
    zip_error_fini(&zerror);
    throw std::runtime_error(path.string() + ": " + reason);
  }

  std::unordered_map<std::string, std::string> targets;
  // Stays in force when no relationship names a shared-strings part.
  std::string sharedPart = "xl/sharedStrings.xml";
  const pugi::xml_document rels =
      XlsxParse(ReadPart("xl/_rels/workbook.xml.rels"), "xl/_rels/workbook.xml.rels");
  for (pugi::xml_node rel : rels.child("Relationships").children("Relationship")) {
    const std::string type = rel.attribute("Type").value();
    const std::string target = XlsxPartPath(rel.attribute("Target").value());
    targets[rel.attribute("Id").value()] = target;
    // Compared by its ending because the type is a URI whose front part differs between the strict
    // and transitional forms of the format.
    if (type.ends_with("/sharedStrings")) sharedPart = target;
  }

  const pugi::xml_document workbook = XlsxParse(ReadPart("xl/workbook.xml"), "xl/workbook.xml");
  for (pugi::xml_node sheet : workbook.child("workbook").child("sheets").children("sheet")) {
    // pugixml does not resolve namespaces, so the attribute is looked up by its literal prefixed
    // name.
    const auto target = targets.find(sheet.attribute("r:id").value());
    if (target == targets.end()) {
      throw std::runtime_error(std::string("sheet without part: ") + sheet.attribute("name").value());
    }
    sheets_.push_back({sheet.attribute("name").value(), target->second});
  }

  // A workbook may have no shared strings at all; the list then stays empty and a cell that points
  // into it throws in ReadSheet.
  if (HasPart(sharedPart)) {
    const pugi::xml_document shared = XlsxParse(ReadPart(sharedPart), sharedPart);
    for (pugi::xml_node item : shared.child("sst").children("si")) {
      // Cells refer to items by position, so an item with empty text is kept too; skipping it
      // would shift every later index.
      sharedStrings_.push_back(XlsxItemText(item));
    }
  }
}

XlsxReader::~XlsxReader() = default;

bool XlsxReader::HasPart(const std::string& part) const {
  return zip_name_locate(archive_.get(), part.c_str(), 0) >= 0;
}

std::string XlsxReader::ReadPart(const std::string& part) const {
  zip_stat_t stat;
  // zip_stat can succeed without knowing every field, so the size is used only when its flag is
  // set.
  if (zip_stat(archive_.get(), part.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw std::runtime_error("missing part " + part);
  }
  // 512 MiB, compared with the declared size before anything is decompressed.
  constexpr zip_uint64_t kMaxPart = 512u << 20;
  if (stat.size > kMaxPart) throw std::runtime_error("part too large: " + part);
  zip_file_t* file = zip_fopen(archive_.get(), part.c_str(), 0);
  if (file == nullptr) {
    throw std::runtime_error(part + ": " + zip_strerror(archive_.get()));
  }
  // Grown as the bytes come: the size the archive claims is not taken on trust for memory.
  std::string bytes;
  constexpr std::size_t kChunk = 1u << 20;
  zip_int64_t got = 0;
  while (bytes.size() <= stat.size) {
    const std::size_t at = bytes.size();
    // Asks for up to one byte more than declared, to notice a part that is longer. With a size of
    // 10 the first request is 11 bytes: an honest part gives 10 and then 0, a longer one gives 11,
    // which ends the loop and fails the size check below.
    bytes.resize(at + std::min<std::size_t>(kChunk, stat.size - at + 1));
    got = zip_fread(file, bytes.data() + at, bytes.size() - at);
    // Trims to the bytes that came; a failed read returns -1, which counts as 0 here instead of
    // turning into a huge size.
    bytes.resize(at + static_cast<std::size_t>(std::max<zip_int64_t>(got, 0)));
    if (got <= 0) break;
  }
  // Taken before zip_fclose, since the error text belongs to the open file.
  const std::string reason = got < 0 ? zip_file_strerror(file) : "";
  zip_fclose(file);
  if (got < 0) throw std::runtime_error(part + ": " + reason);
  if (bytes.size() != stat.size) throw std::runtime_error(part + ": not the size the archive says");
  return bytes;
}

void XlsxReader::ReadSheet(std::size_t index, const RowHandler& onRow) const {
  if (index >= sheets_.size()) throw std::runtime_error("no sheet " + std::to_string(index + 1));
  const std::string& part = sheets_[index].part;
  const std::string xml = ReadPart(part);
  pugi::xml_document doc;
  // On a parse error the document keeps what was parsed before it.
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  const pugi::xml_node sheetData = doc.child("worksheet").child("sheetData");

  int rowNumber = 0;
  for (pugi::xml_node row : sheetData.children("row")) {
    // Without a parse error every row is whole; with one, only rows that something follows.
    if (!result && !row.next_sibling() && !sheetData.next_sibling()) break;
    // A row without a number follows the one before it: after row 3 it is row 4. The range is
    // checked as long long, before the value is narrowed to int.
    const long long number = row.attribute("r").as_llong(rowNumber + 1LL);
    if (number < 1 || number > kXlsxMaxRow) {
      throw std::runtime_error(part + ": row number out of range: " + std::to_string(number));
    }
    rowNumber = static_cast<int>(number);
    RowCells cells;
    int column = 0;
    for (pugi::xml_node c : row.children("c")) {
      const int refColumn = XlsxColumnOf(c.attribute("r").value());
      // A cell without a reference sits right of the previous one: after "B3" it is column 3.
      column = refColumn > 0 ? refColumn : column + 1;
      if (column > kXlsxMaxColumn) {
        throw std::runtime_error(part + ": row " + std::to_string(rowNumber) +
                                 " has cells past the last column");
      }
      const std::string_view type = c.attribute("t").value();
      std::string text;
      if (type == "s") {
        // A missing or empty <v> gives -1, so it is reported like an index past the end.
        const long long i = c.child("v").text().as_llong(-1);
        if (i < 0 || static_cast<unsigned long long>(i) >= sharedStrings_.size()) {
          throw std::runtime_error(part + ": shared string " + std::to_string(i) + " missing");
        }
        text = sharedStrings_[static_cast<std::size_t>(i)];
      } else if (type == "inlineStr") {
        text = XlsxItemText(c.child("is"));
      } else if (type == "b") {
        text = c.child("v").text().as_int() != 0 ? "TRUE" : "FALSE";
      } else if (text = c.child("v").text().get(); text.empty() && c.child("f")) {
        // A formula saved without its result (as scripts writing workbooks leave it): the
        // formula as it was typed.
        const std::string_view formula = c.child("f").text().get();
        // The part stores a formula without its equals sign: SUM(A1:B1) becomes "=SUM(A1:B1)". An
        // empty <f> leaves the text empty.
        if (!formula.empty()) text = "=" + std::string(formula);
      }
      // Cells that are present but empty are passed on as well, with an empty text.
      cells.emplace_back(column, std::move(text));
    }
    // `cells` lives only for this pass of the loop, so a handler that needs the texts later must
    // copy them.
    onRow(rowNumber, cells);
  }
  if (!result) {
    throw std::runtime_error(part + ": " + result.description() + " at offset " +
                             std::to_string(result.offset));
  }
}

}  // namespace data
