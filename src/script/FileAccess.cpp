/*
 * Wraps std::filesystem and the data layer for scripts. Queries use the error_code overloads and
 * answer with a plain bool, while failed operations end in Fail, which names the path and the
 * reason. ReadText builds on ReadBytes, which builds on IsFile, so a missing file passes up as an
 * empty optional and not as an exception. Delete asks ProtectedBecause before it removes a
 * directory tree.
 */
#include "script/FileAccess.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "data/FileBytes.h"
#include "data/TextCodec.h"
#include "host/VelGlobal.h"

namespace script {
namespace {

namespace fs = std::filesystem;

// Never returns, which lets ReadBytes end in a catch block without a value.
[[noreturn]] void Fail(const std::string& what, const std::string& path,
                       const std::error_code& ec) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + ec.message());
}

// Whether `inner` is `outer` or lies inside it, component by component.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  // Whole components are compared, not characters, so /database does not count as lying inside
  // /data.
  auto in = inner.begin();
  for (auto out = outer.begin(); out != outer.end(); ++out, ++in) {
    if (out->empty()) continue;  // a trailing separator
    if (in == inner.end() || *in != *out) return false;
  }
  return true;
}

// Why the directory must never be deleted: the working directory, any folder holding it (up to
// the root) or the persistent data folder itself. Empty when it may go.
std::string ProtectedBecause(const std::string& path) {
  std::error_code ec;
  // Resolves links and dot segments, so that different spellings of one directory, such as "." and
  // its full path, compare equal.
  const fs::path target = fs::weakly_canonical(fs::absolute(path), ec);
  if (ec) return {};
  if (target == target.root_path()) return "it is the filesystem root";
  const fs::path cwd = fs::weakly_canonical(fs::current_path(ec), ec);
  if (!ec && target == cwd) return "it is the working directory";
  // With /srv/app as the working directory, deleting /srv is refused here.
  if (!ec && IsWithin(cwd, target)) return "it holds the working directory";
  if (!host::VelGlobal::persistentDataPath.empty()) {
    const fs::path persistent = fs::weakly_canonical(host::VelGlobal::persistentDataPath, ec);
    if (!ec && target == persistent) return "it is the persistent data folder";
  }
  return {};
}

}  // namespace

bool FileAccess::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool FileAccess::IsFile(const std::string& path) {
  std::error_code ec;
  // Follows links: a link to a directory is no file, and neither is a link whose target is gone.
  const fs::file_status status = fs::status(path, ec);
  return fs::exists(status) && !fs::is_directory(status);
}

bool FileAccess::CreateDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // The state afterwards decides, not the result of the creation, so a directory that already
  // existed counts as success.
  return fs::is_directory(path, ec);
}

bool FileAccess::Delete(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Looks at the link itself. A link to a directory therefore takes the plain remove branch below
  // and its target keeps its contents.
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return false;
  if (fs::is_directory(status)) {
    if (const std::string why = ProtectedBecause(path); !why.empty()) {
      throw std::runtime_error("refusing to delete " + path + ": " + why);
    }
    fs::remove_all(path, ec);
  } else {
    fs::remove(path, ec);
  }
  if (ec) Fail("delete", path, ec);
  return true;
}

std::optional<std::vector<std::uint8_t>> FileAccess::ReadBytes(const std::string& path) {
  // Sorts out the missing file first; a read that fails after this point throws.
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
    // Has its own error code, so that an entry whose type cannot be read does not count as a
    // failed listing; it goes among the files.
    std::error_code kind;
    (it->is_directory(kind) ? directories : files).push_back(it->path().filename().string());
  }
  // An iterator that reports an error becomes equal to the end iterator, so a failed step ends the
  // loop just as the last entry does. This check keeps a partial listing from being returned as a
  // whole one.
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
