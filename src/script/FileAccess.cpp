#include "script/FileAccess.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "data/FileBytes.h"
#include "data/TextCodec.h"

namespace script {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const std::string& path,
                       const std::error_code& ec) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + ec.message());
}

}  // namespace

bool FileAccess::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool FileAccess::IsFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  return fs::exists(status) && !fs::is_directory(status);
}

bool FileAccess::CreateDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool FileAccess::Delete(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return false;
  if (fs::is_directory(status)) {
    fs::remove_all(path, ec);
  } else {
    fs::remove(path, ec);
  }
  if (ec) Fail("delete", path, ec);
  return true;
}

std::optional<std::vector<std::uint8_t>> FileAccess::ReadBytes(const std::string& path) {
  if (!IsFile(path)) return std::nullopt;
  try {
    return data::FileBytes::Read(path);
  } catch (const std::system_error& e) {
    Fail("read", path, e.code());
  }
}

std::optional<std::string> FileAccess::ReadText(const std::string& path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  const auto bom = data::TextCodec::DetectBom(*bytes);
  if (!bom) return std::string(bytes->begin(), bytes->end());
  if (bom->encoding == data::TextEncoding::Utf8) {
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(bom->length), bytes->end());
  }
  try {
    return data::TextCodec::Decode(*bytes, bom->encoding);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot read " + path + " as text: " + e.what());
  }
}

std::vector<std::string> FileAccess::List(const std::string& path) {
  std::vector<std::string> files;
  std::vector<std::string> directories;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return files;
  fs::directory_iterator it(path, ec);
  if (ec) Fail("list", path, ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) Fail("list", path, ec);
    std::error_code kind;
    (it->is_directory(kind) ? directories : files).push_back(it->path().filename().string());
  }
  if (ec) Fail("list", path, ec);
  files.insert(files.end(), directories.begin(), directories.end());
  return files;
}

void FileAccess::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
  try {
    data::FileBytes::Write(path, bytes);
  } catch (const std::system_error& e) {
    Fail("write", path, e.code());
  }
}

}  // namespace script
