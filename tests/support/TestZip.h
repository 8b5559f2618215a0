/*
 * Builds zip archives in memory with libzip and loads test data files as bytes. MakeZip writes
 * into a libzip buffer source, closes the archive so that the data is really written, then reads
 * the buffer back into a vector.
 */
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

inline Bytes ReadData(const std::string& relative) {
  std::ifstream in(std::string(VELHOST_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
  // A file that can't be opened gives an empty vector, not an error.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A zip archive in memory of the named entries (a name ending in "/" is a folder).
inline Bytes MakeZip(const std::vector<std::pair<std::string, Bytes>>& entries) {
  // libzip writes nothing for an archive without entries.
  if (entries.empty())
    return {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open_from_source");
  // zip_close drops the archive's reference to the buffer; this extra one keeps it alive for
  // reading, until zip_source_free.
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : entries) {
    if (name.ends_with('/')) {
      zip_dir_add(archive, name.c_str(), 0);
      continue;
    }
    // With 0 as the last argument libzip borrows the bytes and reads them during zip_close, so the
    // entries must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (zip_file_add(archive, name.c_str(), source, 0) < 0) throw std::runtime_error(name);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  Bytes out(static_cast<std::size_t>(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

}  // namespace enginetest
